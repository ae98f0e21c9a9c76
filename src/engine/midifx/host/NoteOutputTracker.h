#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/midifx/host/MidiBlockWriter.h"
#include "engine/midifx/host/MidiFxNoteRecords.h"
#include "models/TrackedNote.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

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
    // The same into a writer that is collecting for the buffer.
    void renderEvents (MidiBlockWriter& midi, MidiFxNoteEventList& events, int numSamples);

    // The next note id: ids run 1..16382, then 0, 1, ...
    int nextNoteId() noexcept;

    // Forgets the tracked notes with this id (a unit took the note over).
    void removeNoteId (int noteId) noexcept;

    // The same for many ids at once: each id is marked, then one pass over
    // the tracked notes forgets those of every marked id.
    void markNoteIdRemoved (int noteId) noexcept;
    void removeMarkedNoteIds() noexcept;

    // Forgets every tracked note; ids start again from 0.
    void reset() noexcept;

    // Sends a note-off for every note that sounds, then resets.
    void endAllNotes (juce::MidiBuffer& midi, int samplePosition);

    // Three-byte note messages on a channel 1..16 (others count as 1); the
    // velocity 0..1 becomes the nearest byte, ties to even.
    static void addNoteOn (juce::MidiBuffer& midi, int channel, int note, float velocity, int samplePosition);
    static void addNoteOff (juce::MidiBuffer& midi, int channel, int note, int samplePosition);
    static void addNoteOn (MidiBlockWriter& midi, int channel, int note, float velocity, int samplePosition);
    static void addNoteOff (MidiBlockWriter& midi, int channel, int note, int samplePosition);

    int channel = 1;
    int idCounter = 0;  // the last id given out
    // Never shrunk by a removal below the room the constructor keeps (which
    // the framework rounds up by half).
    juce::Array<TrackedNote, juce::DummyCriticalSection, 2 * MidiBlockWriter::eventsWithoutGrowing> trackedNotes;

private:
    // Notes of one list, by key (the played or the output note); 128 holds
    // every number outside 0..127.
    static constexpr int numLists = 129;
    static int listOf (int note) noexcept { return juce::isPositiveAndBelow (note, 128) ? note : 128; }

    // Links of a tracked note while a block renders: the notes that sound and
    // are not released, per key and per output note, in tracked order.
    struct Links
    {
        int previousOfKey = -1, nextOfKey = -1;
        int previousOfNote = -1, nextOfNote = -1;
        bool linked = false;
        bool ahead = false;  // its note-on is still to come in the block's events
    };

    struct ListEnds
    {
        std::array<int, numLists> first, last;
    };

    void removeReleased() noexcept;
    template <typename Predicate>
    void removeWhere (Predicate shouldRemove) noexcept;
    void beginRender (const MidiFxNoteEventList& events);
    // Calls visit (tracked index) for the notes of an id in tracked order,
    // until it returns true.
    template <typename Visit>
    void visitNotesWithId (int noteId, Visit visit) const;
    void link (int index) noexcept;
    void unlink (int index) noexcept;
    void setMappedNote (int index, int note) noexcept;
    // The tracked note a note-on event starts: the first of its id and key
    // whose note-on is still to come, or -1.
    int ownNoteOf (const MidiFxNoteEvent& event) const;
    void renderNoteOff (const MidiFxNoteEvent& event, int pos);
    void endNote (int index, int samplePosition);
    bool hasEnded (int note) const noexcept;
    void markEnded (int note);

    MidiBlockWriter writer;
    MidiBlockWriter* output = nullptr;  // where a render writes
    std::vector<TrackedNote> keptNotes;
    // The tracked notes of each id while a block renders: the first note of
    // an id given out by nextNoteId, then each note's next of the same id;
    // notes of any other id share one chain.
    static constexpr int numIds = 16384;
    std::vector<int> firstOfId;
    std::vector<int> nextOfId;
    std::vector<int> chainedIds;
    int firstOfOtherIds = -1;
    std::vector<Links> links;
    // Ids marked for removal, as bits.
    std::array<uint64_t, numIds / 64> markedIds {};
    bool anyMarked = false;
    ListEnds keyLists {}, noteLists {};
    // Output notes ended in the block: 0..127 as bits, others listed.
    std::array<uint64_t, 2> endedBits {};
    juce::Array<int, juce::DummyCriticalSection, 16> endedOthers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteOutputTracker)
};
