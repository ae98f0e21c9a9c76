#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// One dense block of MIDI for the benchmarks and the dense-MIDI tests:
// note-ons and note-offs over two octaves, spread evenly over the block, most
// keys struck several times while they are down. Hands each event with its
// sample position, in order, to add; the same random seed gives the same block.
template <typename AddEvent>
void writeDenseMidiBlock (juce::Random& random, int numEvents, int blockSize, AddEvent&& add)
{
    for (int i = 0; i < numEvents; ++i)
    {
        const int key = 36 + random.nextInt (24);
        const int position = (int) ((juce::int64) i * blockSize / numEvents);
        if (random.nextInt (5) < 3)
            add (juce::MidiMessage::noteOn (1, key, (juce::uint8) (1 + random.nextInt (127))), position);
        else
            add (juce::MidiMessage::noteOff (1, key), position);
    }
}

// The block in a buffer of its own, written through a collector with a Scope
// as MidiBlockWriter has (adding one event after another would search the
// buffer from its start every time).
template <typename Writer>
juce::MidiBuffer denseMidiBlock (juce::Random& random, int numEvents, int blockSize)
{
    juce::MidiBuffer midi;
    Writer writer (numEvents);
    {
        const typename Writer::Scope scope (writer, midi);
        writeDenseMidiBlock (random, numEvents, blockSize,
                             [&] (const juce::MidiMessage& m, int position) { writer.add (m, position); });
    }
    return midi;
}
