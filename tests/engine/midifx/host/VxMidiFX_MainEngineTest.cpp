/*
 * Drives a VxMidiFX_MainEngine block by block and checks the MIDI it writes, its order text, tempo
 * and bypass. Within a block processChain comes first, then the tracker renders the events, then
 * processTimedUnits adds to the same buffer; processBlockNotes does all this in one call and must
 * give the same bytes. HostRig keeps its engine, tracker and events from block to block, so a test
 * clears the events itself when a note should not play again.
 */
#include <gtest/gtest.h>

#include "MidiTestHelpers.h"
#include "engine/midifx/MidiFxRig.h"
#include "engine/midifx/host/NoteOutputTracker.h"
#include "engine/midifx/host/VxMidiFX_MainEngine.h"
#include "engine/midifx/models/MidiFxModels.h"

#include <limits>

namespace
{
struct HostRig
{
    HostRig()
        : host (nullptr, models, orderValue, nullptr)
    {
        host.prepare ({ 48000.0, 64, 2 });
    }

    // One block of the processor's MIDI-effect road; returns what was written.
    std::vector<SentMessage> runBlock (int numSamples = 64)
    {
        juce::MidiBuffer midi;
        // 24000 samples per beat is 120 bpm at the 48 kHz prepared above: 48000 * 60 / 120.
        host.processChain (midi, tracker, events, heldNotes, 1, 24000.0, numSamples);
        tracker.renderEvents (midi, events, numSamples);
        MidiFxEchoReleaseList echoReleases;
        host.processTimedUnits (midi, events, echoReleases, heldNotes, 1, numSamples);
        return sentMessages (midi);
    }

    void setOrder (const juce::String& text)
    {
        orderValue = text;
        // A juce::Value tells its listeners asynchronously, so the host is called directly to have
        // the new order in before the next block.
        host.valueChanged (orderValue);
    }

