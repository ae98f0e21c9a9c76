/*
 * Plays keys through a chain that holds only the note echo and compares the start and end of each
 * repeat with exact sample positions. The helper play() presses one key, queues its release in the
 * right block and gathers the output as a timeline. One test asks the engine for its delay
 * directly, and the last ones cover long runs of notes and switching off.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/midifx/MidiFxRig.h"

namespace
{
struct Timeline
{
    std::vector<std::pair<int, int>> ons, offs;  // (position, note)
};

// A key held from sample 0 for `held` samples, then `total` samples of blocks.
Timeline play (MidiFxRig& rig, int held, int total, int blockSize = 512)
{
    Timeline t;
    rig.press (60, 0);
    for (int start = 0; start < total; start += blockSize)
    {
        // The release must be queued before its block runs, at a position within that block: held
        // for 1000 samples, it goes into the block at 512, at position 488.
        if (held >= start && held < start + blockSize)
            rig.release (60, held - start);
        // Anything that is not a note-on is filed as a note-off, so this suits only chains that
        // send no other messages.
        for (const auto& m : rig.run (blockSize))
            (m.status == 0x90 ? t.ons : t.offs).push_back ({ start + m.position, m.note });
    }
    return t;
}

using Pairs = std::vector<std::pair<int, int>>;

// The key lasts 1000 samples and each repeat one less: the first starts at 6000 and ends at 6999.
// The rig's fx_necho_repeat value of 3 gives four repeats.
TEST (VxMidiFX_NoteEchoEngine, DefaultsRepeatFourTimesAtASixteenthEachAsLongAsTheNote)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:70");
    const auto t = play (rig, 1000, 30000);
    EXPECT_EQ (t.ons, (Pairs { { 0, 60 }, { 6000, 60 }, { 12000, 60 }, { 18000, 60 }, { 24000, 60 } }));
    EXPECT_EQ (t.offs, (Pairs { { 1000, 60 }, { 6999, 60 }, { 12999, 60 }, { 18999, 60 }, { 24999, 60 } }));
    EXPECT_TRUE (rig.soundingNotes().empty());
    EXPECT_FALSE (rig.host.isNoteEchoWaiting());
}

// With the second step off nothing sounds at 12000, and the third repeat is 84 rather than 96
// because the silent step does not use up a pitch step.
TEST (VxMidiFX_NoteEchoEngine, PitchStepsMoveOnlyWithPlayedRepeats)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:70");
    rig.set ("fx_necho_pitch", 12.0f);
    rig.set ("fx_necho_steponoff2", 0.0f);
    const auto t = play (rig, 1000, 30000);
    EXPECT_EQ (t.ons, (Pairs { { 0, 60 }, { 6000, 72 }, { 18000, 84 }, { 24000, 96 } }));
    EXPECT_EQ (t.offs.size(), t.ons.size());
    EXPECT_TRUE (rig.soundingNotes().empty());
}

TEST (VxMidiFX_NoteEchoEngine, DelayInSamples)
{
    // Synced delays scale with the beat: setting 0 is a quarter of it (24000 gives 6000) and
    // setting 3 the full beat. A full offset makes the delay a third longer, 7999 for 6000. A beat
    // of 1000 would give 250 and is raised to 1024.
    struct Case
    {
        bool sync;
        float syncTime, freeTime, offset;
        double samplesPerBeat;
        int expected;
    };

    const Case cases[] = {
        { true, 0.0f, 0.0f, 0.0f, 24000.0, 6000 },
        { true, 3.0f, 0.0f, 0.0f, 24000.0, 24000 },
        { true, 0.0f, 0.0f, 1.0f, 24000.0, 7999 },
        { true, 0.0f, 0.0f, 0.0f, 1000.0, 1024 },   // never below 1024
        { false, 0.0f, 0.0f, 1.0f, 24000.0, 1440 },
        { false, 0.0f, 1.0f, 0.0f, 24000.0, 48004 },  // the curve reaches 0.99896 at 1
    };

    for (const auto& c : cases)
    {
        MidiFxRig rig;
        rig.set ("fx_necho_delay_sync", c.sync ? 1.0f : 0.0f);
        rig.set ("fx_necho_delay_stime", c.syncTime);
        rig.set ("fx_necho_delay_ftime", c.freeTime);
        rig.set ("fx_necho_offset", c.offset);
        EXPECT_NEAR (rig.host.noteEchoEngine.delaySamples (c.samplesPerBeat), c.expected, 1)
            << c.sync << " " << c.syncTime << " " << c.freeTime << " " << c.offset;
    }
}

// The shifted repeat moves from 6000 to 7999, yet the next one stays at 12000, so a shift is not
// carried on to later repeats.
TEST (VxMidiFX_NoteEchoEngine, StepShiftMovesOnlyItsRepeat)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:70");
    rig.set ("fx_necho_stepshift1", 1.0f);
    const auto t = play (rig, 500, 14000);
    ASSERT_GE (t.ons.size(), 3u);
    EXPECT_NEAR (t.ons[1].first, 7999, 1);
    EXPECT_EQ (t.ons[2].first, 12000);
}

// At 6000 the first repeat has to start without a known length, as the key is released only at
// 8000. Its end then follows from the key's length: 6000 + 8000 - 1 = 13999.
TEST (VxMidiFX_NoteEchoEngine, RepeatsOfAHeldNoteWaitForItsRelease)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:70");
    rig.set ("fx_necho_pitch", 12.0f);  // distinct pitches: repeats do not take each other over
    const auto t = play (rig, 8000, 36000);
    // The first repeat starts while the key is still down; each lasts 8000.
    EXPECT_EQ (t.ons, (Pairs { { 0, 60 }, { 6000, 72 }, { 12000, 84 }, { 18000, 96 }, { 24000, 108 } }));
    EXPECT_EQ (t.offs, (Pairs { { 8000, 60 }, { 13999, 72 }, { 19999, 84 }, { 25999, 96 }, { 31999, 108 } }));
    EXPECT_TRUE (rig.soundingNotes().empty());
}

TEST (VxMidiFX_NoteEchoEngine, RepeatsKeepTheirNotesLengthsAsNoteIdsRunOn)
{
    // Note ids count up with every note: hundreds of overlapping pairs take
    // the id table through several of its chunks.
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:70");
    // One rig serves all rounds so that the note ids keep rising. A round lasts 59 blocks, or
    // 30208 samples, which lets the last repeats, starting near 24050, end before the next round
    // begins.
    for (int n = 0; n < 200; ++n)
    {
        // The lengths change with n and always differ by 200 samples, so a repeat that picked up
        // the other key's length would fail.
        const int heldLow = 300 + n, heldHigh = 100 + n;  // the high key starts at 50 and ends first
        std::map<int, std::vector<int>> ons, offs;
        rig.press (60, 0);
        rig.press (64, 50);
        for (int start = 0; start < 30208; start += 512)
        {
            if (50 + heldHigh >= start && 50 + heldHigh < start + 512)
                rig.release (64, 50 + heldHigh - start);
            if (heldLow >= start && heldLow < start + 512)
                rig.release (60, heldLow - start);
            for (const auto& m : rig.run (512))
                (m.status == 0x90 ? ons : offs)[m.note].push_back (start + m.position);
        }

        for (const auto& [key, held] : { std::pair { 60, heldLow }, std::pair { 64, heldHigh } })
        {
            ASSERT_EQ (ons[key].size(), 5u) << n;
            ASSERT_EQ (offs[key].size(), 5u) << n;
            EXPECT_EQ (offs[key][0] - ons[key][0], held) << n;
            // A repeat's end that falls on the next block's first sample
            // comes at the last one of its own block.
            for (size_t r = 1; r < 5; ++r)
                EXPECT_NEAR (offs[key][r] - ons[key][r], held - 1, 1) << n << " " << key << " " << r;
        }
    }
}

// After 13 blocks, or 6656 samples, the held key and its first repeat sound on the same pitch,
// which the rig's ledger shows as one note. The count of two note-offs is what proves that both
// ended. Left alone, the repeat would have gone on for about as long as the key was held.
TEST (VxMidiFX_NoteEchoEngine, SwitchingOffEndsSoundingRepeatsAtOnce)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:70");
    rig.press (60);
    rig.run();
    for (int b = 0; b < 12; ++b)
        rig.run();  // the first repeat starts at 6000
    ASSERT_EQ (rig.soundingNotes(), (std::vector<int> { 60 }));
    rig.release (60);
    rig.set ("fx_necho_onoff", 0.0f);
    const auto offs = MidiFxRig::noteOffs (rig.run());
    EXPECT_EQ (offs.size(), 2u);
    for (const auto& m : offs)
        EXPECT_EQ (m.position, 0);
    EXPECT_TRUE (rig.soundingNotes().empty());
}
} // namespace
