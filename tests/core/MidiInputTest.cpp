/*
 * Checks how the processor's MIDI input stage turns a block's MIDI into note events, held keys,
 * queued controller values and passed-on messages. The first tests run whole blocks through
 * processBlock and then read the stage's state. The last two drive the stage directly with dense
 * random blocks and compare it with slow, simple models. There the order is beginBlock,
 * handleMidiInput, then numberNoteEvents: events are read first and get their final ids
 * afterwards. Held keys and ids carry over between blocks, so a mistake in one block can show in a
 * later one.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <set>
#include <string>
#include <vector>

namespace
{
struct MidiInput : public ::testing::Test
{
    void SetUp() override
    {
        p = std::make_unique<TorvinAudioProcessor>();
        // Called by hand, since the fixture runs no message loop to fire the timer.
        p->timerCallback (TorvinAudioProcessor::timerReady);
        p->prepareToPlay (48000.0, 64);
        setParameter ("midioutonoff", 1.0f); // hand the block MIDI back so the pass-through is visible
        // An empty block after the parameter change, so that the tests' first real block does not
        // have to take it up.
        run ({});
    }

    void setParameter (const char* id, float value)
    {
        p->setParameterValue (p->parameterTable.indexOf (id), value);
    }

    // Runs one block and returns what the processor handed back.
    juce::MidiBuffer run (juce::MidiBuffer midi, int blockSize = 64)
    {
        // The block's MIDI goes in and comes back in the same buffer; taking it by value keeps the
        // caller's copy unchanged.
        juce::AudioBuffer<float> buffer (2, blockSize);
        p->processBlock (buffer, midi);
        return midi;
    }

    // Picks the messages for which the given MidiMessage test holds, in buffer order, so that
    // doubled messages can be counted as well as missing ones.
    static std::vector<juce::MidiMessage> passedOn (const juce::MidiBuffer& out, bool (juce::MidiMessage::*kind)() const noexcept)
    {
        std::vector<juce::MidiMessage> found;
        for (const auto m : out)
            if ((m.getMessage().*kind)())
                found.push_back (m.getMessage());
        return found;
    }

    MidiInputStage& input() { return p->getMidiInput(); }

    std::unique_ptr<TorvinAudioProcessor> p;
};
} // namespace

TEST_F (MidiInput, RetriggeredKeyEndsTheOldNoteJustBeforeTheNewOne)
{
    struct Case { int first, second, offAt, onAt; };
    // With 10 and 20, the old note ends at 19 and the new one starts at 21. Both ends are clamped
    // to the block: at sample 0 the note-off stays at 0 and the note-on moves to 1, and at 63, the
    // last of 64 samples, the note-on stays at 63.
    const Case cases[] = { { 10, 20, 19, 21 }, { 0, 0, 0, 1 }, { 5, 63, 62, 63 } };

    for (const auto& c : cases)
    {
        // Replaces the processor, so that the key left held by one case does not retrigger in the
        // next.
        SetUp();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), c.first);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), c.second);
        run (midi);

        const auto& events = input().getNoteEvents();
        ASSERT_EQ (events.size(), 3) << c.first << "/" << c.second;
        EXPECT_TRUE (events[0].isNoteOn);
        EXPECT_EQ (events[0].samplePosition, c.first);
        EXPECT_FALSE (events[1].isNoteOn);
        EXPECT_EQ (events[1].samplePosition, c.offAt);
        EXPECT_EQ (events[1].id, events[0].id) << "the note-off reaches the first note";
        EXPECT_TRUE (events[2].isNoteOn);
        EXPECT_EQ (events[2].samplePosition, c.onAt);
        EXPECT_NEAR (events[2].velocity, 90.0f / 127.0f, 1e-6f);

        // The retriggered key is held once, under the new note's id. A second entry would later
        // end a note that is already over.
        ASSERT_EQ (input().getHeldNotes().size(), 1);
        EXPECT_EQ (input().getHeldNotes()[0].second, 60);
        EXPECT_EQ (input().getHeldNotes()[0].first, events[2].id);
    }
}

TEST_F (MidiInput, VelocityZeroIsANoteOffAndReleasesTheKey)
{
    juce::MidiBuffer on;
    on.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 3);
    run (on);
    // Copied now, because the next block replaces the list of note events.
    const int id = input().getNoteEvents()[0].id;

    juce::MidiBuffer off;
    // MIDI defines a note-on with velocity 0 as a note-off, so it has to end the note started
    // above and carry its id.
    off.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0), 7);
    run (off);
    ASSERT_EQ (input().getNoteEvents().size(), 1);
    EXPECT_FALSE (input().getNoteEvents()[0].isNoteOn);
    EXPECT_EQ (input().getNoteEvents()[0].id, id);
    EXPECT_TRUE (input().getHeldNotes().isEmpty());
}

TEST_F (MidiInput, PassThroughRules)
{
    juce::MidiBuffer midi;
    // The low seven bits come first: 0x40 * 128 + 0x00 = 8192, the wheel's centre.
    midi.addEvent (juce::MidiMessage (0xe0, 0x00, 0x40), 1);            // pitch bend 8192
    midi.addEvent (juce::MidiMessage::programChange (1, 5), 2);         // dropped
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 3); // sustain, passed twice
    midi.addEvent (juce::MidiMessage::channelPressureChange (1, 50), 4);
    const auto out = run (midi);

    const auto bends = passedOn (out, &juce::MidiMessage::isPitchWheel);
    ASSERT_EQ (bends.size(), 1u);
    EXPECT_EQ (bends[0].getPitchWheelValue(), 8192);
    EXPECT_EQ (input().pitchWheelDisplayValue.load(), 8192);
    EXPECT_TRUE (input().pitchWheelDisplayPending.load());
    EXPECT_TRUE (passedOn (out, &juce::MidiMessage::isProgramChange).empty());
    // The sustain message is the one controller sent, so a count of 2 means it was passed on
    // twice.
    EXPECT_EQ (passedOn (out, &juce::MidiMessage::isController).size(), 2u);
    EXPECT_EQ (passedOn (out, &juce::MidiMessage::isChannelPressure).size(), 1u);

    // With the pressure source taken over, pressure and aftertouch stay behind.
    setParameter ("settings_modsrc1", 1.0f);
    juce::MidiBuffer pressure;
    pressure.addEvent (juce::MidiMessage::channelPressureChange (1, 50), 0);
    pressure.addEvent (juce::MidiMessage::aftertouchChange (1, 60, 40), 1);
    const auto none = run (pressure);
    EXPECT_TRUE (passedOn (none, &juce::MidiMessage::isChannelPressure).empty());
    EXPECT_TRUE (passedOn (none, &juce::MidiMessage::isAftertouch).empty());
}

// Channel messages shorter than their status needs are dropped, whatever bytes
// would follow them; the whole messages after them are read as ever.
TEST_F (MidiInput, MessagesCutShortAreDropped)
{
    // Each lacks its last data byte: the note-on its velocity, the bend its high byte, the sustain
    // its value and the program change its number.
    const juce::uint8 note[] = { 0x90, 60 }, bend[] = { 0xe0, 0x10 }, sustain[] = { 0xb0, 64 }, program[] = { 0xc0 };
    juce::MidiBuffer midi;
    // The raw form of addEvent stores the bytes as given, so the stage really meets a message of
    // two bytes.
    midi.addEvent (note, 2, 0);
    midi.addEvent (bend, 2, 1);
    midi.addEvent (sustain, 2, 2);
    midi.addEvent (program, 1, 3);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 80), 4);
    const auto out = run (midi);

    EXPECT_TRUE (passedOn (out, &juce::MidiMessage::isPitchWheel).empty());
    EXPECT_TRUE (passedOn (out, &juce::MidiMessage::isController).empty());
    // A cut bend must not move the displayed wheel either, since its value would include a byte
    // from outside the message.
    EXPECT_FALSE (input().pitchWheelDisplayPending.load());

    const auto& events = input().getNoteEvents();
    // One event and one held key: the cut note-on for key 60 left no trace in either list.
    ASSERT_EQ (events.size(), 1);
    EXPECT_TRUE (events[0].isNoteOn);
    EXPECT_EQ (events[0].samplePosition, 4);
    ASSERT_EQ (input().getHeldNotes().size(), 1);
    EXPECT_EQ (input().getHeldNotes()[0].second, 62);
}

TEST_F (MidiInput, ControllersAreQueuedThroughTheMap)
{
    // Controller 7 now points at the master volume, so its values are queued with that parameter's
    // row.
    p->setMidiCcEntry (7, "synth_mastervol");
    juce::MidiBuffer volume;
    volume.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 0);
    const auto out = run (volume);

    ASSERT_EQ (input().getControllerQueue().getNumReady(), 1);
    // Queue values are normalised: 127 / 127 = 1.
    EXPECT_FLOAT_EQ (input().getControllerQueue().peek (0).value, 1.0f);
    EXPECT_EQ (input().getControllerQueue().peek (0).row, p->parameterTable.indexOf ("synth_mastervol"));
    EXPECT_EQ (passedOn (out, &juce::MidiMessage::isController).size(), 1u);

    // The block just queues the value; this timer callback applies it to the parameter and empties
    // the queue. A normalised 1 becomes the end of the parameter's range.
    p->timerCallback (TorvinAudioProcessor::timerControllerQueue);
    const int row = p->parameterTable.indexOf ("synth_mastervol");
    EXPECT_FLOAT_EQ (p->getParameterValue (row), p->parameterTable.getRangeEnd (row));
    EXPECT_EQ (input().getControllerQueue().getNumReady(), 0);

    // Mod wheel taken over by the arpeggiator: queued, not passed on, wheel not moved.
    setParameter ("settings_modsrc2", 1.0f);
    // Cleared first, so that a flag set afterwards could only come from the block below.
    input().modWheelDisplayPending.store (false);
    juce::MidiBuffer wheel;
    wheel.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 0);
    const auto kept = run (wheel);
    ASSERT_EQ (input().getControllerQueue().getNumReady(), 1);
    // 64 / 127 is about 0.50394. The row of -1 says that the entry belongs to no row of the
    // parameter table.
    EXPECT_NEAR (input().getControllerQueue().peek (0).value, 0.50394f, 1e-5f);
    EXPECT_EQ (input().getControllerQueue().peek (0).row, -1);
    EXPECT_TRUE (passedOn (kept, &juce::MidiMessage::isController).empty());
    EXPECT_FALSE (input().modWheelDisplayPending.load());
}

TEST_F (MidiInput, ReadingTheInputNeverAllocates)
{
    p->setMidiCcEntry (7, "synth_mastervol");
    // Later rounds start from the state the earlier ones left, so allocations that appear only
    // after the first block are caught too.
    for (int round = 0; round < 3; ++round)
    {
        input().pushModWheel (20.0f + (float) round);
        input().pushPitchWheel (9000.0f);

        // The host's buffer has room for what is written back, as the wrappers' have.
        juce::MidiBuffer midi;
        midi.ensureSize (2048);
        for (int k = 0; k < 16; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k, (juce::uint8) 100), k);
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 90), 20); // a retriggered key
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 21);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 22);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 23);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 24);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, 50), 25);
        for (int k = 0; k < 16; ++k)
            midi.addEvent (juce::MidiMessage::noteOff (1, 48 + k), 40 + k);

        juce::AudioBuffer<float> buffer (2, 64);
        // Counting covers processBlock alone; the MIDI and audio buffers are allocated before it
        // starts.
        AllocationCounter::start();
        p->processBlock (buffer, midi);
        const int allocations = AllocationCounter::stop();
        EXPECT_EQ (allocations, 0) << "round " << round;

        // Applies the queued controllers, so that the queue does not fill up from round to round.
        p->timerCallback (TorvinAudioProcessor::timerControllerQueue);
    }
}

// Numbering of dense blocks against the plain definition: each note-off ends
// the oldest tracked note of its key that no earlier note-off of the block
// already ended (by id), and takes that note's id and output note.
namespace
{
// A copy of what numbering reads and changes. Holding values rather than references lets the state
// before numbering outlive the call that alters it.
struct NumberingState
{
    std::vector<MidiFxNoteEvent> events;
    std::vector<TrackedNote> tracked;
    std::vector<MidiFxIdKeyPair> held;
    int idCounter = 0;
};

// The model that numberNoteEvents is compared with. It takes the state from before numbering and
// returns the state expected after it, searching the tracked notes from the front for every
// note-off.
NumberingState numberedByDefinition (NumberingState s)
{
    // Pairs of key and id. Ids repeat after a wrap, so one note-off ends all tracked notes that
    // share both.
    std::set<std::pair<int, int>> ended;
    for (auto& event : s.events)
    {
        // Events without a key keep the id and output note they came with.
        if (event.keyNote < 0)
            continue;

        if (event.isNoteOn)
        {
            // Ids run from 0 to 16382: after 16381 comes 16382, and after that 0.
            s.idCounter = s.idCounter + 1 >= 16383 ? 0 : s.idCounter + 1;
            event.id = s.idCounter;
            s.tracked.emplace_back (event.keyNote, event.keyNote, event.velocity, event.flag, s.idCounter);
            continue;
        }

        // Notes are appended as they start, so the first match is the oldest. With key 60 tracked
        // under ids 5 and 9, the first note-off takes 5 and the second 9. A third finds nothing
        // and keeps its own id.
        for (const auto& note : s.tracked)
            if (note.note == event.keyNote && ended.count ({ note.note, note.noteId }) == 0)
            {
                event.id = note.noteId;
                event.outputNote = note.mappedNote;
                break;
            }
        // Done even when no tracked note matched, with the id the event came in with. A later note
        // of this key under that id then counts as ended for the rest of the block.
        ended.insert ({ event.keyNote, event.id });
    }

    // Later note-ons overwrite earlier ones, so a held key ends up with the id of its last note-on
    // in the block. Keys without a note-on keep their old id.
    for (const auto& event : s.events)
        if (event.isNoteOn)
            for (auto& h : s.held)
                if (h.second == event.keyNote)
                    h.first = event.id;
    return s;
}

// Copies the stage's lists and counter. Call it before numberNoteEvents for the model's input and
// again afterwards for the result.
NumberingState stateOf (MidiInputStage& input)
{
    NumberingState s;
    for (const auto& e : input.getNoteEvents())
        s.events.push_back (e);
    for (const auto& t : input.getNoteOutputTracker().trackedNotes)
        s.tracked.push_back (t);
    for (const auto& h : input.getHeldNotes())
        s.held.push_back (h);
    s.idCounter = input.getNoteOutputTracker().idCounter;
    return s;
}

// Stops at the first differing event or tracked note, since one wrong id usually shifts those
// after it. The ASSERT macros return from this function only, so the caller has to check for a
// fatal failure itself.
void expectSameNumbering (const NumberingState& expected, const NumberingState& actual, const std::string& label)
{
    ASSERT_EQ (actual.events.size(), expected.events.size()) << label;
    for (size_t i = 0; i < expected.events.size(); ++i)
    {
        const auto& a = actual.events[i];
        const auto& e = expected.events[i];
        ASSERT_TRUE (a.isNoteOn == e.isNoteOn && a.id == e.id && a.outputNote == e.outputNote
                     && a.keyNote == e.keyNote && a.samplePosition == e.samplePosition)
            << label << ", event " << i << " of " << expected.events.size() << ": id " << a.id << " instead of " << e.id
            << ", output note " << a.outputNote << " instead of " << e.outputNote;
    }

    ASSERT_EQ (actual.tracked.size(), expected.tracked.size()) << label;
    for (size_t i = 0; i < expected.tracked.size(); ++i)
        ASSERT_TRUE (actual.tracked[i].note == expected.tracked[i].note && actual.tracked[i].noteId == expected.tracked[i].noteId
                     && actual.tracked[i].mappedNote == expected.tracked[i].mappedNote)
            << label << ", tracked note " << i;

    EXPECT_EQ (actual.held, expected.held) << label;
    EXPECT_EQ (actual.idCounter, expected.idCounter) << label;
}

struct DenseCase
{
    const char* name;
    int keys;              // struck among keys 60 .. 60 + keys - 1
    int eventsPerBlock;
    int percentOn;         // the rest are note-offs, many without a note-on
    int startCounter;      // where the ids stand before the first block
    int staleNotes;        // tracked notes with low, repeated ids from earlier blocks
};
} // namespace

TEST (MidiInputNumbering, DenseBlocksNumberAsTheDefinitionSays)
{
    // In the wrapping case the counter starts at 16360: 22 note-ons take 16361 to 16382, and the
    // next ones take 0, 1, 2 and so on. Those meet the stale notes, whose ids lie between 0 and
    // 23.
    const DenseCase cases[] = {
        { "few keys struck again and again", 3, 600, 60, 0, 0 },
        { "two octaves", 24, 2000, 60, 0, 0 },
        { "every key, mostly releases", 128, 3000, 35, 0, 0 },
        { "ids wrapping over earlier notes' ids", 6, 800, 55, 16360, 40 },
        { "more notes than are linked", 12, 1500, 50, 100, 17000 },
    };

    for (const auto& c : cases)
    {
        TorvinAudioProcessor p;
        auto& input = p.getMidiInput();
        auto& tracker = input.getNoteOutputTracker();
        tracker.idCounter = c.startCounter;
        // A fixed seed per case, so that a failing block comes out the same on every run.
        juce::Random random (4711 + c.keys);

        for (int n = 0; n < c.staleNotes; ++n)
            tracker.trackedNotes.add (TrackedNote (60 + random.nextInt (c.keys), 60, 0.5f, false, random.nextInt (24)));
        // Held keys whose ids the block hands out again.
        for (int k = 0; k < c.keys; k += 2)
            input.getHeldNotes().add ({ random.nextInt (24), 60 + k });

        for (int block = 0; block < 4; ++block)
        {
            const auto label = std::string (c.name) + ", block " + std::to_string (block);
            juce::MidiBuffer midi;
            for (int i = 0; i < c.eventsPerBlock; ++i)
            {
                const int key = 60 + random.nextInt (c.keys);
                // With more events than the 512 positions, many share a sample. MidiBuffer sorts
                // by position and keeps the order of adding among equals, so that order decides
                // which note a note-off ends.
                const int position = random.nextInt (512);
                if (random.nextInt (100) < c.percentOn)
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) (1 + random.nextInt (127))), position);
                else
                    midi.addEvent (juce::MidiMessage::noteOff (1, key), position);
            }

            input.beginBlock();
            juce::MidiBuffer blockMidi;
            input.handleMidiInput (midi, blockMidi, 512);

            // The expectation has to be worked out before numberNoteEvents, which changes the very
            // lists it is based on.
            const auto expected = numberedByDefinition (stateOf (input));
            input.numberNoteEvents();
            expectSameNumbering (expected, stateOf (input), label);
            // A fatal failure in the helper does not end this test, and later blocks would build
            // on the wrong state.
            if (::testing::Test::HasFatalFailure())
                return;

            // The notes left sounding carry over to the next block.
            tracker.renderEvents (blockMidi, input.getNoteEvents(), 512);
        }
    }
}

// The held keys and the note events the input reads from dense blocks, against
// a plain list of held keys: a note-off lets its key go, a note-on ends its
// key's entry and holds the key anew at the end. Blocks of many more note-ons
// than the held list has room for, key bytes past 127, and held lists that
// hold a key twice from elsewhere.
TEST (MidiInputHeldKeys, DenseBlocksHoldKeysAsAPlainList)
{
    struct Case
    {
        const char* name;
        int keys, firstKey, eventsPerBlock, percentOn;
        bool heldTwice;
    };
    // Keys 120 to 135 in the third case give data bytes with the top bit set. They must be kept as
    // they are, not folded back into 0 to 127.
    const Case cases[] = {
        { "few keys struck again and again", 4, 60, 3000, 70, false },
        { "every key", 128, 0, 2500, 55, false },
        { "key bytes past 127", 16, 120, 1200, 60, false },
        { "a key held twice before the block", 8, 60, 900, 60, true },
    };

    for (const auto& c : cases)
    {
        TorvinAudioProcessor p;
        auto& input = p.getMidiInput();
        juce::Random random (977 + c.keys);
        // The model's own held list. It lives across the blocks, as the stage's does.
        std::vector<MidiFxIdKeyPair> held;
        // Key 61 is held under ids 3 and 5. Striking it again must end both, with two note-offs,
        // and leave a single entry.
        if (c.heldTwice)
            for (const auto& h : std::vector<MidiFxIdKeyPair> { { 3, 61 }, { 4, 62 }, { 5, 61 } })
            {
                input.getHeldNotes().add (h);
                held.push_back (h);
            }

        for (int block = 0; block < 4; ++block)
        {
            const auto label = std::string (c.name) + ", block " + std::to_string (block);
            constexpr int n = 512;
            juce::MidiBuffer midi;
            std::vector<MidiFxNoteEvent> expected;

            for (int i = 0; i < c.eventsPerBlock; ++i)
            {
                const int key = c.firstKey + random.nextInt (c.keys);
                const int position = random.nextInt (n);
                const bool on = random.nextInt (100) < c.percentOn;
                const int velocity = on ? 1 + random.nextInt (127) : 0;
                // About half of the releases are sent as 0x80 and half as 0x90 with velocity 0,
                // and both must be read as note-offs.
                const juce::uint8 bytes[3] = { (juce::uint8) (random.nextBool() ? 0x90 : (on ? 0x90 : 0x80)), (juce::uint8) key,
                                               (juce::uint8) velocity };
                // Added as raw bytes, because MidiMessage::noteOn accepts just notes below 128.
                midi.addEvent (bytes, 3, position);
            }

            // The plain list, in the buffer's order.
            for (const auto metadata : midi)
            {
                const int key = metadata.data[1], pos = metadata.samplePosition;
                const bool on = (metadata.data[0] & 0xf0) == 0x90 && metadata.data[2] != 0;
                // The id stays -1 when the key is not held, and a note-on without an old note to
                // end keeps its own position.
                int lastId = -1, q = pos;
                for (auto it = held.begin(); it != held.end();)
                {
                    if (it->second != key)
                    {
                        ++it;
                        continue;
                    }
                    // If a released key is held twice, the last entry wins: 61 under ids 3 and 5
                    // gives one note-off with id 5.
                    lastId = it->first;
                    if (on)
                    {
                        // Old notes end one sample early and the new one starts one sample late,
                        // within the block. At position 511 that means 510 and 511.
                        expected.push_back ({ false, it->first, juce::jmax (pos - 1, 0), false, 0.0f, key, key });
                        q = juce::jmin (pos + 1, n - 1);
                    }
                    it = held.erase (it);
                }

                if (on)
                {
                    // The 0 is a placeholder until numbering. If the key is struck again in this
                    // block, the note-off for this entry therefore carries id 0, while the note-on
                    // event itself waits with -1.
                    held.push_back ({ 0, key });
                    expected.push_back ({ true, -1, q, false, (float) metadata.data[2] / 127.0f, key, key });
                }
                else
                {
                    expected.push_back ({ false, lastId, juce::jmax (pos, 0), false, 0.0f, key, key });
                }
            }

            input.beginBlock();
            juce::MidiBuffer blockMidi;
            input.handleMidiInput (midi, blockMidi, n);

            // Compared before numbering, while note-ons still carry -1 and the note-offs the ids
            // from the held list.
            const auto& events = input.getNoteEvents();
            ASSERT_EQ (events.size(), (int) expected.size()) << label;
            for (int i = 0; i < events.size(); ++i)
            {
                const auto& a = events.getReference (i);
                const auto& e = expected[(size_t) i];
                ASSERT_TRUE (a.isNoteOn == e.isNoteOn && a.id == e.id && a.samplePosition == e.samplePosition
                             && a.keyNote == e.keyNote && a.velocity == e.velocity)
                    << label << ", event " << i;
            }

            // The order counts too: a struck key moves to the end of the list.
            std::vector<MidiFxIdKeyPair> actual (input.getHeldNotes().begin(), input.getHeldNotes().end());
            ASSERT_EQ (actual, held) << label;

            // Numbered, the held keys take the ids of their note-ons into the next block.
            input.numberNoteEvents();
            // Keys and order were just found equal, so this takes over nothing but the new ids,
            // which the plain list cannot work out itself.
            held.assign (input.getHeldNotes().begin(), input.getHeldNotes().end());
        }
    }
}