    // Declared before host, which is built from both: members are initialised in the order of
    // their declaration.
    MidiFxModels models { juce::ValueTree ("scale") };
    juce::Value orderValue { juce::var ("MIDIFX:") };
    VxMidiFX_MainEngine host;
    NoteOutputTracker tracker;
    MidiFxNoteEventList events;
    MidiFxHeldKeyList heldNotes;
};

// The bypass release is 128 single note-offs in rising note order, not one controller message.
std::vector<SentMessage> allNotesOff (int position)
{
    std::vector<SentMessage> expected;
    for (int note = 0; note < 128; ++note)
        expected.push_back ({ position, 0x80, note, 0 });
    return expected;
}

// The event and its tracked note have to share one fresh id. The velocity 100 / 127 comes out as
// 100 again once it is scaled by 127.
void addPlayedNote (HostRig& rig, int key, int position)
{
    MidiFxNoteEvent e;
    e.isNoteOn = true;
    e.samplePosition = position;
    e.velocity = 100.0f / 127.0f;
    e.keyNote = e.outputNote = key;
    e.id = ++rig.tracker.idCounter;
    rig.tracker.trackedNotes.add (TrackedNote (key, key, e.velocity, false, e.id));
    rig.events.add (e);
}

TEST (VxMidiFX_MainEngineTest, EmptyChainPassesPlayedNotesThrough)
{
    HostRig rig;
    addPlayedNote (rig, 60, 5);
    EXPECT_EQ (rig.runBlock(), (std::vector<SentMessage> { { 5, 0x90, 60, 100 } }));
}

TEST (VxMidiFX_MainEngineTest, BypassSendsAllNotesOffOncePerRequest)
{
    HostRig rig;
    rig.host.setBypass (true);
    EXPECT_EQ (rig.runBlock (64), allNotesOff (63));

    // Later bypassed blocks let the played notes through unchanged.
    addPlayedNote (rig, 60, 3);
    EXPECT_EQ (rig.runBlock (64), (std::vector<SentMessage> { { 3, 0x90, 60, 100 } }));
    // runBlock does not clear the events, so without this the note would be offered to the next
    // block again.
    rig.events.clearQuick();

    EXPECT_TRUE (rig.runBlock (64).empty());

    // Leaving the bypass arms the release again.
    rig.host.setBypass (false);
    EXPECT_TRUE (rig.runBlock (64).empty());
    // Set without setBypass, yet the release still comes, because leaving the bypass armed it. The
    // last of 32 samples is 31.
    rig.host.bypassed = true;
    EXPECT_EQ (rig.runBlock (32), allNotesOff (31));
}

TEST (VxMidiFX_MainEngineTest, BypassReleaseLandsInsideTinyBlocks)
{
    // The release goes to numSamples - 1; for an empty block that would be -1, so it is held at 0.
    for (const int numSamples : { 1, 0 })
    {
        HostRig rig;
        rig.host.setBypass (true);
        juce::MidiBuffer midi;
        rig.host.processChain (midi, rig.tracker, rig.events, rig.heldNotes, 1, 24000.0, numSamples);
        EXPECT_EQ (sentMessages (midi), allNotesOff (0)) << numSamples << " samples";
    }
}

TEST (VxMidiFX_MainEngineTest, OrderTextGivesUnitKinds)
{
    struct Case
    {
        const char* text;
        std::vector<int> kinds;
    };

    // The first seven characters are dropped whatever they are, as XXXXXXX40 shows. Each piece
    // between blanks, tabs or line ends then gives number / 10 - 1, held in 0 to 8: 30 gives 2, 11
    // gives 0, and 100 gives 9, held at 8. Words and empty pieces end at 0, which is why a leading
    // space or a trailing line end adds a kind.
    const Case cases[] = {
        { "", {} },
        { "MIDIFX:", {} },
        { "MIDIFX:30 11 81", { 2, 0, 7 } },
        { "MIDIFX:20 20", { 1, 1 } },
        { "MIDIFX:90 100", { 8, 8 } },
        { "MIDIFX:5 -30 abc", { 0, 0, 0 } },
        { "MIDIFX: 20", { 0, 1 } },
        { "MIDIFX:70\t80\n", { 6, 7, 0 } },
        { "XXXXXXX40", { 3 } },
        { "MIDIFX:99999999999999999999", { 8 } },
    };

    for (const auto& c : cases)
    {
        const auto kinds = VxMidiFX_MainEngine::parseOrderText (c.text);
        EXPECT_EQ (std::vector<int> (kinds.begin(), kinds.end()), c.kinds) << '"' << c.text << '"';
    }
}

TEST (VxMidiFX_MainEngineTest, NewOrderIsTakenAtTheNextBlock)
{
    HostRig rig;
    rig.setOrder ("MIDIFX:30 80");
    EXPECT_TRUE (rig.host.getCurrentOrder().isEmpty()) << "the running order changes only on the audio side";
    EXPECT_TRUE (rig.host.isArpInChain());

    rig.runBlock();
    EXPECT_EQ (rig.host.getCurrentOrder(), juce::Array<int> ({ 2, 7 }));

    rig.setOrder ("");
    // isArpInChain answers from the new text at once, while the running order keeps 2 and 7 until
    // the next block.
    EXPECT_FALSE (rig.host.isArpInChain());
    rig.runBlock();
    EXPECT_TRUE (rig.host.getCurrentOrder().isEmpty());
}

TEST (VxMidiFX_MainEngineTest, IdleReleaseFindsNothingHeld)
{
    HostRig rig;
    rig.setOrder ("MIDIFX:70 80");
    rig.runBlock();
    EXPECT_FALSE (rig.host.isArpHoldingNotes());
    EXPECT_FALSE (rig.host.isNoteEchoWaiting());

    juce::MidiBuffer midi;
    // Both units are in the chain, but no key was played, so the flush has no note to end.
    rig.host.flushPendingNoteOffs (midi, 1, 64);
    EXPECT_TRUE (midi.isEmpty());
}

TEST (VxMidiFX_MainEngineTest, TempoGivesSamplesPerBeat)
{
    struct Case
    {
        double bpm;
        float tempo;
        float clamped;
        double samplesPerBeat;
    };

    // getTempo returns the 3 as it was set, while the clamped tempo of 10 gives the beat length:
    // 48000 * 60 / 10 = 288000. NaN already reads back as 10 from getTempo.
    const Case cases[] = {
        { 120.0, 120.0f, 120.0f, 24000.0 },
        { 3.0, 3.0f, 10.0f, 288000.0 },
        { 10.0, 10.0f, 10.0f, 288000.0 },
        { std::numeric_limits<double>::quiet_NaN(), 10.0f, 10.0f, 288000.0 },
    };

    HostRig rig; // prepared at 48 kHz
    for (const auto& c : cases)
    {
        rig.host.setTempo (c.bpm);
        EXPECT_FLOAT_EQ (rig.host.getTempo(), c.tempo) << c.bpm;
        EXPECT_FLOAT_EQ (rig.host.getClampedTempo(), c.clamped) << c.bpm;
        EXPECT_DOUBLE_EQ (rig.host.getSamplesPerBeat(), c.samplesPerBeat) << c.bpm;
    }
}

// The block's note road in one pass (the processor's) writes the same buffer,
// byte for byte, as the chain, the tracker and the timed units each adding
// their notes in turn: over dense blocks that hold events of their own at the
// positions the notes go to, through chains that add copies, echo repeats and
// arpeggiator notes with modulation messages written by the units themselves,
// and across a bypass.
TEST (VxMidiFX_MainEngineTest, BlockNotesInOnePassEqualTheThreePasses)
{
    struct Case
    {
        const char* order;
        std::vector<std::pair<const char*, float>> settings;
    };

    const Case cases[] = {
        { "MIDIFX:30", { { "fx_harm_pshift1", 7.0f }, { "fx_harm_pshift2", -5.0f } } },
        { "MIDIFX:10 30 40", { { "fx_oct", 1.0f }, { "fx_harm_pshift1", 12.0f }, { "fx_scale_root", 2.0f } } },
        { "MIDIFX:30 70", { { "fx_harm_pshift1", 4.0f }, { "fx_necho_onoff", 1.0f } } },
        { "MIDIFX:30 80 70", { { "fx_harm_pshift1", 3.0f }, { "fx_arpunit1_onoff", 1.0f }, { "fx_arpunit2_onoff", 1.0f },
                               { "fx_arpunit2_mode", 12.0f }, { "fx_necho_onoff", 1.0f } } },
    };

    for (const auto& c : cases)
    {
        // Each road needs its own rig, because sounding notes and unit state carry over from block
        // to block.
        MidiFxRig threePasses, onePass;
        for (auto* rig : { &threePasses, &onePass })
        {
            rig->setOrder (c.order);
            for (const auto& [id, value] : c.settings)
                rig->set (id, value);
            rig->globals.modSourceOverride1 = 1;
            rig->globals.modSourceOverride2 = 1;
        }

        juce::Random random (7);
        int added = 0;  // beyond the buffer's own events
        for (int block = 0; block < 30; ++block)
        {
            // Entered at 20, held at 21 and left at 22, so the release, a later bypassed block and
            // the return are all compared.
            const bool bypass = block == 20 || block == 21;
            std::vector<std::pair<int, int>> played;  // (key or -1 - key for a release, position)
            // The first block is empty: the harmonizer takes its voices while no key is held.
            for (int i = 0; i < (block == 0 ? 0 : 60); ++i)
            {
                const int key = 36 + random.nextInt (24);
                // A release is stored as -1 - key, so 36 becomes -37 and the sign alone tells the
                // two apart. About three in five are presses; positions rise from 0 to 59 * 512 /
                // 60 = 503.
                played.push_back ({ random.nextInt (5) < 3 ? key : -1 - key, i * 512 / 60 });
            }

            juce::MidiBuffer midi[2];
            int r = 0;
            for (auto* rig : { &threePasses, &onePass })
            {
                auto& buffer = midi[r++];
                rig->host.setBypass (bypass);
                for (const auto& [key, position] : played)
                    key >= 0 ? rig->press (key, position) : rig->release (-1 - key, position);
                rig->numberEvents();

                // These are in the buffer before the notes arrive, one of them at 0 where the
                // first played event also falls. The count below takes these four off again.
                for (const int position : { 0, 10, 255, 511 })
                    buffer.addEvent (juce::MidiMessage::controllerEvent (1, 7, position & 0x7f), position);

                MidiFxEchoReleaseList echoReleases;
                if (rig == &threePasses)
                {
                    rig->host.processChain (buffer, rig->tracker, rig->events, rig->heldKeys, 1, rig->host.getSamplesPerBeat(), 512);
                    rig->tracker.renderEvents (buffer, rig->events, 512);
                    rig->host.processTimedUnits (buffer, rig->events, echoReleases, rig->heldKeys, 1, 512);
                }
                else
                {
                    rig->host.processBlockNotes (buffer, rig->tracker, rig->events, echoReleases, rig->heldKeys, 1,
                                                 rig->host.getSamplesPerBeat(), 512);
                }
                rig->events.clearQuick();
            }

            added += midi[0].getNumEvents() - 4;
            // The flattened messages are compared first because they print readably; the raw bytes
            // also cover what the flattening leaves out.
            ASSERT_EQ (sentMessages (midi[1]), sentMessages (midi[0])) << c.order << ", block " << block;
            ASSERT_TRUE (std::equal (midi[0].data.begin(), midi[0].data.end(), midi[1].data.begin(), midi[1].data.end()))
                << c.order << ", block " << block;
        }
        // Makes sure the comparisons above were not passed by buffers to which hardly anything was
        // added.
        EXPECT_GT (added, 300) << c.order;
    }
}
} // namespace
