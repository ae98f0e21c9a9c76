#pragma once

#include "engine/voice/limiter/EnvDetectorForLimiter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// Look-ahead brick-wall peak limiter. The audio is delayed by the attack
// (hold) time; a side chain holds the largest peak still inside the delay
// line, follows it with a fast attack and a slower release, and the delayed
// audio is scaled down wherever the envelope exceeds the threshold.
class VxLimiter : public juce::dsp::ProcessorBase
{
public:
    // Envelope whose time covers 99 % of a step.
    class FastEnvelope : public EnvDetectorForLimiter
    {
    public:
        FastEnvelope (float timeSeconds, float sampleRateHz);
        void updateCoefficient() override;
    };

    static constexpr int delayLength = 1024;
    static constexpr int delayMask = delayLength - 1;

    VxLimiter();
    ~VxLimiter() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setAttack (float seconds);
    void setRelease (float seconds);
    void setThreshold (float dB);

    float getThresholdGain() const noexcept { return thresholdGain; }
    // The look-ahead: how many samples the output lags the input.
    int getHoldLength() const noexcept { return holdLength; }

private:
    void computeGains (int numSamples, int numChannels, float* const* outputs) noexcept;

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    bool active = false;
    float threshold = 0.0f;
    float thresholdGain = 1.0f;
    int holdLength = 1;
    int holdCounter = 0;
    float heldPeak = 1.0f;
    FastEnvelope attackDetector { 0.001f, 44100.0f };
    FastEnvelope releaseDetector { 0.001f, 44100.0f };
    float envelope = 1.0f;
    int writeIndex = 0;
    int bufferLength = 0;

    juce::AudioBuffer<float> inputCopies, delayLines, gainBuffer, sideChain, absoluteValues;
    juce::AudioBuffer<float> peakHistory;   // side-chain peaks, indexed like the delay lines

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxLimiter)
};
