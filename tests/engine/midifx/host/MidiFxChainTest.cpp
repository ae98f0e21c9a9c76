/*
 * Plays keys through whole effect chains on a MidiFxRig and checks the messages that come out. A
 * test sets parameters and an order text, runs blocks with no key held so that the settings are
 * taken, then presses keys. Several cases check that a started note is ended again, whether it
 * came from a key or was added by a unit, even if the chain changes while it sounds.
 */
#include <gtest/gtest.h>

#include "engine/midifx/MidiFxRig.h"

namespace
{
// The shift of 3 applies once for each 20 in the order: 60 + 3 + 3 = 66.
TEST (MidiFxChain, RepeatedKindRunsItsUnitTwice)
{
    MidiFxRig rig;
    rig.set ("fx_tp", 3.0f);
    rig.setOrder ("MIDIFX:20 20");
    rig.run();  // quiet block: the shift is taken
    rig.press (60, 5);
    EXPECT_EQ (MidiFxRig::noteOns (rig.run()), (std::vector<SentMessage> { { 5, 0x90, 66, 100 } }));
}

// The octave shift is set, but its unit is not in the order, so the key leaves as 60.
TEST (MidiFxChain, KindsWithoutUnitAreSkipped)
{
    MidiFxRig rig;
    rig.set ("fx_oct", 1.0f);
    rig.setOrder ("MIDIFX:90 100");
    rig.run();
    rig.press (60);
    EXPECT_EQ (MidiFxRig::noteOns (rig.run()), (std::vector<SentMessage> { { 0, 0x90, 60, 100 } }));
}

TEST (MidiFxChain, NoteOffEndsTheNoteThatWasStartedWhateverChangesMeanwhile)
{
    struct Case
    {
        const char* name;
        std::function<void (MidiFxRig&)> change;
    };

    const Case cases[] = {
        { "transpose changed", [] (MidiFxRig& r) { r.set ("fx_tp", 5.0f); } },
        { "octave switched off", [] (MidiFxRig& r) { r.set ("fx_oct_onoff", 0.0f); } },
        { "order emptied", [] (MidiFxRig& r) { r.setOrder ("MIDIFX:"); } },
        { "order reversed", [] (MidiFxRig& r) { r.setOrder ("MIDIFX:30 10 20"); } },
        { "bypass on", [] (MidiFxRig& r) { r.host.setBypass (true); } },
        { "bypass on and off", [] (MidiFxRig& r) { r.host.setBypass (true); r.run(); r.host.setBypass (false); } },
    };

    for (const auto& c : cases)
    {
        MidiFxRig rig;
        rig.set ("fx_tp", 2.0f);
        rig.set ("fx_oct", 1.0f);
        rig.set ("fx_harm_pshift1", 7.0f);
        // Key 60 goes to 62, then an octave up to 74, and the harmony adds 74 + 7 = 81. Key 64
        // gives 78 and 85 in the same way.
        rig.setOrder ("MIDIFX:20 10 30");
        for (int b = 0; b < 4; ++b)
            rig.run();

        rig.press (60);
        rig.press (64, 100);
        const auto ons = MidiFxRig::noteOns (rig.run());
        ASSERT_EQ (ons.size(), 4u) << c.name;  // two keys and their fifths
        EXPECT_EQ (ons[0].note, 81) << c.name << ": the fifth of 74 first";
        EXPECT_EQ (ons[1].note, 74) << c.name;

        c.change (rig);
        for (int b = 0; b < 3; ++b)
            rig.run();
        rig.press (67);  // a new key under the changed settings
        rig.run();
        // The chain may no longer map 60 and 64 as it did when they were pressed, so their
        // note-offs have to follow what was started, not the present settings.
        rig.release (60, 10);
        rig.release (64, 20);
        rig.release (67, 30);
        rig.run();
        rig.run();
        EXPECT_TRUE (rig.soundingNotes().empty()) << c.name << ": " << ::testing::PrintToString (rig.soundingNotes());
        EXPECT_TRUE (rig.tracker.trackedNotes.isEmpty()) << c.name;
    }
}

TEST (MidiFxChain, BypassReleasesOnceAndLetsNotesThrough)
{
    MidiFxRig rig;
    rig.set ("fx_tp", 4.0f);
    rig.setOrder ("MIDIFX:20");
    rig.run();
    rig.press (60);
    rig.run();

    rig.host.setBypass (true);
    const auto first = rig.run (128);
    // One note-off for each of the 128 notes, the last of them on the block's final sample, 127.
    EXPECT_EQ (MidiFxRig::noteOffs (first).size(), 128u);
    EXPECT_EQ (first.back(), (SentMessage { 127, 0x80, 127, 0 }));

    rig.press (62, 3);
    EXPECT_EQ (rig.run (128), (std::vector<SentMessage> { { 3, 0x90, 62, 100 } })) << "bypassed: unshifted, no second release";
}

TEST (MidiFxChain, OutputIsOnChannelOne)
{
    MidiFxRig rig;
    rig.set ("fx_harm_pshift1", 12.0f);
    rig.setOrder ("MIDIFX:30");
    for (int b = 0; b < 4; ++b)
        rig.run();
    rig.press (60, 7);
    rig.release (60, 40);
    // The low four bits of a status are the channel minus one, so 0x90 and 0x80 are channel one.
    for (const auto& m : rig.run())
        EXPECT_TRUE (m.status == 0x90 || m.status == 0x80) << m;
    EXPECT_TRUE (rig.soundingNotes().empty());
}

TEST (MidiFxChain, FlushEndsEveryAddedNote)
{
    MidiFxRig rig;
    rig.set ("fx_harm_pshift1", 12.0f);
    rig.setOrder ("MIDIFX:30");
    for (int b = 0; b < 4; ++b)
        rig.run();
    rig.press (60);
    rig.run();
    ASSERT_EQ (rig.host.getSoundingHarmonyNotes().size(), 1u);

    juce::MidiBuffer midi;
    rig.host.flushPendingNoteOffs (midi, 1, 64);
    // Only the added 60 + 12 = 72 is ended, at the last of the 64 samples; the key's own 60 is not
    // part of the flush.
    EXPECT_EQ (sentMessages (midi), (std::vector<SentMessage> { { 63, 0x80, 72, 0 } }));
    EXPECT_TRUE (rig.host.getSoundingHarmonyNotes().empty());
}
} // namespace
