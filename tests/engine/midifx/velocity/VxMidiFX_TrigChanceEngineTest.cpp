/*
 * Checks unit 60, which drops targeted notes by chance, where a velocity-independent note range
 * and twelve key switches decide what is a target. Notes outside the target pass whatever the
 * chance is.
 */
#include <gtest/gtest.h>

#include "engine/midifx/MidiFxRig.h"

namespace
{
bool sounds (MidiFxRig& rig, int key)
{
    rig.press (key);
    const auto on = ! MidiFxRig::noteOns (rig.run()).empty();
    rig.release (key);
    const auto off = ! rig.run().empty();
    EXPECT_EQ (on, off) << "a dropped note sends no note-off, a played one does";
    return on;
}

TEST (VxMidiFX_TrigChanceEngine, TargetsAreDroppedAtChanceZero)
{
    struct Case
    {
        float low, high;
        int disabledKey;  // 1..12, 0 for none
        int note;
        bool expected;
    };

    // A bound of 0.5 lies at 63.5 on the 0..127 scale and takes in 63 but not 64. Switching off
    // key 1 exempts notes 0 and 60 alike, so it works in every octave tested.
    const Case cases[] = {
        { 0.5f, 1.0f, 0, 62, true },
        { 0.5f, 1.0f, 0, 63, false },
        { 0.5f, 1.0f, 0, 127, false },
        { 0.5f, 0.5f, 0, 63, false },
        { 0.5f, 0.5f, 0, 64, true },
        { 0.0f, 1.0f, 1, 60, true },
        { 0.0f, 1.0f, 1, 0, true },
        { 0.0f, 1.0f, 1, 61, false },
    };

    for (const auto& c : cases)
    {
        MidiFxRig rig;
        rig.setOrder ("MIDIFX:60");
        // At chance 0 a targeted note is certain to be dropped, which makes these cases
        // repeatable.
        rig.set ("fx_chance_ch", 0.0f);
        rig.set ("fx_chance_tarlo", c.low);
        rig.set ("fx_chance_tarhi", c.high);
        if (c.disabledKey > 0)
            rig.set ("fx_chance_tarkey" + juce::String (c.disabledKey), 0.0f);
        EXPECT_EQ (sounds (rig, c.note), c.expected) << c.low << ".." << c.high << " note " << c.note;
    }
}

TEST (VxMidiFX_TrigChanceEngine, HalfChanceDropsAboutHalf)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:60");
    rig.set ("fx_chance_ch", 0.5f);
    int played = 0;
    for (int i = 0; i < 400; ++i)
        played += sounds (rig, 60) ? 1 : 0;
    // 400 even draws average 200 with a standard deviation of 10, so these limits lie six
    // deviations out.
    EXPECT_GT (played, 140);
    EXPECT_LT (played, 260);
    EXPECT_TRUE (rig.soundingNotes().empty());
}
} // namespace
