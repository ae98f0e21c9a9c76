/*
 * Plays keys into a chain that holds only the arpeggiator and checks the messages that come out,
 * mostly with unit 1 alone. Keys pressed on the rig join the next block, run() passes them through
 * the chain, and play() joins the blocks into one timeline. Most timing rests on a step of 6000
 * samples, a sixteenth at 24000 samples per beat. Some tests look into unit 1 itself for its
 * sequence, held notes or active notes.
 */
#include <gtest/gtest.h>

#include "engine/midifx/MidiFxRig.h"

#include <set>

namespace
{
// One empty block runs after unit 1 is switched on, so a test's first key meets a unit that is
// already running. Positions in play() count from its own first block, not from this one.
struct ArpRig : MidiFxRig
{
    ArpRig()
    {
        setOrder ("MIDIFX:80");
        set ("fx_arpunit1_onoff", 1.0f);
        run();
    }

    // Note-ons and note-offs over a stretch of blocks, positions absolute.
    std::vector<SentMessage> play (int totalSamples, int blockSize = 512)
    {
        // Whole blocks are run, so the stretch is rounded up: 40000 samples become 79 blocks of
        // 512, or 40448.
        std::vector<SentMessage> all;
        for (int start = 0; start < totalSamples; start += blockSize)
            for (auto m : run (blockSize))
            {
                m.position += start;
                all.push_back (m);
            }
        return all;
    }

