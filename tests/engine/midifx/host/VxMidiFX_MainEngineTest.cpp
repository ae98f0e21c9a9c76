#include <gtest/gtest.h>

#include "MidiTestHelpers.h"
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
        host.processChain (midi, tracker, events, heldNotes, 1, 24000.0, numSamples);
        tracker.renderEvents (midi, events, numSamples);
        MidiFxEchoReleaseList echoReleases;
        host.processTimedUnits (midi, events, echoReleases, heldNotes, 1, numSamples);
        return sentMessages (midi);
    }

    void setOrder (const juce::String& text)
    {
        orderValue = text;
        host.valueChanged (orderValue);
    }

    MidiFxModels models { juce::ValueTree ("scale") };
    juce::Value orderValue { juce::var ("MIDIFX:") };
    VxMidiFX_MainEngine host;
    NoteOutputTracker tracker;
    MidiFxNoteEventList events;
    MidiFxHeldKeyList heldNotes;
};

std::vector<SentMessage> allNotesOff (int position)
{
    std::vector<SentMessage> expected;
    for (int note = 0; note < 128; ++note)
        expected.push_back ({ position, 0x80, note, 0 });
    return expected;
}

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
    rig.events.clearQuick();

    EXPECT_TRUE (rig.runBlock (64).empty());

    // Leaving the bypass arms the release again.
    rig.host.setBypass (false);
    EXPECT_TRUE (rig.runBlock (64).empty());
    rig.host.bypassed = true;
    EXPECT_EQ (rig.runBlock (32), allNotesOff (31));
}

TEST (VxMidiFX_MainEngineTest, BypassReleaseLandsInsideTinyBlocks)
{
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
} // namespace
