/*
 * Checks how a NoteOutputTracker turns note events into MIDI messages and remembers what is
 * sounding. A new note goes into trackedNotes first, under the id its event carries; renderEvents
 * then writes the note-on, stores the note really sent and uses that record to end it later. An id
 * narrows a release to its own note, while -1 ends every sounding note of the key. The tracker
 * keeps its state between renders, so the steps within a test build on each other.
 */
#include <gtest/gtest.h>

#include "MidiTestHelpers.h"
#include "engine/midifx/host/NoteOutputTracker.h"

namespace
{
MidiFxNoteEvent noteOn (int id, int position, int key, float velocity, int outputNote = -1)
{
    MidiFxNoteEvent e;
    e.isNoteOn = true;
    e.id = id;
    e.samplePosition = position;
    e.velocity = velocity;
    e.keyNote = key;
    e.outputNote = outputNote < 0 ? key : outputNote;
    return e;
}

// outputNote is just the key here: the tracker has to find the note that was really sent by
// itself.
MidiFxNoteEvent noteOff (int id, int position, int key)
{
    MidiFxNoteEvent e;
    e.id = id;
    e.samplePosition = position;
    e.keyNote = key;
    e.outputNote = key;
    return e;
}

// Numbers the note-ons and tracks them, as the processor does before the chain.
void track (NoteOutputTracker& tracker, MidiFxNoteEventList& events)
{
    for (auto& e : events)
    {
        if (! e.isNoteOn)
            continue;
        // Written back into the caller's list, so that the event and its tracked note carry the
        // same id. The first id on a fresh tracker is 1.
        e.id = ++tracker.idCounter;
        tracker.trackedNotes.add (TrackedNote (e.keyNote, e.keyNote, e.velocity, e.flag, e.id));
    }
}

// Takes the events by value, so the caller's list stays as it was; the buffer is new each time, so
// only this call's messages come back.
std::vector<SentMessage> render (NoteOutputTracker& tracker, MidiFxNoteEventList events, int numSamples = 64)
{
    juce::MidiBuffer midi;
    tracker.renderEvents (midi, events, numSamples);
    return sentMessages (midi);
}

TEST (NoteOutputTrackerTest, StartsOnChannelOneWithNoNotes)
{
    NoteOutputTracker tracker;
    EXPECT_EQ (tracker.channel, 1);
    EXPECT_EQ (tracker.idCounter, 0);
    EXPECT_TRUE (tracker.trackedNotes.isEmpty());
}

TEST (NoteOutputTrackerTest, PlayedNotesBecomeNoteOnsAndNoteOffs)
{
    NoteOutputTracker tracker;
    MidiFxNoteEventList on { noteOn (-1, 10, 60, 0.5f), noteOn (-1, 12, 64, 1.0f) };
    track (tracker, on);

    // Velocity 0.5 gives 63.5, rounded to the even 64.
    EXPECT_EQ (render (tracker, on),
               (std::vector<SentMessage> { { 10, 0x90, 60, 64 }, { 12, 0x90, 64, 127 } }));
    EXPECT_EQ (tracker.trackedNotes.size(), 2);

    // No id is given, so the key alone finds the note, and 64 stays tracked.
    EXPECT_EQ (render (tracker, { noteOff (-1, 30, 60) }), (std::vector<SentMessage> { { 30, 0x80, 60, 0 } }));
    ASSERT_EQ (tracker.trackedNotes.size(), 1);
    EXPECT_EQ (tracker.trackedNotes[0].note, 64);

    EXPECT_EQ (render (tracker, { noteOff (-1, 0, 64) }), (std::vector<SentMessage> { { 0, 0x80, 64, 0 } }));
    EXPECT_TRUE (tracker.trackedNotes.isEmpty());
}

TEST (NoteOutputTrackerTest, PositionsStayInsideTheBlock)
{
    struct Case
    {
        int position;
        int numSamples;
        int expected;
    };

    // Positions are held in 0 to numSamples - 1: 100 in 64 becomes 63, -5 becomes 0, and a block
    // of one sample leaves only 0.
    for (const auto& c : { Case { 100, 64, 63 }, Case { -5, 64, 0 }, Case { 7, 1, 0 }, Case { 63, 64, 63 } })
    {
        NoteOutputTracker tracker;
        MidiFxNoteEventList events { noteOn (-1, c.position, 60, 1.0f) };
        track (tracker, events);
        const auto sent = render (tracker, events, c.numSamples);
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].position, c.expected) << "position " << c.position << " in " << c.numSamples;
    }
}

