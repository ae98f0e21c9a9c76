/*
 * Plays notes through the complete audio processor and checks the left channel for pitch, level,
 * DC and harmonics. renderNote creates a fresh processor per note, lets the sound settle and keeps
 * exactly one FFT length of samples; analyse turns these into a peak frequency and the relative
 * strength of its second harmonic. The attack test needs the very start of a note, so it runs a
 * processor of its own and compares levels in time instead.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
// fftSize must stay a multiple of this. renderNote keeps whole blocks, 32768 / 512 = 64 of them,
// and analyse reads fftSize samples without checking the vector's length.
constexpr int blockSize = 512;
constexpr int fftOrder = 15;
constexpr int fftSize = 1 << fftOrder;

// Renders a held note through the whole processor at the default settings and
// returns the left channel after the attack.
std::vector<float> renderNote (int note, int& nonFiniteSamples, float transpose = 0.0f, int pitchWheel = 8192)
{
    // The order matters to the setup: channel layout and rate first, then the timer's callback,
    // called directly instead of waited for, then prepareToPlay. The transpose is set last, before
    // any block is processed.
    TorvinAudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setParameterValue (processor.parameterTable.indexOf ("synth_transp"), transpose);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Both events are at position 0 and a MidiBuffer keeps the order of insertion there, so the
    // wheel is already in place when the note starts.
    midi.addEvent (juce::MidiMessage::pitchWheel (1, pitchWheel), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    // The cast applies before the division, so this is 12000 / 512 = 23 whole blocks, about 245
    // ms.
    const int settleBlocks = (int) (0.25 * sampleRate) / blockSize;
    const int keepBlocks = fftSize / blockSize;
    std::vector<float> kept;
    kept.reserve ((size_t) fftSize);
    nonFiniteSamples = 0;

    for (int b = 0; b < settleBlocks + keepBlocks; ++b)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        // The events may be delivered once only; left in the buffer, they would start the note
        // again in every block.
        midi.clear();

        // Counts both channels and the settling blocks too, although only the later part of the
        // left channel is kept.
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

struct Spectrum
{
    double peakHz = 0.0;
    double secondHarmonicRatio = 0.0;   // magnitude at twice the peak / peak
};

// Frequency of the strongest spectral peak (Hann window, parabolic
// interpolation between bins), ignoring everything below 20 Hz.
Spectrum analyse (const std::vector<float>& signal)
{
    // The transform works in place and needs room for twice its size. Its magnitudes are not
    // normalised, which does not matter here as only positions and ratios are used.
    std::vector<float> data ((size_t) fftSize * 2, 0.0f);
    for (int i = 0; i < fftSize; ++i)
        data[(size_t) i] = signal[(size_t) i]
                           * (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (fftSize - 1)));

    juce::dsp::FFT fft (fftOrder);
    fft.performFrequencyOnlyForwardTransform (data.data());

    const double binHz = sampleRate / fftSize;
    const int firstBin = (int) std::ceil (20.0 / binHz);
    int best = firstBin;
    // The search starts at bin 14, as 20 / 1.4648 = 13.65 is rounded up, and ends one bin early,
    // so that both neighbours of the best bin can be read. Of equal bins the lowest wins.
    for (int k = firstBin; k < fftSize / 2 - 1; ++k)
        if (data[(size_t) k] > data[(size_t) best])
            best = k;

    // A parabola through the three bins puts the top at an offset of at most about half a bin.
    // With a = 0.5, b = 1.0 and c = 0.7 it is 0.5 * -0.2 / -0.8 = 0.125 bins upwards, about 0.18
    // Hz. Three equal values have no top, so the offset stays 0.
    const double a = data[(size_t) best - 1], b = data[(size_t) best], c = data[(size_t) best + 1];
    const double denominator = a - 2.0 * b + c;
    const double offset = std::abs (denominator) > 1.0e-12 ? 0.5 * (a - c) / denominator : 0.0;
    Spectrum result;
    result.peakHz = (best + offset) * binHz;
    // Doubling the rounded bin doubles its error, so the neighbours are searched too. 440 Hz lies
    // at bin 300.37: best is 300 and second 600, while the harmonic at 600.75 is strongest in bin
    // 601.
    const int second = 2 * best;
    const double secondMagnitude = juce::jmax (data[(size_t) second - 1], data[(size_t) second], data[(size_t) second + 1]);
    result.secondHarmonicRatio = b > 0.0 ? secondMagnitude / b : 0.0;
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
        // The mean is the DC part. Its limit scales with the level: at an RMS of 0.1 it must stay
        // below 0.001.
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
    // Transpose counts semitones, so 12 doubles 440 Hz. The wheel's ends are two semitones away:
    // 440 * 2^(2/12) = 493.88 and 440 * 2^(-2/12) = 392.0. The tolerance of 0.2 % is about 3.5
    // cents at any pitch.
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
        // Sent only now, after 28 blocks or about 299 ms, so that the fades at start-up cannot be
        // taken for the note's own attack.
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
        // 960 samples. Dividing the first window by the last of the 93 rendered blocks cancels the
        // absolute level, so the result depends on the shape of the rise.
        const size_t window = (size_t) (0.02 * sampleRate);
        return rms (0, window) / rms (left.size() - window, window);
    };

    EXPECT_GT (riseRatio (0.0f), 0.5);
    EXPECT_LT (riseRatio (0.3f), 0.25);
}
