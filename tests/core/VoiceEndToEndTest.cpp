#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "dsp/kernels/RandomSeed.h"
#include "engine/voice/SpectrumPeak.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int fftOrder = 15;
constexpr int fftSize = 1 << fftOrder;

// Renders a held note through the whole processor at the default settings
// (or another oscillator mode) and returns the left channel after the attack.
// `nonFiniteSamples` counts the output's non-finite samples and every sample
// of a block the processor silenced because an engine produced one.
std::vector<float> renderNote (int note, int& nonFiniteSamples, float transpose = 0.0f, int pitchWheel = 8192,
                               int oscMode = 0, double settleSeconds = 0.25)
{
    // The same noise (a plucked string's burst) in every run.
    vxdsp::restartRandomSeeds();
    TorvinAudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setParameterValue (processor.parameterTable.indexOf ("synth_transp"), transpose);
    processor.setParameterValue (processor.parameterTable.indexOf ("oscmode"), (float) oscMode);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (1, pitchWheel), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    const int settleBlocks = (int) (settleSeconds * sampleRate) / blockSize;
    const int keepBlocks = fftSize / blockSize;
    std::vector<float> kept;
    kept.reserve ((size_t) fftSize);
    nonFiniteSamples = 0;

    for (int b = 0; b < settleBlocks + keepBlocks; ++b)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();

        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < blockSize; ++s)
                if (! std::isfinite (buffer.getSample (c, s)))
                    ++nonFiniteSamples;

        if (b >= settleBlocks)
            for (int s = 0; s < blockSize; ++s)
                kept.push_back (buffer.getSample (0, s));
    }

    nonFiniteSamples += processor.getNonFiniteBlocks() * blockSize;
    processor.releaseResources();
    return kept;
}

struct Spectrum
{
    double peakHz = 0.0;
    double secondHarmonicRatio = 0.0;   // magnitude at twice the peak / peak
};

// Frequency of the strongest spectral peak above 20 Hz and the magnitude at
// twice that frequency relative to it.
Spectrum analyse (const std::vector<float>& signal)
{
    const auto peak = findSpectrumPeak (signal.data(), fftOrder, sampleRate);
    const auto& m = peak.magnitudes;
    const int second = 2 * peak.bin;
    const double secondMagnitude = juce::jmax (m[(size_t) second - 1], m[(size_t) second], m[(size_t) second + 1]);
    Spectrum result;
    result.peakHz = peak.hz;
    result.secondHarmonicRatio = m[(size_t) peak.bin] > 0.0f ? secondMagnitude / m[(size_t) peak.bin] : 0.0;
    return result;
}
} // namespace

TEST (VoiceEndToEnd, DefaultPatchPlaysTheNotePitchFiniteAndWithoutDc)
{
    struct Case
    {
        int note;
        double expectedHz;
    };
    const Case cases[] = { { 69, 440.0 }, { 60, 261.63 } };

    for (const auto& c : cases)
    {
        int nonFinite = 0;
        const auto signal = renderNote (c.note, nonFinite);
        ASSERT_EQ ((int) signal.size(), fftSize);
        EXPECT_EQ (nonFinite, 0) << c.note;

        double sum = 0.0, squares = 0.0;
        for (const float s : signal)
        {
            sum += s;
            squares += (double) s * s;
        }
        const double rms = std::sqrt (squares / fftSize);
        EXPECT_GT (rms, 0.01) << "note " << c.note << " sounds";
        EXPECT_LT (std::abs (sum / fftSize), 0.01 * rms) << "no DC on note " << c.note;

        const auto spectrum = analyse (signal);
        EXPECT_NEAR (spectrum.peakHz, c.expectedHz, 0.5) << "note " << c.note;
        // The default oscillators are harmonically rich, not a plain sine.
        EXPECT_GT (spectrum.secondHarmonicRatio, 0.1) << "note " << c.note;
    }
}