    VxMidiFX_ArpSeqEngine& unit1() { return host.arpEngine.unit1; }
};

std::vector<int> notesOf (const std::vector<SentMessage>& sent)
{
    std::vector<int> notes;
    for (const auto& m : sent)
        if (m.status == 0x90)
            notes.push_back (m.note);
    return notes;
}

TEST (VxMidiFX_ArpSeqEngine, OneNoteAtASixteenthPlaysEverySixThousandSamples)
{
    ArpRig rig;
    rig.press (60, 0);
    const auto sent = rig.play (40000);

    const auto ons = MidiFxRig::noteOns (sent);
    const auto offs = MidiFxRig::noteOffs (sent);
    // The loops below index six note-ons and five note-offs, so a shortfall has to stop the test
    // here.
    ASSERT_GE (ons.size(), 6u);
    ASSERT_GE (offs.size(), 5u);

    for (size_t k = 0; k < 6; ++k)
    {
        EXPECT_NEAR (ons[k].position, (int) k * 6000, 2) << k;
        EXPECT_EQ (ons[k].note, 60);
        // 0.9 times 127 is 114.3, cut to 114. The key was pressed at 100, so this also shows that
        // the played velocity is not used.
        EXPECT_EQ (ons[k].velocity, 114) << "step velocity 0.9";
    }

    // Each note lasts 5970 samples from the start of the block it began in;
    // when the next step falls in the block where that time runs out, the
    // step ends the note first, 10 samples before its own note.
    for (size_t k = 0; k < 5; ++k)
    {
        // The first note expires at 5970, in the same block (5632 to 6143) as the step near 6000,
        // so it ends 10 samples before that step. The second began in the block at 5632 and
        // expires at 11602, one block before the step near 12000, so it runs its full time.
        const auto expiry = ons[k].position - ons[k].position % 512 + 5970;
        const auto next = ons[k + 1].position;
        EXPECT_EQ (offs[k].position, expiry / 512 == next / 512 ? next - 10 : expiry) << k;
    }

    EXPECT_TRUE (rig.tracker.trackedNotes.isEmpty()) << "the arpeggiator took the key over";
}

TEST (VxMidiFX_ArpSeqEngine, PatternOrders)
{
    // The struck order differs from the sorted one, which tells the patterns apart: 2 turns round
    // without repeating the end notes, 4 repeats them, 6 works inwards from the outer notes, and
    // 9, 11 and 12 list the keys as struck.
    struct Case
    {
        int pattern;
        std::vector<int> expected;
    };

    // Held notes struck in the order 64 60 67 62.
    const Case cases[] = {
        { 0, { 60, 62, 64, 67 } },
        { 1, { 67, 64, 62, 60 } },
        { 2, { 60, 62, 64, 67, 64, 62 } },
        { 3, { 67, 64, 62, 60, 62, 64 } },
        { 4, { 60, 62, 64, 67, 67, 64, 62, 60 } },
        { 5, { 67, 64, 62, 60, 60, 62, 64, 67 } },
        { 6, { 60, 67, 62, 64 } },
        { 7, { 64, 62, 67, 60 } },
        { 8, { 60, 62, 64, 67 } },
        { 9, { 64, 60, 67, 62 } },
        { 11, { 64, 60, 67, 62 } },
        { 12, { 64, 60, 67, 62 } },
    };

    for (const auto& c : cases)
    {
        ArpRig rig;
        rig.set ("fx_arpunit1_mode", (float) c.pattern);
        for (const int key : { 64, 60, 67, 62 })
            rig.press (key);
        // The four presses share one block and one position, so the order in which they were
        // queued is all that carries the struck order.
        rig.run();
        rig.unit1().rebuildSequence();
        EXPECT_EQ (rig.unit1().getSequence(), c.expected) << "pattern " << c.pattern;
    }
}

TEST (VxMidiFX_ArpSeqEngine, RandomOnceIsTheSameEveryTime)
{
    std::vector<int> first { 60, 62, 64, 65, 67, 69, 71 };
    auto second = first;
    VxMidiFX_ArpSeqEngine::shuffleOnce (first);
    VxMidiFX_ArpSeqEngine::shuffleOnce (second);
    EXPECT_EQ (first, second);
    EXPECT_NE (first, (std::vector<int> { 60, 62, 64, 65, 67, 69, 71 }));
    // Sorting comes after the comparisons, since it destroys the shuffled order. It shows that no
    // note was lost or doubled.
    std::sort (second.begin(), second.end());
    EXPECT_EQ (second, (std::vector<int> { 60, 62, 64, 65, 67, 69, 71 }));
}

// Three keys give the four-step run 60 64 67 64, which is then played an octave higher. Step nine,
// at 48000, shows the wrap back to the start; the stretch ends before step ten at 54000.
TEST (VxMidiFX_ArpSeqEngine, UpDownAcrossTwoOctaves)
{
    ArpRig rig;
    rig.set ("fx_arpunit1_mode", 2.0f);
    rig.set ("fx_arpunit1_oct", 1.0f);
    for (const int key : { 60, 64, 67 })
        rig.press (key);
    const auto notes = notesOf (rig.play (8 * 6000 + 3000));
    EXPECT_EQ (notes, (std::vector<int> { 60, 64, 67, 64, 72, 76, 79, 76, 60 }));
}

TEST (VxMidiFX_ArpSeqEngine, Random2RefillsWithShuffledOctaves)
{
    ArpRig rig;
    rig.set ("fx_arpunit1_mode", 9.0f);
    rig.set ("fx_arpunit1_oct", 1.0f);
    rig.set ("fx_arpunit1_ptchshift", 5.0f);
    rig.press (60);
    rig.press (64);
    const auto notes = notesOf (rig.play (7 * 6000 + 3000));
    ASSERT_EQ (notes.size(), 8u);
    // Eight steps make two fills of four: both keys in some order, then both an octave up. Each
    // pair is sorted because its order is random, while the octaves must stay in turn.
    for (size_t start : { (size_t) 0, (size_t) 4 })
    {
        std::vector<int> low (notes.begin() + (long) start, notes.begin() + (long) start + 2);
        std::vector<int> high (notes.begin() + (long) start + 2, notes.begin() + (long) start + 4);
        std::sort (low.begin(), low.end());
        std::sort (high.begin(), high.end());
        EXPECT_EQ (low, (std::vector<int> { 60, 64 }));
        EXPECT_EQ (high, (std::vector<int> { 72, 76 })) << "no pitch shift for Random2";
    }
}

TEST (VxMidiFX_ArpSeqEngine, SlideTiesEqualPitches)
{
    ArpRig rig;
    rig.set ("fx_arpunit1_stepslide1", 1.0f);
    rig.press (60);
    // The stretch is 35 blocks, or 17920 samples. That is long enough for the note of step 3 to
    // end at 17746 and too short for step 4 at 18000, hence exactly two note-ons and two
    // note-offs.
    const auto sent = rig.play (3 * 6000 - 100);
    // Step 1 slides into step 2 on the same pitch: one note across both,
    // ending 5970 after the start of the block in which step 2 falls.
    const auto ons = MidiFxRig::noteOns (sent);
    const auto offs = MidiFxRig::noteOffs (sent);
    ASSERT_EQ (ons.size(), 2u);
    ASSERT_EQ (offs.size(), 2u);
    EXPECT_NEAR (ons[1].position, 12000, 2);
    EXPECT_EQ (offs[0].position, 6001 - 6001 % 512 + 5970);
}

TEST (VxMidiFX_ArpSeqEngine, SecondModeStartsTheFlaggedNotesTogether)
{
    ArpRig rig;
    rig.set ("fx_arpunit1_arpmode", 1.0f);
    // The mask flags the first and third note in order of pitch: 60 and 67 out of 60, 64, 67.
    // Counted in struck order it would have been 67 and 64.
    rig.models.arp.units[0].stepNoteMask[0] = MidiFxArpUnitRecord::makeNoteMask (true, false, true, false);
    for (const int key : { 67, 60, 64 })
        rig.press (key);
    EXPECT_EQ (notesOf (rig.run()), (std::vector<int> { 60, 67 }));
}

TEST (VxMidiFX_ArpSeqEngine, StepModulationGoesOutAsChannelPressure)
{
    ArpRig rig;
    rig.globals.modSourceOverride1 = 1;
    rig.set ("fx_arpunit1_stepmod1", 0.5f);
    rig.press (60, 30);
    const auto sent = rig.run();
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent.front().status, 0xd0);
    // For channel pressure the note field carries the pressure value: 0.5 times 127 is 63.5, cut
    // to 63. Being the front message, it also precedes the note-on at the same position.
    EXPECT_EQ (sent.front().note, 63);
    EXPECT_EQ (sent.front().position, 30);
}

