#pragma once

#include <juce_dsp/juce_dsp.h>

// Peak follower of a mono sum: the block's first channel, or 0.707 x (left +
// right) for a stereo block, rectified and smoothed with separate attack and
// release coefficients.
class MonoEnvelopeFollower
{
public:
    static constexpr float timeConstant = -1.0023935f; // ln (0.367)

    // One work channel of maximumBlockSize samples, cleared. Not for the audio thread.
    void prepare (double sampleRate, int maximumBlockSize);

    // exp (timeConstant / max (seconds x rate, 1)) through the Pade exponential.
    float coefficientFor (float seconds) const noexcept;
    void setAttackTime (float seconds) noexcept { attack = coefficientFor (seconds); }
    void setReleaseTime (float seconds) noexcept { release = coefficientFor (seconds); }

    // Writes the envelope of the first numSamples of input into out (at least
    // numSamples long). Blocks longer than the prepared size are cut short.
    void process (const juce::dsp::AudioBlock<const float>& input, float* out, int numSamples) noexcept;

    void reset() noexcept { envelope = 0.0f; }

    float getEnvelope() const noexcept { return envelope; }
    float getAttack() const noexcept { return attack; }
    float getRelease() const noexcept { return release; }

private:
    float sampleRate = 44100.0f;
    float attack = 0.0f;
    float release = 0.0f;
    float envelope = 0.0f;
    juce::HeapBlock<float> work;
    int workSize = 0;
};