TEST (VoiceEndToEnd, TransposeAndPitchBendMoveTheNote)
{
    struct Case { float transpose; int wheel; double expectedHz; };
    const Case cases[] = {
        { 12.0f, 8192, 880.0 }, { -12.0f, 8192, 220.0 }, { 0.0f, 16383, 493.88 }, { 0.0f, 0, 392.0 },
    };
    for (const auto& c : cases)
    {
        int nonFinite = 0;
        const auto spectrum = analyse (renderNote (69, nonFinite, c.transpose, c.wheel));
        EXPECT_NEAR (spectrum.peakHz, c.expectedHz, c.expectedHz * 0.002) << c.transpose << " " << c.wheel;
    }
}

TEST (VoiceEndToEnd, AmpAttackSlowsTheRise)
{
    // Level of the first 20 ms against the level after the attack, for a slow and an instant attack.
    auto riseRatio = [] (float attack)
    {
        TorvinAudioProcessor processor;
        processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
        processor.timerCallback (TorvinAudioProcessor::timerReady);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setParameterValue (processor.parameterTable.indexOf ("synth_ampenv_atk"), attack);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // Past the output gains' start-up ramp and the effect rack's first
        // rebuild (100 ms fade-out, 100 ms fade-in).
        for (int b = 0; b < (int) (0.3 * sampleRate) / blockSize; ++b)
            processor.processBlock (buffer, midi);
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
        std::vector<float> left;
        for (int b = 0; b < (int) sampleRate / blockSize; ++b)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            midi.clear();
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        auto rms = [&] (size_t from, size_t count)
        {
            double sum = 0.0;
            for (size_t i = from; i < from + count; ++i)
                sum += (double) left[i] * left[i];
            return std::sqrt (sum / (double) count);
        };
        const size_t window = (size_t) (0.02 * sampleRate);
        return rms (0, window) / rms (left.size() - window, window);
    };

    EXPECT_GT (riseRatio (0.0f), 0.5);
    EXPECT_LT (riseRatio (0.3f), 0.25);
}

// Modes 3 (PD), 4 (vector, on the default ramp wavetables the processor
// builds at start) and 5 (plucked string) at their default settings.
TEST (OscModesEndToEnd, EachModeSoundsAtTheNotePitch)
{
    struct Case
    {
        int mode;
        int note;
        double expectedHz;
        double toleranceCents;
    };
    const Case cases[] = {
        { 3, 69, 440.0, 3.0 },
        { 3, 57, 220.0, 3.0 },
        { 4, 69, 440.0, 3.0 },
        { 4, 60, 261.63, 3.0 },
        { 5, 69, 440.0, 3.0 },
        { 5, 57, 220.0, 3.0 },
        { 5, 81, 880.0, 3.0 },
    };

    for (const auto& c : cases)
    {
        int nonFinite = 0;
        const auto signal = renderNote (c.note, nonFinite, 0.0f, 8192, c.mode, 0.1);
        ASSERT_EQ ((int) signal.size(), fftSize);
        EXPECT_EQ (nonFinite, 0) << "mode " << c.mode;

        double squares = 0.0;
        for (const float s : signal)
            squares += (double) s * s;
        EXPECT_GT (std::sqrt (squares / fftSize), 0.0003) << "mode " << c.mode << " sounds";

        // A plucked string's strongest partial may be a low harmonic (the
        // noise burst differs from note to note); it still lies on the note's
        // harmonic series.
        const double peak = analyse (signal).peakHz;
        const double harmonic = std::round (peak / c.expectedHz);
        EXPECT_GE (harmonic, 1.0) << "mode " << c.mode;
        EXPECT_LE (harmonic, c.mode == 5 ? 4.0 : 1.0) << "mode " << c.mode;
        const double cents = 1200.0 * std::log2 (peak / juce::jmax (harmonic, 1.0) / c.expectedHz);
        EXPECT_NEAR (cents, 0.0, c.toleranceCents) << "mode " << c.mode << " note " << c.note;
    }
}
