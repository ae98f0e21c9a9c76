#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "engine/voice/VoiceTestRig.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int fftOrder = 15;
constexpr int fftSize = 1 << fftOrder;

// A held note through the whole processor in one oscillator mode; the left
// channel after 0.1 s.
std::vector<float> renderNoteInMode (int mode, int note, int& nonFiniteSamples)
{
    TorvinAudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setParameterValue (processor.parameterTable.indexOf ("oscmode"), (float) mode);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    const int settleBlocks = (int) (0.1 * sampleRate) / blockSize;
    const int keepBlocks = fftSize / blockSize;
    std::vector<float> kept;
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

    processor.releaseResources();
    return kept;
}

// Strongest spectral peak above 20 Hz (Hann window, parabolic interpolation).
double peakFrequency (const std::vector<float>& signal)
{
    std::vector<float> data ((size_t) fftSize * 2, 0.0f);
    for (int i = 0; i < fftSize; ++i)
        data[(size_t) i] = signal[(size_t) i]
                           * (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (fftSize - 1)));

    juce::dsp::FFT fft (fftOrder);
    fft.performFrequencyOnlyForwardTransform (data.data());

    const double binHz = sampleRate / fftSize;
    const int firstBin = (int) std::ceil (20.0 / binHz);
    int best = firstBin;
    for (int k = firstBin; k < fftSize / 2 - 1; ++k)
        if (data[(size_t) k] > data[(size_t) best])
            best = k;

    const double a = data[(size_t) best - 1], b = data[(size_t) best], c = data[(size_t) best + 1];
    const double d = a - 2.0 * b + c;
    return (best + (std::abs (d) > 1.0e-12 ? 0.5 * (a - c) / d : 0.0)) * binHz;
}
} // namespace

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
        const auto signal = renderNoteInMode (c.mode, c.note, nonFinite);
        ASSERT_EQ ((int) signal.size(), fftSize);
        EXPECT_EQ (nonFinite, 0) << "mode " << c.mode;

        double squares = 0.0;
        for (const float s : signal)
            squares += (double) s * s;
        EXPECT_GT (std::sqrt (squares / fftSize), 0.001) << "mode " << c.mode << " sounds";

        // A plucked string's strongest partial may be its second harmonic
        // (the noise burst differs from note to note); it still lies on the
        // note's harmonic series.
        const double peak = peakFrequency (signal);
        const double harmonic = std::round (peak / c.expectedHz);
        EXPECT_GE (harmonic, 1.0) << "mode " << c.mode;
        EXPECT_LE (harmonic, c.mode == 5 ? 2.0 : 1.0) << "mode " << c.mode;
        const double cents = 1200.0 * std::log2 (peak / juce::jmax (harmonic, 1.0) / c.expectedHz);
        EXPECT_NEAR (cents, 0.0, c.toleranceCents) << "mode " << c.mode << " note " << c.note;
    }
}

// At note-off the plucked strings take the amplitude envelope's release time
// and fade with it; the voice is free once the envelope has ended.
TEST (OscModesEndToEnd, PluckedStringsFadeOverTheReleaseTime)
{
    VoiceTestRig rig (48000.0);
    rig.global.oscMode.store (5);
    rig.osc.units[0].pluckDecay.value.store (1.0f);   // rings for seconds on its own

    rig.noteOn (57);
    rig.renderFor (0.1);
    EXPECT_GT (rig.render(), 0.01f);

    rig.noteOff (57);
    rig.renderFor (0.05);   // the release lasts about 28 ms
    EXPECT_EQ (rig.render(), 0.0f);
    EXPECT_EQ (rig.soundingVoices(), 0);
}