TEST (NoteOutputTrackerTest, NoteOffReachesTheNoteTheChainMappedTo)
{
    NoteOutputTracker tracker;
    MidiFxNoteEventList on { noteOn (-1, 0, 60, 1.0f) };
    track (tracker, on);
    on.getReference (0).outputNote = 63; // a unit transposed the key

    EXPECT_EQ (render (tracker, on), (std::vector<SentMessage> { { 0, 0x90, 63, 127 } }));
    EXPECT_EQ (tracker.trackedNotes[0].mappedNote, 63);

    // The note-off event itself says 60; the 63 comes from mappedNote, stored when the note-on was
    // rendered.
    EXPECT_EQ (render (tracker, { noteOff (-1, 5, 60) }), (std::vector<SentMessage> { { 5, 0x80, 63, 0 } }));
}

TEST (NoteOutputTrackerTest, TwoKeysOnOneOutputNoteEndTheFirstBeforeTheSecond)
{
    NoteOutputTracker tracker;
    MidiFxNoteEventList first { noteOn (-1, 0, 60, 1.0f) };
    track (tracker, first);
    render (tracker, first);

    MidiFxNoteEventList second { noteOn (-1, 30, 62, 1.0f, 60) };
    track (tracker, second);

    // Both keys sound as 60, so the first has to end before the second starts, or its note-off
    // would cut the new note. Around position 30 the note-off goes 10 samples earlier and the
    // note-on 10 later, giving 20 and 40.
    EXPECT_EQ (render (tracker, second), (std::vector<SentMessage> { { 20, 0x80, 60, 0 }, { 40, 0x90, 60, 127 } }));
    ASSERT_EQ (tracker.trackedNotes.size(), 1);
    EXPECT_EQ (tracker.trackedNotes[0].note, 62);
}

TEST (NoteOutputTrackerTest, KeyStruckAgainKeepsItsNewNote)
{
    NoteOutputTracker tracker;
    MidiFxNoteEventList first { noteOn (-1, 10, 60, 1.0f) };
    track (tracker, first);
    render (tracker, first);

    // The input ends the old note a sample early and starts the new one a sample late.
    MidiFxNoteEventList again { noteOff (1, 19, 60), noteOn (-1, 21, 60, 1.0f) };
    track (tracker, again);

    // Id 1 has already ended at 19 when id 2 starts, so no extra gap is made and the note-on stays
    // at 21.
    EXPECT_EQ (render (tracker, again), (std::vector<SentMessage> { { 19, 0x80, 60, 0 }, { 21, 0x90, 60, 127 } }));
    ASSERT_EQ (tracker.trackedNotes.size(), 1);
    EXPECT_EQ (tracker.trackedNotes[0].noteId, 2);

    EXPECT_EQ (render (tracker, { noteOff (2, 0, 60) }), (std::vector<SentMessage> { { 0, 0x80, 60, 0 } }));
    EXPECT_TRUE (tracker.trackedNotes.isEmpty());
}

TEST (NoteOutputTrackerTest, NoteOffWithoutIdEndsEverySoundingNoteOfTheKeyForGood)
{
    NoteOutputTracker tracker;
    // The same key sounds as 60 and as 64, so one release owes two note-offs.
    MidiFxNoteEventList on { noteOn (-1, 0, 60, 1.0f), noteOn (-1, 5, 60, 1.0f, 64) };
    track (tracker, on);
    render (tracker, on);

    EXPECT_EQ (render (tracker, { noteOff (-1, 10, 60) }),
               (std::vector<SentMessage> { { 10, 0x80, 60, 0 }, { 10, 0x80, 64, 0 } }));
    EXPECT_TRUE (tracker.trackedNotes.isEmpty()) << "both notes ended in one pass";
    EXPECT_TRUE (render (tracker, { noteOff (-1, 0, 60) }).empty()) << "an ended note never ends again";
}

