/*
 * Sends single keys through unit 50 and compares the velocity byte that comes out with the one
 * that went in. The curve is set on the model and the range and random amount as parameters; the
 * engine picks them up when the rig runs. A velocity shaped to zero or below gives no note at all,
 * which the helper reports as -1.
 */
#include <gtest/gtest.h>

#include "engine/midifx/MidiFxRig.h"

namespace
{
MidiFxVeloData::Curve line (float from, float to)
{
    MidiFxVeloData::Curve c {};
    for (int k = 0; k < MidiFxVeloData::curveSize; ++k)
        c[(size_t) k] = from + (to - from) * (float) k / (float) (MidiFxVeloData::curveSize - 1);
    return c;
}

// Velocity byte that a key of the given velocity byte sounds with.
int shaped (MidiFxRig& rig, int velocityByte)
{
    rig.press (60, 0, (float) velocityByte / 127.0f);
    const auto ons = MidiFxRig::noteOns (rig.run());
    rig.release (60);
    rig.run();
    return ons.empty() ? -1 : ons.front().velocity;
}

TEST (VxMidiFX_VeloEngine, CurveAndRange)
{
    struct Case
    {
        float from, to, low, high;
        int in, out;
    };

    // A flat curve at 0.5 gives 0.5 * 127 = 63.5, sent as 64. That is why input 63 changes to 64,
    // while 65 keeps its value only by lying outside the range.
    const Case cases[] = {
        { 0.0f, 1.0f, 0.0f, 1.0f, 1, 1 },        // straight line: unchanged
        { 0.0f, 1.0f, 0.0f, 1.0f, 127, 127 },
        { 0.0f, 1.0f, 0.0f, 1.0f, 64, 64 },
        { 1.0f, 0.0f, 0.0f, 1.0f, 127, 0 },      // inverted (a velocity of 0: dropped)
        { 0.5f, 0.5f, 0.0f, 0.5f, 64, 64 },      // 0.504 < 0.5 + 0.008: changed
        { 0.5f, 0.5f, 0.0f, 0.5f, 65, 65 },      // 0.512: outside, unchanged
        { 0.5f, 0.5f, 0.0f, 0.5f, 63, 64 },
        { 0.5f, 0.5f, 0.8f, 0.2f, 110, 110 },    // low above high: nothing changes
    };

    for (const auto& c : cases)
    {
        MidiFxRig rig;
        rig.setOrder ("MIDIFX:50");
        const auto curve = line (c.from, c.to);
        rig.models.velo.setCurve (curve.data(), (int) curve.size());
        rig.set ("fx_vel_rnglo", c.low);
        rig.set ("fx_vel_rnghi", c.high);
        // No empty block is run first, so the curve and range must already apply in the block that
        // carries the note.
        const auto out = shaped (rig, c.in);
        EXPECT_EQ (out, c.out == 0 ? -1 : c.out) << c.from << ".." << c.to << " in " << c.in;
        EXPECT_TRUE (rig.soundingNotes().empty());
    }
}

TEST (VxMidiFX_VeloEngine, BeforeAnyCurveVelocityMapsToTwiceMinusOne)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:50");
    EXPECT_EQ (shaped (rig, 127), 127);  // 1023 / 512 - 1 = 0.998
    // Velocity 40 is 0.315 of full scale, about point 322, and 322 / 512 - 1 is about -0.37.
    EXPECT_EQ (shaped (rig, 40), -1) << "below the middle the line is negative: dropped";
}

TEST (VxMidiFX_VeloEngine, RandomSpreadStaysInsideTheHalfWidth)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:50");
    const auto curve = line (0.0f, 1.0f);
    rig.models.velo.setCurve (curve.data(), (int) curve.size());
    rig.set ("fx_vel_rnd", 1.0f);
    // A fixed seed gives the same draws on each run, so the limits below cannot fail by chance.
    rig.host.veloEngine.setSeed (7);

    // Starting from the opposite ends means that a run in which all notes were dropped fails the
    // checks below.
    int lowest = 127, highest = 0;
    for (int i = 0; i < 200; ++i)
    {
        const auto v = shaped (rig, 64);
        if (v < 0)
            continue;
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
    }
    EXPECT_GE (lowest, 0);
    EXPECT_LT (lowest, 30);
    EXPECT_GT (highest, 100);
}
} // namespace
