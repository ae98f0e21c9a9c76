/*
 * Tests the two pitch shift units, 10 for octaves and 20 for semitones, alone and chained. A
 * changed shift is taken in a block without events, so the tests run an empty block wherever the
 * new value should apply and leave it out where the old one should still hold.
 */
#include <gtest/gtest.h>

#include "engine/midifx/MidiFxRig.h"

namespace
{
// Plays one key through a chain and answers the note that sounds.
int played (MidiFxRig& rig, int key)
{
    // Both blocks run here carry an event, so calling this never gives a unit the quiet block it
    // needs to take a new shift. A result of -1 means no note-on was sent.
    rig.press (key);
    const auto ons = MidiFxRig::noteOns (rig.run());
    rig.release (key);
    rig.run();
    return ons.empty() ? -1 : ons.front().note;
}

TEST (VxMidiFX_OctTranspEngine, ShiftsAndLimits)
{
    struct Case
    {
        const char* order;
        const char* id;
        float value;
        int key, expected;
    };

    // An octave step is 12 semitones: 10 - 24 is held to 0 and 110 + 24 to 127. A transpose of 30
    // is cut to 12 before it is added, hence 72.
    const Case cases[] = {
        { "MIDIFX:10", "fx_oct", 1.0f, 60, 72 },
        { "MIDIFX:10", "fx_oct", -2.0f, 10, 0 },
        { "MIDIFX:10", "fx_oct", 2.0f, 110, 127 },
        { "MIDIFX:20", "fx_tp", 12.0f, 120, 127 },
        { "MIDIFX:20", "fx_tp", -7.0f, 60, 53 },
        { "MIDIFX:20", "fx_tp", 30.0f, 60, 72 },   // held to the parameter range
        { "MIDIFX:10 20", "fx_tp", 5.0f, 60, 65 },
    };

    for (const auto& c : cases)
    {
        MidiFxRig rig;
        rig.setOrder (c.order);
        rig.set (c.id, c.value);
        rig.run();
        EXPECT_EQ (played (rig, c.key), c.expected) << c.order << " " << c.id << " " << c.value;
    }
}

TEST (VxMidiFX_OctTranspEngine, NewShiftWaitsForAQuietBlock)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:20");
    rig.run();
    rig.press (60);
    rig.run();

    // Moved while the key is held and notes keep arriving: not taken yet.
    rig.set ("fx_tp", 5.0f);
    rig.press (62);
    EXPECT_EQ (MidiFxRig::noteOns (rig.run()).front().note, 62);

    rig.run();  // no events: the shift is taken
    EXPECT_EQ (rig.models.transp.changed.load(), false);

    rig.release (60, 4);
    const auto offs = MidiFxRig::noteOffs (rig.run());
    ASSERT_EQ (offs.size(), 1u);
    EXPECT_EQ (offs[0].note, 60) << "the held key ends the untransposed note";
    EXPECT_EQ (played (rig, 64), 69);
}

TEST (VxMidiFX_OctTranspEngine, SwitchedOffUnitPassesNotesAndKeepsItsShift)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:10");
    rig.set ("fx_oct", 1.0f);
    rig.run();
    rig.set ("fx_oct_onoff", 0.0f);
    rig.set ("fx_oct", -1.0f);
    // This block is quiet, but the unit is off and does not take the -1; the 72 below still comes
    // from the earlier +1.
    rig.run();
    EXPECT_EQ (played (rig, 60), 60);

    rig.set ("fx_oct_onoff", 1.0f);
    EXPECT_EQ (played (rig, 60), 72) << "notes pass: the old shift stays";
    rig.run();
    EXPECT_EQ (played (rig, 60), 48) << "taken in the first quiet block after switching on";
}
} // namespace