TEST (NoteOutputTrackerTest, DroppedNoteSendsNothingThenOrLater)
{
    NoteOutputTracker tracker;
    MidiFxNoteEventList on { noteOn (-1, 0, 60, 1.0f) };
    track (tracker, on);
    // Velocity zero marks a dropped note: rendering it sends nothing and also takes it off the
    // tracked list, so its later release finds no note.
    on.getReference (0).velocity = 0.0f; // a unit dropped it

    EXPECT_TRUE (render (tracker, on).empty());
    EXPECT_TRUE (tracker.trackedNotes.isEmpty());
    EXPECT_TRUE (render (tracker, { noteOff (-1, 0, 60) }).empty());
}

// Ids run round after 16383 notes, so a block of more notes than that (or a
// key held while that many others are played) holds two notes of one id.
TEST (NoteOutputTrackerTest, NotesSharingAnIdStartAndEndApart)
{
    // Sets the ids by hand, so that two notes share one without thousands of others being played.
    const auto trackWithId = [] (NoteOutputTracker& tracker, int key, int id)
    { tracker.trackedNotes.add (TrackedNote (key, key, 1.0f, false, id)); };

    {
        // Another key's note of the same id waits for its own note-on, so a
        // note-off of its key before then finds nothing to end.
        NoteOutputTracker tracker;
        trackWithId (tracker, 60, 7);
        trackWithId (tracker, 64, 7);
        // Nothing comes out at 10: 64 is tracked but not yet sounding, and its entry has to
        // survive that release for the note-on at 20.
        EXPECT_EQ (render (tracker, { noteOn (7, 0, 60, 1.0f), noteOff (-1, 10, 64), noteOn (7, 20, 64, 1.0f) }),
                   (std::vector<SentMessage> { { 0, 0x90, 60, 127 }, { 20, 0x90, 64, 127 } }));
        EXPECT_EQ (render (tracker, { noteOff (7, 0, 64), noteOff (7, 1, 60) }),
                   (std::vector<SentMessage> { { 0, 0x80, 64, 0 }, { 1, 0x80, 60, 0 } }));
        EXPECT_TRUE (tracker.trackedNotes.isEmpty());
    }
    {
        // The key's first note is dropped and released; its later note of
        // the same id still sounds and ends.
        NoteOutputTracker tracker;
        trackWithId (tracker, 60, 9);
        trackWithId (tracker, 60, 9);
        EXPECT_EQ (render (tracker, { noteOn (9, 0, 60, 0.0f), noteOff (9, 5, 60), noteOn (9, 10, 60, 1.0f) }),
                   (std::vector<SentMessage> { { 10, 0x90, 60, 127 } }));
        EXPECT_EQ (render (tracker, { noteOff (9, 3, 60) }), (std::vector<SentMessage> { { 3, 0x80, 60, 0 } }));
        EXPECT_TRUE (tracker.trackedNotes.isEmpty());
    }
}

TEST (NoteOutputTrackerTest, WritesOnItsChannel)
{
    // The status is 0x90 plus channel - 1, so 3 gives 0x92 and 16 gives 0x9f. 0 and 17 lie outside
    // 1 to 16 and go out on channel one.
    const std::pair<int, int> cases[] = { { 1, 0x90 }, { 3, 0x92 }, { 16, 0x9f }, { 0, 0x90 }, { 17, 0x90 } };

    for (const auto& [channel, status] : cases)
    {
        NoteOutputTracker tracker;
        tracker.channel = channel;
        MidiFxNoteEventList events { noteOn (-1, 0, 60, 1.0f) };
        track (tracker, events);
        const auto sent = render (tracker, events);
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].status, status) << "channel " << channel;
    }
}

TEST (NoteOutputTrackerTest, ResetForgetsNotesAndIds)
{
    NoteOutputTracker tracker;
    MidiFxNoteEventList events { noteOn (-1, 0, 60, 1.0f), noteOn (-1, 0, 61, 1.0f) };
    track (tracker, events);
    render (tracker, events);

    // reset takes no buffer and so sends no note-offs: the two notes rendered above are forgotten
    // while sounding, and the release below finds nothing.
    tracker.reset();
    EXPECT_EQ (tracker.idCounter, 0);
    EXPECT_TRUE (tracker.trackedNotes.isEmpty());
    EXPECT_TRUE (render (tracker, { noteOff (-1, 0, 60) }).empty());
}
} // namespace
