// Cost of a block once a played note has died away: the rack with delay and
// reverb after their tails fell under -120 dBFS against the same instance
// without effects, and against the same rack kept computing.
#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"

namespace
{
void renderAfterTheTail (benchmark::State& state)
{
    const bool withEffects = state.range (0) != 0;
    const bool keptComputing = state.range (0) == 2;
    const int blockSize = (int) state.range (1);
    const double sampleRate = 48000.0;

    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    processor.timerCallback (TorvinAudioProcessor::timerReady);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.fxRackOrder.setOrderText (withEffects ? "FxChain:100 320" : "FxChain:");

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    midi.clear();

    const int blocksPerSecond = (int) (sampleRate / blockSize);
    for (int i = 0; i < blocksPerSecond / 2; ++i)
        processor.processBlock (buffer, midi);

    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    processor.processBlock (buffer, midi);
    midi.clear();

    // Until the note and both tails have died (at most two minutes).
    auto died = [&]
    {
        return processor.synthesiser.getNumActiveVoices() == 0
               && (! withEffects || (processor.fxRack.isUnitIdle (10) && processor.fxRack.isUnitIdle (32)));
    };
    int blocks = 0;
    for (; blocks < 120 * blocksPerSecond && ! died(); ++blocks)
        processor.processBlock (buffer, midi);

    if (! died())
    {
        state.SkipWithError ("the tail never died away");
        return;
    }

    for (auto _ : state)
    {
        // A counted change wakes a unit, as a parameter write would.
        if (keptComputing)
        {
            processor.fxModels.delay.changeCount.fetch_add (1);
            processor.fxModels.reverb.changeCount.fetch_add (1);
        }
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["seconds_to_idle"] = (double) blocks * blockSize / sampleRate;
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
}
} // namespace

// Arguments: delay and reverb in the rack (0 none, 1 both idle, 2 both kept
// computing), block size.
BENCHMARK (renderAfterTheTail)
    ->ArgNames ({ "effects", "block" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 512 } })
    ->Unit (benchmark::kMicrosecond);
