/*
 * Renders the processor block by block without an audio device and tells from the harmonic content
 * which wave table is sounding. A synthesised WAV goes through a panel's wave strip into the
 * processor's oscillator data, renderNote plays it, and thirdHarmonicRatio reduces the samples to
 * one number that separates a sine from a square. The processor must be prepared and oscillator 1
 * soloed before a render. One test adds a round trip through the saved state, the other replaces
 * tables while a second thread renders.
 */
#include <gtest/gtest.h>

#include "WaveFileMaker.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/vecosc/Torvin_VecOscPanel.h"

#include <atomic>
#include <cmath>
#include <thread>

// A waveform loaded through a wave strip is what the vector oscillator plays,
// and it comes back with the plug-in state.
namespace
{
using torvin_test::WaveFileMaker;

constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr int note = 57;   // 220 Hz

// The ready timer callback is invoked by hand, so a render need not wait for the timer. The rate
// and block size must match what renderNote and goertzel use.
void prepare (TorvinAudioProcessor& p)
{
    p.setPlayConfigDetails (0, 2, rate, blockSize);
    p.timerCallback (TorvinAudioProcessor::timerReady);
    p.prepareToPlay (rate, blockSize);
}

void setParam (TorvinAudioProcessor& p, const juce::String& id, float v)
{
    // v is in the parameter's own units and is normalised before it is sent. A failed ASSERT
    // leaves just this helper; the calling test runs on.
    auto* param = p.parameters.getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (v));
}

// Oscillator 1 alone (the top-left corner of the mixing square).
void soloFirstOscillator (TorvinAudioProcessor& p)
{
    setParam (p, "oscmode", 4.0f);
    setParam (p, "vec_xy_xpos", 0.0f);
    setParam (p, "vec_xy_ypos", 1.0f);
}

// Left channel of a held note, after the attack.
std::vector<float> renderNote (TorvinAudioProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    std::vector<float> out;
    // 80 blocks of 256 frames, with the note starting at block 2. Blocks 40 to 79 are kept: 10240
    // samples, about 213 ms, beginning some 203 ms into the note.
    for (int block = 0; block < 80; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 2)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        buffer.clear();
        p.processBlock (buffer, midi);
        if (block >= 40)
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    return out;
}

// Correlates the signal with a cosine and a sine at hz and returns the magnitude over the length.
// A sine of amplitude A gives about A / 2, a factor that cancels in the ratio below. x must not be
// empty, as the sum is divided by its size.
double goertzel (const std::vector<float>& x, double hz)
{
    const double w = juce::MathConstants<double>::twoPi * hz / rate;
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        re += x[i] * std::cos (w * (double) i);
        im -= x[i] * std::sin (w * (double) i);
    }
    return std::sqrt (re * re + im * im) / (double) x.size();
}

// Third harmonic against the fundamental: about 0 for a sine, 1/3 for a square.
double thirdHarmonicRatio (const std::vector<float>& x)
{
    const double f0 = 440.0 * std::pow (2.0, (note - 69) / 12.0);
    const double h1 = goertzel (x, f0);
    EXPECT_GT (h1, 1.0e-3) << "the note sounds";
    // EXPECT_GT lets the function run on, so the floor keeps a silent render from dividing by
    // zero.
    return goertzel (x, 3.0 * f0) / juce::jmax (h1, 1.0e-12);
}

struct VecWaveSoundTest : public torvin_test::ProcessorStateFixture
{
    // The panel lives just for this call, but the loaded table stays in the processor's oscData;
    // the state saved afterwards relies on that.
    double loadAndMeasure (const juce::File& file)
    {
        Torvin_VecOscPanel panel (&processor->synthGlobalData, &processor->oscData, juce::ValueTree ("VecBookmarks"));
        panel.attachParameters (state());
        EXPECT_TRUE (panel.waveStrips[0].loadWaveFile (file)) << panel.waveStrips[0].getMessage();
        torvin_test::deliverPending();
        return thirdHarmonicRatio (renderNote (*processor));
    }
};

TEST_F (VecWaveSoundTest, LoadedSineAndSquareSoundAsThemselvesAndSurviveTheState)
{
    WaveFileMaker maker;
    const auto sine = maker.write ("sine.wav", 44100.0, 2048, 1, [] (int i, int) { return WaveFileMaker::sine (i, 2048); });
    const auto square = maker.write ("square.wav", 48000.0, 1024, 1, [] (int i, int) { return WaveFileMaker::square (i, 1024); });

    prepare (*processor);
    soloFirstOscillator (*processor);

    const double sineRatio = loadAndMeasure (sine);
    const double squareRatio = loadAndMeasure (square);
    EXPECT_LT (sineRatio, 0.05);
    EXPECT_GT (squareRatio, 0.2);
    EXPECT_LT (squareRatio, 0.45);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    TorvinAudioProcessor restored;
    prepare (restored);
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    // Soloing again after the restore ties the comparison to the wave table rather than to the
    // restored parameter values.
    soloFirstOscillator (restored);
    torvin_test::deliverPending();
    EXPECT_NEAR (thirdHarmonicRatio (renderNote (restored)), squareRatio, 0.02) << "the square comes back with the state";
}

// Tables replaced over and over while another thread renders: the audio side
// never sees a broken table, and the last load is what it plays.
TEST_F (VecWaveSoundTest, LoadsWhileTheAudioThreadPlays)
{
    WaveFileMaker maker;
    const auto sine = maker.write ("sine.wav", 44100.0, 2048, 1, [] (int i, int) { return WaveFileMaker::sine (i, 2048); });
    const auto square = maker.write ("square.wav", 44100.0, 700, 1, [] (int i, int) { return WaveFileMaker::square (i, 700); });

    prepare (*processor);
    soloFirstOscillator (*processor);
    Torvin_VecOscPanel panel (&processor->synthGlobalData, &processor->oscData, juce::ValueTree ("VecBookmarks"));
    panel.attachParameters (state());

    // The audio thread records its findings in atomics and makes no gtest checks itself; finite
    // can go from true to false but not back.
    std::atomic<bool> stop { false }, finite { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> buffer (2, blockSize);
                           int block = 0;
                           while (! stop.load())
                           {
                               juce::MidiBuffer midi;
                               if (block++ == 0)
                                   midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
                               buffer.clear();
                               processor->processBlock (buffer, midi);
                               for (int c = 0; c < 2; ++c)
                                   for (int i = 0; i < blockSize; ++i)
                                       if (! std::isfinite (buffer.getSample (c, i)))
                                           finite = false;
                               ++blocks;
                           }
                       });
    // Every load is followed by a block that plays it.
    for (int n = 0; n < 40; ++n)
    {
        const int before = blocks.load();
        // The last round is n = 39, which is odd, so the square is what remains loaded.
        EXPECT_TRUE (panel.waveStrips[0].loadWaveFile (n % 2 == 0 ? sine : square));
        while (blocks.load() < before + 2)
            std::this_thread::yield();
    }
    stop = true;
    // Joining comes before renderNote, because otherwise two threads would call processBlock on
    // one processor, and before the captured locals go out of scope.
    audio.join();
    EXPECT_TRUE (finite.load());

    // The last load was the square.
    const double ratio = thirdHarmonicRatio (renderNote (*processor));
    EXPECT_GT (ratio, 0.2);
    EXPECT_LT (ratio, 0.45);
}
} // namespace
