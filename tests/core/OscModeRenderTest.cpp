#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "dsp/kernels/RandomSeed.h"
#include "dsp/kernels/SimdDispatch.h"

#include <cmath>
#include <cstring>
#include <vector>

// Renders one fixed phrase through the processor in each oscillator mode and
// compares it with the render recorded in tests/fixtures/renders, so that
// moving or rewriting voice code cannot change the sound unnoticed. Setting
// TORVIN_RECORD_RENDERS=1 writes the references instead of comparing.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int phraseSamples = 94 * blockSize;

juce::File referenceFile (int mode)
{
    return juce::File (TORVIN_SOURCE_DIR).getParentDirectory().getChildFile ("tests/fixtures/renders")
        .getChildFile ("oscmode-" + juce::String (mode) + ".f32");
}

// A chord, a key struck again inside a block, a glide of the top note and the
// releases, with a little modulation wheel; left then right channel.
std::vector<float> renderMode (int mode)
{
    vxdsp::restartRandomSeeds();
    TorvinAudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.setParameterValue (processor.parameterTable.indexOf ("oscmode"), (float) mode);
    processor.prepareToPlay (sampleRate, blockSize);

    struct Event { int sample; juce::MidiMessage message; };
    const Event events[] = {
        { 10, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100) },
        { 10, juce::MidiMessage::noteOn (1, 55, (juce::uint8) 90) },
        { 300, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 80) },
        { 4000, juce::MidiMessage::controllerEvent (1, 1, 64) },
        { 6100, juce::MidiMessage::noteOff (1, 55) },
        { 6180, juce::MidiMessage::noteOn (1, 55, (juce::uint8) 70) },
        { 9000, juce::MidiMessage::pitchWheel (1, 10000) },
        { 12000, juce::MidiMessage::noteOn (1, 71, (juce::uint8) 120) },
        { 16000, juce::MidiMessage::noteOff (1, 48) },
        { 16000, juce::MidiMessage::noteOff (1, 55) },
        { 17000, juce::MidiMessage::noteOff (1, 64) },
        { 18000, juce::MidiMessage::noteOff (1, 71) },
    };

    std::vector<float> out ((size_t) phraseSamples * 2);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int start = 0; start < phraseSamples; start += blockSize)
    {
        juce::MidiBuffer midi;
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + blockSize)
                midi.addEvent (e.message, e.sample - start);

        buffer.clear();
        processor.processBlock (buffer, midi);
        std::memcpy (out.data() + start, buffer.getReadPointer (0), sizeof (float) * blockSize);
        std::memcpy (out.data() + phraseSamples + start, buffer.getReadPointer (1), sizeof (float) * blockSize);
    }
    return out;
}

// Relative level of the difference in dB (-400 when equal).
double differenceDb (const std::vector<float>& out, const float* expected)
{
    double difference = 0.0, referencePower = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double d = (double) out[i] - (double) expected[i];
        difference += d * d;
        referencePower += (double) expected[i] * expected[i];
    }
    return difference > 0.0 ? 10.0 * std::log10 (difference / referencePower) : -400.0;
}

std::vector<float> renderModeWithLanes (int mode, bool baseline)
{
    const bool previous = vxdsp::SimdDispatch::isBaselineForced();
    vxdsp::SimdDispatch::forceBaseline (baseline);
    auto out = renderMode (mode);
    vxdsp::SimdDispatch::forceBaseline (previous);
    return out;
}

// Modes whose voice code keeps the reference's order of operations render it
// bit for bit; the others stay within -100 dB of it.
constexpr bool bitExactMode[6] = {
    true,  // 2OSC + SUB
    true,  // 3OSC
    true,  // Mod OSC
    true,  // PD OSC
    true,  // Vec OSC
    true,  // Pluck OSC
};

bool recording()
{
    return juce::SystemStats::getEnvironmentVariable ("TORVIN_RECORD_RENDERS", {}).isNotEmpty();
}
} // namespace

TEST (OscModeRender, EveryOscillatorModeRendersTheRecordedPhrase)
{
    for (int mode = 0; mode <= 5; ++mode)
    {
        const auto out = renderMode (mode);
        size_t nonFinite = 0;
        double power = 0.0;
        for (float s : out)
        {
            nonFinite += std::isfinite (s) ? 0u : 1u;
            power += (double) s * s;
        }
        ASSERT_EQ (nonFinite, 0u) << "mode " << mode;
        EXPECT_GT (power / (double) out.size(), 1.0e-4) << "mode " << mode << " is silent";

        const auto file = referenceFile (mode);
        if (recording())
        {
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithData (out.data(), out.size() * sizeof (float))) << file.getFullPathName();
            continue;
        }

        juce::MemoryBlock reference;
        ASSERT_TRUE (file.loadFileAsData (reference)) << file.getFullPathName();
        ASSERT_EQ (reference.getSize(), out.size() * sizeof (float)) << "mode " << mode;
        const auto* expected = static_cast<const float*> (reference.getData());

        // Relative level of the difference, and how many samples differ at all.
        size_t differing = 0;
        for (size_t i = 0; i < out.size(); ++i)
            differing += out[i] != expected[i] ? 1u : 0u;
        const double relativeDb = differenceDb (out, expected);
        EXPECT_LE (relativeDb, -100.0) << "mode " << mode;
        if (bitExactMode[mode])
        {
            EXPECT_EQ (differing, 0u) << "mode " << mode << " differs from its reference at " << relativeDb << " dB";
        }
    }
}

TEST (OscModeRender, BaselineAndWideLanesRenderTheSamePhrase)
{
    if (! vxdsp::SimdDispatch::wideLanesAvailable())
        GTEST_SKIP() << "this processor has only the baseline lanes";

    for (int mode = 0; mode <= 5; ++mode)
    {
        const auto wide = renderModeWithLanes (mode, false);
        const auto baseline = renderModeWithLanes (mode, true);

        ASSERT_EQ (wide.size(), baseline.size());
        for (float s : wide)
            ASSERT_TRUE (std::isfinite (s)) << "mode " << mode;
        EXPECT_LE (differenceDb (wide, baseline.data()), -100.0) << "mode " << mode;
    }
}