// One note-off ends every voice of a pitch, so a note started by both units would be cut by
// whichever ends it first. The set is updated in message order, and a note-on for a pitch already
// in it fails.
TEST (VxMidiFX_ArpSeqEngine, BothUnitsNeverStartTheSameNote)
{
    ArpRig rig;
    rig.set ("fx_arpunit2_onoff", 1.0f);
    rig.press (60);
    rig.press (64);
    const auto sent = rig.play (4 * 6000);
    std::set<int> sounding;
    int started = 0;
    for (const auto& m : sent)
    {
        if (m.status == 0x90)
        {
            EXPECT_EQ (sounding.count (m.note), 0u) << m;
            sounding.insert (m.note);
            ++started;
        }
        else if (m.status == 0x80)
        {
            sounding.erase (m.note);
        }
    }
    EXPECT_GE (started, 4);
    rig.release (60);
    rig.release (64);
    // The step near 24000 would sound until about 29500 by itself. This stretch ends near 26100,
    // so the note-offs have to come from releasing the keys.
    rig.play (2048);
    EXPECT_TRUE (rig.soundingNotes().empty());
}

// Releasing all keys leaves the chord latched. The next key finds none down and replaces the
// chord, while a key struck with another still down is added to it.
TEST (VxMidiFX_ArpSeqEngine, HoldLatchesAndANewChordReplacesIt)
{
    ArpRig rig;
    rig.set ("fx_arpunit1_hold", 1.0f);
    for (const int key : { 60, 64, 67 })
        rig.press (key);
    rig.run();
    for (const int key : { 60, 64, 67 })
        rig.release (key);
    rig.play (20000);
    EXPECT_EQ (rig.unit1().getHeldNotes().size(), 3u) << "note-offs release nothing while hold is on";

    rig.press (62);
    rig.run();
    ASSERT_EQ (rig.unit1().getHeldNotes().size(), 1u);
    EXPECT_EQ (rig.unit1().getHeldNotes()[0].note, 62);

    rig.press (65);  // 62 still down: stays
    rig.run();
    EXPECT_EQ (rig.unit1().getHeldNotes().size(), 2u);
}

