/*
 * Plays a short MIDI phrase through a fresh processor whose parameters sit at the ends of their
 * ranges, and checks that the output stays finite and bounded. One call of render covers one
 * combination of sample rate, setting and oscillator mode, and returns an Outcome for the test to
 * judge. Nothing is shared between calls, so a failure belongs to the combination named in its
 * message.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"

#include <cmath>

namespace
{
enum class Extreme { lowest, highest, alternating };

struct Outcome
{
    float worst = 0.0f;        // largest magnitude of the output
    int nonFiniteBlocks = 0;   // blocks the processor silenced for a non-finite sample
};

// Every synth and modulator parameter at an end of its range, a full chord at
// full velocity with the wheels at their ends: no engine may produce a
// sample that is not a finite number (the processor would silence the block),
// and the output must stay inside its clip at every common rate.
Outcome render (double sampleRate, Extreme extreme, int oscMode)
{
    constexpr int blockSize = 256;
    TorvinAudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    // Called directly because no message loop runs here to fire this timer, which makes the
    // processor ready for output.
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto& table = processor.parameterTable;
    for (int row = 0; row < ParameterTable::numRows; ++row)
    {
        const int kind = table.kinds[row];
        if (kind != ParameterKind::Synth && kind != ParameterKind::Modulator)
            continue;

        // Alternating goes by table row, skipped kinds included: even rows go to the top, odd rows
        // to the bottom.
        const bool high = extreme == Extreme::highest || (extreme == Extreme::alternating && row % 2 == 0);
        processor.setParameterValue (row, high ? table.getRangeEnd (row) : table.getRangeStart (row));
    }
    // Must follow the loop, so that the requested mode wins over whatever the loop wrote to this
    // row.
    processor.setParameterValue (table.indexOf ("oscmode"), (float) oscMode);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    float worst = 0.0f;
    // The cast takes the whole product: at 48000 Hz, 28800 samples / 256 gives 112 blocks, the
    // remainder dropped.
    const int blocks = (int) (0.6 * sampleRate) / blockSize;

    for (int b = 0; b < blocks; ++b)
    {
        midi.clear();
        if (b == 0)
        {
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
            midi.addEvent (juce::MidiMessage::channelPressureChange (1, 127), 0);
            // Notes 3 to 117 in steps of 6, each starting one sample after the last.
            for (int k = 0; k < 20; ++k)
                midi.addEvent (juce::MidiMessage::noteOn (1, k * 6 + 3, (juce::uint8) 127), k);
        }
        // Halfway, the pitch wheel jumps to its bottom and every second note is released, so ten
        // keep sounding beside ten note-offs.
        if (b == blocks / 2)
        {
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 0);
            for (int k = 0; k < 20; k += 2)
                midi.addEvent (juce::MidiMessage::noteOff (1, k * 6 + 3), 1);
        }

        buffer.clear();
        processor.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < blockSize; ++s)
            {
                const float v = buffer.getSample (c, s);
                // Infinity sticks through later jmax calls and fails the bound; a NaN given to
                // jmax would be dropped by its comparison.
                worst = std::isfinite (v) ? juce::jmax (worst, std::abs (v)) : std::numeric_limits<float>::infinity();
            }
    }

    processor.releaseResources();
    return { worst, processor.getNonFiniteBlocks() };
}
} // namespace

struct ExtremeSettings : public ::testing::TestWithParam<double> {};

TEST_P (ExtremeSettings, OutputStaysFiniteAndClippedInEveryOscillatorMode)
{
    const double rate = GetParam();
    const auto lowest = render (rate, Extreme::lowest, 0);
    EXPECT_EQ (lowest.nonFiniteBlocks, 0) << rate << " Hz, lowest";
    EXPECT_LE (lowest.worst, 20.0f) << rate << " Hz, lowest";

    for (int mode = 0; mode <= 5; ++mode)
        for (const auto extreme : { Extreme::highest, Extreme::alternating })
        {
            const auto outcome = render (rate, extreme, mode);
            const auto where = juce::String (rate) + " Hz, oscillator mode " + juce::String (mode)
                             + (extreme == Extreme::highest ? ", highest" : ", alternating");
            EXPECT_EQ (outcome.nonFiniteBlocks, 0) << where;
            EXPECT_LE (outcome.worst, 20.0f) << where;
        }
}

// Each rate makes 13 renders: one lowest, then six modes with two settings.
INSTANTIATE_TEST_SUITE_P (Rates, ExtremeSettings, ::testing::Values (44100.0, 48000.0, 96000.0, 192000.0));
