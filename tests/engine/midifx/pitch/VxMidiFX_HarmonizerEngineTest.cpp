/*
 * Plays keys through a rig that holds only unit 30 and checks the extra notes it adds beside the
 * played one. Parameters are set first, then empty blocks let the unit rebuild its voices, and
 * only then do keys go in. Each run renders one block and returns the messages sent, which the
 * tests filter into note-ons and note-offs. Most tests end by checking that no note is left
 * sounding.
 */
#include <gtest/gtest.h>

#include "engine/midifx/MidiFxRig.h"

namespace
{
// Four empty blocks are one more than the three that add nothing after a rebuild, so the next key
// gets its copies.
void settle (MidiFxRig& rig)
{
    for (int b = 0; b < 4; ++b)
        rig.run();
}

TEST (VxMidiFX_HarmonizerEngine, CopiesCarryShiftVelocityAndEndWithTheirKey)
{
    struct Case
    {
        float shift, factor;
        int key;
        float velocity;
        int expectedNote, expectedVelocity;
    };

    // The second case asks for 20 - 36 = -16 and 0.8 * 2 = 1.6, held to note 0 and full velocity.
    // The third asks for note 156 and velocity 0.0005; 0.001 * 127 rounds to 0.
    const Case cases[] = {
        { 12.0f, 0.5f, 60, 0.8f, 72, 51 },     // 0.4 -> 50.8
        { -36.0f, 2.0f, 20, 0.8f, 0, 127 },    // limited note and velocity
        { 36.0f, 0.01f, 120, 0.05f, 127, 0 },  // velocity held at 0.001
    };

    for (const auto& c : cases)
    {
        MidiFxRig rig;
        rig.setOrder ("MIDIFX:30");
        rig.set ("fx_harm_pshift1", c.shift);
        rig.set ("fx_harm_vel1", c.factor);
        settle (rig);

        rig.press (c.key, 8, c.velocity);
        const auto ons = MidiFxRig::noteOns (rig.run());
        // The host starts the copy before the tracker renders the played note.
        ASSERT_EQ (ons.size(), 2u) << c.shift;
        EXPECT_EQ (ons[0], (SentMessage { 8, 0x90, c.expectedNote, c.expectedVelocity })) << c.shift;
        EXPECT_EQ (ons[1].note, c.key) << c.shift;

        rig.release (c.key, 20);
        const auto offs = MidiFxRig::noteOffs (rig.run());
        EXPECT_EQ (offs.size(), 2u) << c.shift;
        EXPECT_TRUE (rig.soundingNotes().empty()) << c.shift;
    }
}

TEST (VxMidiFX_HarmonizerEngine, DefaultsAddNothing)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:30");
    settle (rig);
    rig.press (60);
    EXPECT_EQ (MidiFxRig::noteOns (rig.run()).size(), 1u);
}

TEST (VxMidiFX_HarmonizerEngine, NewVoicesWaitForAllKeysUpThenThreeQuietBlocks)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:30");
    rig.set ("fx_harm_pshift1", 4.0f);
    settle (rig);

    rig.press (60);
    rig.run();
    rig.set ("fx_harm_pshift1", 7.0f);
    rig.press (62);
    auto ons = MidiFxRig::noteOns (rig.run());
    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[0].note, 66) << "old voices while a key is held";

    rig.release (60);
    rig.release (62);
    rig.run();  // the rebuild: this and the next two blocks add nothing
    std::vector<size_t> counts;
    // Each pass runs two blocks. The first key falls in the second silent block and its release in
    // the third, so key 51 is the first to get a copy again.
    for (int b = 0; b < 4; ++b)
    {
        rig.press (50 + b);
        counts.push_back (MidiFxRig::noteOns (rig.run()).size());
        rig.release (50 + b);
        rig.run();
    }
    EXPECT_EQ (counts, (std::vector<size_t> { 1, 2, 2, 2 }));
    EXPECT_TRUE (rig.soundingNotes().empty());
}

TEST (VxMidiFX_HarmonizerEngine, EqualCopiesReplaceEachOther)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:30");
    rig.set ("fx_harm_pshift1", 12.0f);
    rig.set ("fx_harm_pshift2", 12.0f);
    settle (rig);

    rig.press (60, 20);
    const auto sent = rig.run();
    // The second copy of 72 ends the first at its position and starts 10 later.
    EXPECT_EQ (sent, (std::vector<SentMessage> { { 20, 0x90, 72, 100 }, { 20, 0x80, 72, 0 }, { 20, 0x90, 60, 100 }, { 30, 0x90, 72, 100 } }));
    rig.release (60, 40);
    rig.run();
    EXPECT_TRUE (rig.soundingNotes().empty());
}
} // namespace
