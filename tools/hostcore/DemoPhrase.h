#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace torvinhost
{

// A short built-in phrase for demos and tests: four chords held for a bar each
// at 120 bpm under a melody in eighth and quarter notes, repeated to fill the
// requested length. Timestamps are in seconds; channel 1.
juce::MidiMessageSequence makeDemoPhrase (double seconds);

// One chord of the given notes, from start to end (seconds).
void addChord (juce::MidiMessageSequence& sequence, std::initializer_list<int> notes,
               double start, double end, juce::uint8 velocity);

} // namespace torvinhost
