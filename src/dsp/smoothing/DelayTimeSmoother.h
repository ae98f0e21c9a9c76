#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Coefficient of the two-stage delay-time smoother. Its per-channel stage
// states live in the engine base (delayTimeStage1 / delayTimeStage2).
struct DelayTimeSmoother
{
    float sampleRate = 44100.0f;
    float samplePeriod = 1.0f / 44100.0f;
    float frequency = 2.0f;
    float coefficient = 0.0f;

    // Rate, period, frequency and coefficient = 2t / (1 + t), t = tan (pi f T).
    void setup (double rate, float hz) noexcept;
};

// Smooths a one- or two-channel block of delay times in place; stage1 and
// stage2 hold the states of channels 0 and 1.
void smoothDelayTime (const DelayTimeSmoother& smoother, const juce::dsp::AudioBlock<float>& block,
                      float (&stage1)[2], float (&stage2)[2]) noexcept;
} // namespace vxdsp
