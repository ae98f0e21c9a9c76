#pragma once

#include "dsp/kernels/LinearRingDelay.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// The string loop of a plucked string: a delay line of up to one second
// whose length sets the pitch, closed by a loop gain and a one-pole average.
class VxPluckResonator : public juce::dsp::ProcessorBase
{
public:
    static constexpr float lowFrequencyTimeFactor = 8.0f;

    VxPluckResonator();
    ~VxPluckResonator() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    // Channel 0 of the context, in place.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    // Clears the delay line and the feedback; the last output is kept.
    void reset() override;

    // Channel 0 one sample at a time, as process() runs it, after
    // beginBlock() has returned true (false before prepare()).
    bool beginBlock() noexcept;

    float processSample (float x) noexcept
    {
        auto s = state();
        const float y = s.processSample (x);
        keep (s);
        return y;
    }

    // The loop in plain values, for loops that keep it in registers (valid
    // after beginBlock()); keep() puts the state back after a block of at
    // most the prepared size.
    struct State
    {
        vxdsp::LinearRingDelay::Cursor delay;
        float gain;
        float feedback;
        float lastOutput;

        float processSample (float x) noexcept
        {
            const float delayed = delay.pushThenPop (x + feedback);
            const float y = delayed * gain * 0.5f + lastOutput * 0.5f;
            lastOutput = std::isfinite (y) ? y : 0.0f;
            feedback = lastOutput;
            return lastOutput;
        }
    };

    State state() noexcept { return { delayLine.cursor(), blockGain, feedback, lastOutput }; }
    void keep (const State& s) noexcept
    {
        delayLine.restore (s.delay);
        feedback = s.feedback;
        lastOutput = s.lastOutput;
    }

    // Tunes the string to a key (0..127) and clears it; returns the new target delay.
    float setNote (int key) noexcept;
    // The loop loses 60 dB in `seconds` at the current frequency, counting
    // the loss of its low-pass and interpolation. Where that would need a
    // gain near 1 (high notes with long times) the gain is held lower and the
    // string decays sooner.
    void setDecayTime (float seconds) noexcept;
    // Frequency of the current note moved by a + b semitones.
    void setPitchOffset (float a, float b) noexcept;

    // Used by the engine's per-block string update.
    void setFrequency (float hz) noexcept;
    void setLoopGain (float gain) noexcept
    {
        loopGain = gain;
        decayFor[0] = -1.0f;
    }

    float getTargetDelay() const noexcept { return targetDelay; }
    float getFrequency() const noexcept { return frequency; }
    float getLoopGain() const noexcept { return loopGain; }
    int getCapacity() const noexcept { return capacity; }
    int getNote() const noexcept { return note; }

private:
    void updateLoopResponse() noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 1 };
    vxdsp::LinearRingDelay delayLine;
    bool prepared = false;
    int capacity = 0;
    int note = 48;
    float frequency = 100.0f;
    float targetDelay = 1.0f;
    float loopGain = 0.0f;
    float blockGain = 0.0f;
    float feedback = 0.0f;
    float lastOutput = 0.0f;
    float loopLatency = 1.0f;
    float loopLoss = 1.0f;   // magnitude of one pass at the string's frequency, without the gain
    double responseRate = 0.0;                         // sample rate of the delay and loop response
    float decayFor[3] { -1.0f, -1.0f, -1.0f };          // time, frequency and loss of the loop gain
};
