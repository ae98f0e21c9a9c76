#pragma once

#include "dsp/kernels/LinearRingDelay.h"
#include "dsp/kernels/TptOnePole.h"

#include <juce_dsp/juce_dsp.h>

// Pick-position comb of a plucked string (x plus x delayed by the comb
// delay), followed by a 20 Hz low-pass and a fixed make-up gain.
class VxPluckPosFilter : public juce::dsp::ProcessorBase
{
public:
    VxPluckPosFilter();
    ~VxPluckPosFilter() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    // Channel 0 of the context, in place.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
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

    // The comb, the low-pass and the gain in plain values, for loops that
    // keep them in registers (valid after beginBlock()); keep() puts the
    // state back after a block of at most the prepared size.
    struct State
    {
        vxdsp::LinearRingDelay::Cursor delay;
        vxdsp::TptOnePole lowPass;
        float gain;

        float processSample (float x) noexcept
        {
            const float s = x + delay.pushThenPop (x);
            return lowPass.lowPassSample (s) * gain;
        }
    };

    State state() noexcept { return { delayLine.cursor(), lowPass, blockGain }; }
    void keep (const State& s) noexcept
    {
        delayLine.restore (s.delay);
        lowPass = s.lowPass;
    }

    void setDelay (float samples) noexcept;
    void setAmpEnvelopeMode (bool on) noexcept { ampEnvelopeMode = on; }

    float getDelay() const noexcept { return delay; }
    int getCapacity() const noexcept { return capacity; }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 1 };
    int capacity = 0;
    bool ampEnvelopeMode = false;
    float delay = 0.0f;
    float blockGain = 9.0f;
    vxdsp::LinearRingDelay delayLine;
    bool prepared = false;
    vxdsp::TptOnePole lowPass;
};
