/*
 * Builds the phrase by laying the same four bars end to end until the requested length is reached.
 * Chords and single melody notes both go through addChord. Notes that would start at or after the
 * end are left out, and those that cross it are cut there.
 */
#include "DemoPhrase.h"

namespace torvinhost
{

void addChord (juce::MidiMessageSequence& sequence, std::initializer_list<int> notes,
               double start, double end, juce::uint8 velocity)
{
    for (auto note : notes)
    {
        sequence.addEvent (juce::MidiMessage::noteOn (1, note, velocity), start);
        sequence.addEvent (juce::MidiMessage::noteOff (1, note), end);
    }
}

juce::MidiMessageSequence makeDemoPhrase (double seconds)
{
    constexpr double beat = 0.5;       // 120 bpm
    constexpr double bar = 4 * beat;

    // Position and length are in beats from the start of the phrase, and are turned into seconds
    // below.
    struct Note { double beat, length; int key; };

    // C maj7, A min7, F maj7, G7
    const std::initializer_list<int> chords[] = { { 48, 55, 59, 64 }, { 45, 52, 55, 60 },
                                                  { 41, 48, 52, 57 }, { 43, 50, 53, 59 } };
    const Note melody[] = {
        { 0.0, 0.5, 72 }, { 0.5, 0.5, 74 }, { 1.0, 1.0, 76 }, { 2.0, 1.0, 79 }, { 3.0, 1.0, 76 },
        { 4.0, 1.0, 72 }, { 5.0, 0.5, 76 }, { 5.5, 0.5, 74 }, { 6.0, 2.0, 72 },
        { 8.0, 0.5, 69 }, { 8.5, 0.5, 72 }, { 9.0, 1.0, 77 }, { 10.0, 1.0, 76 }, { 11.0, 1.0, 72 },
        { 12.0, 1.0, 74 }, { 13.0, 1.0, 71 }, { 14.0, 0.5, 74 }, { 14.5, 0.5, 77 }, { 15.0, 1.0, 79 },
    };
    constexpr double phraseLength = 4 * bar;

    juce::MidiMessageSequence sequence;

    for (double offset = 0.0; offset < seconds; offset += phraseLength)
    {
        for (int c = 0; c < 4; ++c)
        {
            const auto start = offset + c * bar;

            // The 0.05 s gap releases a chord before the next one repeats any of its notes. For 3
            // seconds, the second chord starts at 2.0 and ends at 3.0 instead of 3.95.
            if (start < seconds)
                addChord (sequence, chords[c], start, juce::jmin (seconds, start + bar - 0.05), 84);
        }

        for (const auto& n : melody)
        {
            const auto start = offset + n.beat * beat;

            if (start < seconds)
                addChord (sequence, { n.key }, start, juce::jmin (seconds, start + n.length * beat - 0.02), 100);
        }
    }

    // updateMatchedPairs searches forward from each note-on for its note-off, so the events must
    // be in time order first.
    sequence.sort();
    sequence.updateMatchedPairs();
    return sequence;
}

} // namespace torvinhost
