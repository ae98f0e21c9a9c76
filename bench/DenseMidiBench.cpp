// Cost of reading and numbering one block of dense MIDI: many keys struck again
// and again, with their releases, in a single block.
#include <benchmark/benchmark.h>

#include "core/TorvinAudioProcessor.h"

namespace
{
constexpr int blockSize = 512;

// Note-ons and note-offs over every key, most keys struck several times while
// they are down; a fixed seed keeps the block the same from run to run.
juce::MidiBuffer denseBlock (int numEvents)
{
    juce::Random random (20240611);
    juce::MidiBuffer midi;
    for (int i = 0; i < numEvents; ++i)
    {
        const int key = 36 + random.nextInt (24);
        const int position = (int) ((juce::int64) i * blockSize / numEvents);
        if (random.nextInt (5) < 3)
            midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) (1 + random.nextInt (127))), position);
        else
            midi.addEvent (juce::MidiMessage::noteOff (1, key), position);
    }
    return midi;
}

void denseMidiBlock (benchmark::State& state)
{
    const int numEvents = (int) state.range (0);

    juce::ScopedJuceInitialiser_GUI juce;
    TorvinAudioProcessor processor;
    auto& input = processor.getMidiInput();
    const auto hostMidi = denseBlock (numEvents);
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
} // namespace

// Argument: MIDI events in the block.
BENCHMARK (denseMidiBlock)->ArgName ("events")->Arg (10000)->Unit (benchmark::kMillisecond);