// Each case stops the arpeggiator in its own way while the second step is sounding. In the cases
// without unit 2 the final check comes before that step's normal end, so only the stop itself can
// have ended the notes.
TEST (VxMidiFX_ArpSeqEngine, EveryNoteEndsWhenTheArpeggiatorStops)
{
    struct Case
    {
        // The name also steers the setup: "keys released" leaves hold off, and any name containing
        // "unit 2" switches the second unit on. Rewording one can change what its case tests.
        const char* name;
        int blockSize;
        std::function<void (ArpRig&)> stop;
    };

    const Case cases[] = {
        { "keys released", 512, [] (ArpRig& r) { r.release (60); r.release (64); } },
        { "hold switched off", 512, [] (ArpRig& r) { r.set ("fx_arpunit1_hold", 0.0f); } },
        { "transport stopped", 512, [] (ArpRig& r) { r.models.arp.signalTransportStopped(); } },
        { "transport stopped, short blocks", 64, [] (ArpRig& r) { r.models.arp.signalTransportStopped(); } },
        { "unit switched off", 512, [] (ArpRig& r) { r.set ("fx_arpunit1_onoff", 0.0f); } },
        { "unit switched off, short blocks", 64, [] (ArpRig& r) { r.set ("fx_arpunit1_onoff", 0.0f); } },
        { "unit off while unit 2 holds, short blocks", 64,
          [] (ArpRig& r) { r.set ("fx_arpunit1_onoff", 0.0f); } },
        { "arpeggiator switch off", 128, [] (ArpRig& r) { r.set ("fx_arp_onoff", 0.0f); } },
        { "removed from the order", 512, [] (ArpRig& r) { r.setOrder ("MIDIFX:10"); } },
        { "bypassed", 512, [] (ArpRig& r) { r.host.setBypass (true); } },
    };

    for (const auto& c : cases)
    {
        ArpRig rig;
        // With hold on, the key releases further down end nothing, which leaves the ending to the
        // stop under test.
        if (juce::String (c.name) != "keys released")
            rig.set ("fx_arpunit1_hold", 1.0f);
        // Step 2 starts at 6000 and is sounding when the stop comes after about 7000 samples, so a
        // sliding note is covered as well.
        rig.set ("fx_arpunit1_stepslide2", 1.0f);
        if (juce::String (c.name).contains ("unit 2"))
            rig.set ("fx_arpunit2_onoff", 1.0f);
        rig.press (60);
        rig.press (64);
        rig.play (7000, c.blockSize);
        ASSERT_FALSE (rig.soundingNotes().empty()) << c.name;

        c.stop (rig);
        // Unit 2 keeps playing here, so the rig's overall list of sounding notes cannot show
        // whether unit 1 has ended. Its own active notes are checked, then unit 2 is switched off
        // for the common check below.
        if (juce::String (c.name).contains ("unit 2"))
        {
            rig.play (2048, c.blockSize);
            EXPECT_TRUE (rig.unit1().getActiveNotes().empty()) << c.name;
            rig.set ("fx_arpunit2_onoff", 0.0f);
        }
        rig.release (60);
        rig.release (64);
        rig.play (4096, c.blockSize);
        EXPECT_TRUE (rig.soundingNotes().empty()) << c.name << ": " << ::testing::PrintToString (rig.soundingNotes());
    }
}
} // namespace
