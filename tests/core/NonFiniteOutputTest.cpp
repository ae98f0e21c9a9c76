#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <limits>

namespace
{
// A voice that plays no notes; while armed it adds one `fault` sample to the
// middle of each stretch it renders, as a failing engine would.
struct FaultVoice : public juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return false; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override {}
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override
    {
        if (armed && numSamples > 0)
            output.addSample (0, startSample + numSamples / 2, fault);
    }

    bool armed = false;
    float fault = 0.0f;
};

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct Render
{
    float peak = 0.0f;
    bool finite = true;
    bool silent = true;
};

Render process (TorvinAudioProcessor& p, int blocks, juce::MidiBuffer midi = {}, int* allocations = nullptr)
{
    Render r;
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        if (allocations != nullptr)
            AllocationCounter::start();
        p.processBlock (buffer, midi);
        if (allocations != nullptr)
            *allocations += AllocationCounter::stop();
        midi.clear();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const float v = buffer.getSample (c, i);
                r.finite = r.finite && std::isfinite (v);
                r.silent = r.silent && v == 0.0f;
                r.peak = std::isfinite (v) ? juce::jmax (r.peak, std::abs (v)) : r.peak;
            }
    }
    return r;
}

juce::MidiBuffer noteOn (int note)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    return midi;
}
} // namespace

// A sample that is not a finite number leaves as silence, and the sound that
// carried it stops: held notes, the delay's echoes and the limiter's look-ahead
// are cleared, so nothing of it comes back. New notes play again.
TEST (NonFiniteOutput, BecomesSilenceAndResetsTheSound)
{
    const struct
    {
        float fault;
        bool limiter;
    } cases[] = { { std::numeric_limits<float>::quiet_NaN(), false },
                  { std::numeric_limits<float>::infinity(), false },
                  { -std::numeric_limits<float>::infinity(), true },
                  { std::numeric_limits<float>::quiet_NaN(), true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fault) + (c.limiter ? " with the limiter" : ""));
        TorvinAudioProcessor p;
        p.setPlayConfigDetails (0, 2, rate, blockSize);
        p.timerCallback (TorvinAudioProcessor::timerReady);
        p.prepareToPlay (rate, blockSize);
        p.parameterChanged ("fx_delay_sync", 0.0f);
        p.parameterChanged ("fx_delay_time", 0.4f);
        p.parameterChanged ("fx_delay_fb", 0.7f);
        p.parameterChanged ("fx_delay_mix", 0.5f);
        p.parameterChanged ("synth_masterlim", c.limiter ? 1.0f : 0.0f);
        p.fxRackOrder.setOrderText ("FxChain:100");
        auto* faulty = new FaultVoice();
        p.synthesiser.addVoice (faulty);

        process (p, 60); // start-up fades and the rack's rebuild
        ASSERT_GT (process (p, 40, noteOn (60)).peak, 0.01f) << "the held note sounds";

        faulty->fault = c.fault;
        faulty->armed = true;
        int allocations = 0;
        const auto faultBlock = process (p, 1, {}, &allocations);
        faulty->armed = false;
        EXPECT_TRUE (faultBlock.silent);
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (p.getNonFiniteBlocks(), 1);

        // Half a second: the note is still held, the delay echoes every 0.12 s.
        const auto after = process (p, 47);
        EXPECT_TRUE (after.silent);
        EXPECT_EQ (p.getNonFiniteBlocks(), 1);

        const auto again = process (p, 20, noteOn (64));
        EXPECT_TRUE (again.finite);
        EXPECT_GT (again.peak, 0.01f);
        EXPECT_EQ (p.getNonFiniteBlocks(), 1);
    }
}
