// Rendering cost of held voices through the whole processor.
#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"

#include <cmath>

namespace
{
constexpr int pluckMode = 5;
constexpr double pluckRestrikeSeconds = 0.25;  // plucked strings die away: strike them again this often
constexpr double windowSeconds = 0.1;          // the level is the RMS over windows this long
constexpr double decayedBelowDb = -20.0;       // quietest timed window against the loudest since the strike
constexpr double silentBelowDb = -60.0;        // dBFS

double toDecibels (double gain) { return juce::Decibels::gainToDecibels (gain, -200.0); }

void renderHeldVoices (benchmark::State& state)
{
    const int mode = (int) state.range (0);
    const int blockSize = (int) state.range (1);
    const int keys = 20;
    const double sampleRate = 48000.0;

    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    processor.setParameterValue (processor.parameterTable.indexOf ("oscmode"), (float) mode);
    processor.setParameterValue (processor.parameterTable.indexOf ("synth_voicemode"), 0.0f);
    processor.setParameterValue (processor.parameterTable.indexOf ("synth_voicenumb"), 14.0f); // 20 voices
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi, strike;
    for (int v = 0; v < keys; ++v)
        strike.addEvent (juce::MidiMessage::noteOn (1, 36 + 2 * v, (juce::uint8) 100), 0);

    // As the voice bench strikes them: each key again in a block of its own,
    // the keys spread evenly over the period.
    const int restrikeBlocks = mode == pluckMode ? (int) std::ceil (pluckRestrikeSeconds * sampleRate / blockSize) : 0;
    int blocksSinceStrike = 0;
    const int windowSamples = (int) (windowSeconds * sampleRate);
    double windowSquares = 0.0, loudest = 0.0, quietestTimed = -1.0;
    int windowLength = 0;

    auto render = [&] (bool timed)
    {
        if (restrikeBlocks > 0)
        {
            blocksSinceStrike = (blocksSinceStrike + 1) % restrikeBlocks;

            for (int v = 0; v < keys; ++v)
                if (v * restrikeBlocks / keys == blocksSinceStrike)
                {
                    midi.addEvent (juce::MidiMessage::noteOff (1, 36 + 2 * v), 0);
                    midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 2 * v, (juce::uint8) 100), 0);
                }
        }

        processor.processBlock (buffer, midi);
        midi.clear();

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* samples = buffer.getReadPointer (ch);
            for (int i = 0; i < blockSize; ++i)
                windowSquares += (double) samples[i] * samples[i];
        }
        windowLength += blockSize;
        if (windowLength >= windowSamples)
        {
            const auto rms = std::sqrt (windowSquares / (2.0 * windowLength));
            loudest = juce::jmax (loudest, rms);
            if (timed)
                quietestTimed = quietestTimed < 0.0 ? rms : juce::jmin (quietestTimed, rms);
            windowSquares = 0.0;
            windowLength = 0;
        }
    };

    midi.addEvents (strike, 0, -1, 0);
    render (false);

    // Warm-up: let every voice reach its sustained state.
    for (int i = 0; i < (int) (sampleRate / blockSize); ++i)
        render (false);

    // Poly keeps at most voice number + 2 held notes sounding (16 with all 20
    // voices); the others were faded out to make room. Count what sounds in
    // every timed block: struck again, the strings' earlier voices ring on
    // while they fade.
    double voiceBlocks = 0.0;

    for (auto _ : state)
    {
        render (true);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        voiceBlocks += processor.synthesiser.getNumActiveVoices();
    }

    const double voices = juce::jmax (1.0, voiceBlocks / (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations()));
    const double samples = (double) state.iterations() * blockSize;
    state.counters["seconds_per_voice_sample"] = benchmark::Counter (samples * voices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
    state.counters["sounding_voices"] = voices;
    state.SetItemsProcessed ((int64_t) samples);

    // What was timed must have sounded, and at the level of the strike. A short
    // run counts its unfinished window.
    if (quietestTimed < 0.0 && windowLength > 0)
        quietestTimed = std::sqrt (windowSquares / (2.0 * windowLength));
    const auto loudestDb = toDecibels (loudest);
    const auto quietestDb = toDecibels (juce::jmax (0.0, quietestTimed));
    state.counters["level_dbfs"] = quietestDb;
    state.counters["level_drop_db"] = quietestDb - loudestDb;
    if (loudestDb < silentBelowDb || quietestDb < silentBelowDb)
        state.SkipWithError (("the timed blocks were silent: " + juce::String (quietestDb, 1) + " dBFS").toRawUTF8());
    else if (quietestDb - loudestDb < decayedBelowDb)
        state.SkipWithError (("the timed blocks had decayed to " + juce::String (quietestDb - loudestDb, 1)
                              + " dB below the strike").toRawUTF8());
}
} // namespace

// Arguments: oscillator mode, block size.
BENCHMARK (renderHeldVoices)
    ->ArgNames ({ "oscmode", "block" })
    ->Args ({ 0, 64 })->Args ({ 0, 512 })
    ->ArgsProduct ({ { 0, 1, 2, 3, 4, 5 }, { 256 } })
    ->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
