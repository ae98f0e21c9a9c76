// Cost of reading and numbering one block of dense MIDI: many keys struck again
// and again, with their releases, in a single block.
#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"
#include "WholeBlockTiming.h"

#include <chrono>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

void denseMidiBlock (benchmark::State& state)
{
    const int numEvents = (int) state.range (0);

    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    auto& input = processor.getMidiInput();
    const auto hostMidi = fixedDenseBlock (numEvents, blockSize);
    juce::MidiBuffer blockMidi;

    for (auto _ : state)
    {
        input.beginBlock();
        input.handleMidiInput (hostMidi, blockMidi, blockSize);
        input.numberNoteEvents();
        benchmark::DoNotOptimize (input.getNoteEvents().getRawDataPointer());

        // Each block starts from no key down.
        state.PauseTiming();
        input.clearHeldNotes();
        input.getNoteOutputTracker().reset();
        blockMidi.clear();
        state.ResumeTiming();
    }

    state.counters["note_events"] = (double) input.getNoteEvents().size();
}

// The whole block of a prepared processor: input, MIDI-effect chain, note
// output and voices. With units, every unit but the arpeggiator is plugged
// and switched on.
void denseMidiWholeBlock (benchmark::State& state, bool withUnits)
{
    const int numEvents = (int) state.range (0);

    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    prepareForWholeBlocks (processor, sampleRate, blockSize);

    if (withUnits)
    {
        const auto set = [&processor] (const char* id, float value)
        {
            processor.setParameterValue (processor.parameterTable.indexOf (id), value);
        };

        processor.midiFxOrder = "MIDIFX:10 20 30 40 50 60 70";
        processor.midiFxHost.valueChanged (processor.midiFxOrder);
        for (const auto* id : { "fx_oct_onoff", "fx_tp_onoff", "fx_harm_onoff", "fx_scale_onoff", "fx_vel_onoff",
                                "fx_chance_onoff", "fx_necho_onoff" })
            set (id, 1.0f);
        set ("fx_oct", 1.0f);
    }

    timeWholeBlocks (state, processor, fixedDenseBlock (numEvents, blockSize), blockSize);

    state.counters["note_events"] = (double) processor.getMidiInput().getNoteEvents().size();
}
} // namespace

// Argument: MIDI events in the block.
BENCHMARK (denseMidiBlock)->ArgName ("events")->Arg (1000)->Arg (4000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (denseMidiWholeBlock, defaultPatch, false)
    ->ArgName ("events")->Arg (1000)->Arg (4000)->Arg (10000)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (denseMidiWholeBlock, midiEffectUnits, true)
    ->ArgName ("events")->Arg (1000)->Arg (4000)->Arg (10000)->UseManualTime()->Unit (benchmark::kMillisecond);
