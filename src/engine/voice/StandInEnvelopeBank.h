#pragma once

#include <juce_dsp/juce_dsp.h>

class EnvData;

// Minimal stand-in for the voice's four envelopes until the real envelope
// bank is wired in: linear attack, decay and release segments with the times
// of EnvData's four units, sustain level, velocity amount and the 50 ms quick
// release. Stages: 0 idle, 1 attack, 2 decay, 3 sustain, 4 release.
class StandInEnvelopeBank
{
public:
    static constexpr int numEnvelopes = 4;
    enum Stage { idleStage = 0, attackStage = 1, decayStage = 2, sustainStage = 3, releaseStage = 4 };

    explicit StandInEnvelopeBank (EnvData* envData) noexcept : envData (envData) {}

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept;
    void startNote (float velocity) noexcept;
    void release (bool allowTailOff) noexcept;

    // Renders envelope i into channel i of the view, n samples from 0.
    void processBlock (juce::dsp::AudioBlock<float> channels, int n) noexcept;

    int getStage (int i) const noexcept { return stages[i]; }
    float getValue (int i) const noexcept { return values[i]; }
    bool isQuickReleasing (int i) const noexcept { return quickRelease[i]; }
    float getReleaseTime (int i) const noexcept;

private:
    struct Times
    {
        float attack, decay, sustainLevel, release;
    };

    Times readTimes (int i) const noexcept;
    float renderSample (int i, const Times& t) noexcept;

    EnvData* envData;
    double sampleRate = 44100.0;
    float values[numEnvelopes] {};
    int stages[numEnvelopes] {};
    bool quickRelease[numEnvelopes] {};
    float releaseStep[numEnvelopes] {};
    float velocityGain[numEnvelopes] { 1.0f, 1.0f, 1.0f, 1.0f };
};
