#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/midifx/host/MidiFxNoteRecords.h"
#include "models/TrackedNote.h"

// Turns the block's played notes into MIDI and remembers which output note
// each key started, so that the key's note-off reaches that note whatever the
// chain does meanwhile.
class NoteOutputTracker
{
public:
    NoteOutputTracker();

    // Writes the note-ons and note-offs of the events into the buffer on the
    // tracker's channel and keeps the tracked notes up to date.
    void renderEvents (juce::MidiBuffer& midi, MidiFxNoteEventList& events, int numSamples);

    // The next note id: ids run 1..16382, then 0, 1, ...
    int nextNoteId() noexcept;

    // Forgets the tracked notes with this id (a unit took the note over).
    void removeNoteId (int noteId) noexcept;

    // Forgets every tracked note; ids start again from 0.
    void reset() noexcept;

    // Sends a note-off for every note that sounds, then resets.
    void endAllNotes (juce::MidiBuffer& midi, int samplePosition);

    // Three-byte note messages on a channel 1..16 (others count as 1); the
    // velocity 0..1 becomes the nearest byte, ties to even.
    static void addNoteOn (juce::MidiBuffer& midi, int channel, int note, float velocity, int samplePosition);
    static void addNoteOff (juce::MidiBuffer& midi, int channel, int note, int samplePosition);

    int channel = 1;
    int idCounter = 0;  // the last id given out
    juce::Array<TrackedNote, juce::DummyCriticalSection, 256> trackedNotes;

private:
    void removeReleased() noexcept;
    void renderNoteOff (juce::MidiBuffer& midi, const MidiFxNoteEvent& event, int pos);
    void endNote (juce::MidiBuffer& midi, TrackedNote& tracked, int samplePosition);

    juce::Array<int, juce::DummyCriticalSection, 256> endedNotes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteOutputTracker)
};
