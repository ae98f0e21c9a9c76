/*
 * Checks the noise gate from its control laws up to its meter. Floor, times and the decibel table
 * are first read as single values, and the render tests then build on them: a constant level above
 * or below a -30 dB threshold must pass or settle at the floor gain. The last tests follow the
 * detector value and the reduction into the model, including what happens when the level list is
 * not read.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/dynamics/VxRackFx_GateEngine.h"
#include "engine/fx/models/FxGateData.h"

#include <cmath>
#include <vector>

namespace
{
using GateRig = FxUnitRig<FxGateData, VxRackFx_GateEngine>;

TEST (VxRackFx_GateEngineTest, FloorAndTimesOfTheControls)
{
    FxGateData model;
    VxRackFx_GateEngine engine (&model);

    struct Floor { float ratio, db, tolerance; };
    // The floor drops steeply near the end: half way it is only -8.45 dB, while 0.999999 already
    // gives about -98 dB and 1 exactly -100 dB.
    for (const auto f : { Floor { 0.0f, 0.0f, 1.0e-4f }, Floor { 0.5f, -8.45f, 0.02f }, Floor { 0.999999f, -97.7f, 0.5f }, Floor { 1.0f, -100.0f, 0.0f } })
        EXPECT_NEAR (engine.floorDecibels (f.ratio), f.db, f.tolerance) << f.ratio;
    EXPECT_FLOAT_EQ (VxRackFx_GateEngine::closedGain (1.0f), 1.0e-8f);
    EXPECT_FLOAT_EQ (VxRackFx_GateEngine::closedGain (0.0f), 1.0f);

    EXPECT_NEAR (VxRackFx_GateEngine::attackSeconds (0.0f), 0.001f, 1.0e-6f);
    EXPECT_NEAR (VxRackFx_GateEngine::attackSeconds (1.0f), 1.0f, 1.0e-5f);
    EXPECT_NEAR (VxRackFx_GateEngine::attackSeconds (0.03f), 0.00223f, 2.0e-5f);
    EXPECT_NEAR (VxRackFx_GateEngine::releaseSeconds (0.0f), 0.001f, 1.0e-6f);
    EXPECT_NEAR (VxRackFx_GateEngine::releaseSeconds (1.0f), 3.0f, 1.0e-4f);
    // The time control is strongly curved: half way gives 0.24 s, not the middle of 0.001 and 3 s.
    EXPECT_NEAR (VxRackFx_GateEngine::releaseSeconds (0.5f), 0.2445f, 1.0e-3f);

    EXPECT_FLOAT_EQ (engine.decibelsToGainTable (0.0f), 1.0f);
    // The table ends in a true 0 rather than 10^-5, so a gate closed at ratio 1 mutes completely.
    EXPECT_FLOAT_EQ (engine.decibelsToGainTable (-100.0f), 0.0f);
    EXPECT_NEAR (engine.decibelsToGainTable (-20.0f), 0.1f, 1.0e-3f);
}

TEST (VxRackFx_GateEngineTest, LevelsAboveTheThresholdPassAndBelowItDropToTheFloor)
{
    // The threshold is 0.0316 as a gain, so 0.1 lies above and 0.01 below it. The half-way floor
    // is 10^(-8.45 / 20) = 0.378, which makes 0.01 come out as 0.00378. At ratio 0 the floor is 0
    // dB and the closed gate changes nothing.
    struct Case { float ratio; float level; float gain; };
    const float floorHalf = std::pow (10.0f, -8.45f / 20.0f);
    for (const auto c : { Case { 0.5f, 0.1f, 1.0f }, Case { 0.5f, 0.01f, floorHalf }, Case { 0.0f, 0.01f, 1.0f },
                          Case { 1.0f, 0.01f, 0.0f } })
    {
        for (const double rate : { 44100.0, 96000.0 })
        {
            GateRig r (rate, 256);
            r.set ("fx_ngate_thresh", 0.5f); // -30 dB
            r.set ("fx_ngate_ratio", c.ratio);
            r.set ("fx_ngate_atk", 0.0f);
            r.set ("fx_ngate_rel", 0.0f);
            r.start();
            auto out = r.runConstant (0.5, c.level, c.level);
            const float expected = c.level * c.gain;
            EXPECT_NEAR (out.getSample (0, out.getNumSamples() - 1), expected, 1.0e-3f * c.level) << c.ratio << " " << c.level;
            EXPECT_NEAR (out.getSample (1, out.getNumSamples() - 1), expected, 1.0e-3f * c.level) << c.ratio << " " << c.level;
        }
    }
}

TEST (VxRackFx_GateEngineTest, ReleaseClosesOverItsTime)
{
    for (const float release : { 0.2f, 0.5f })
    {
        GateRig r;
        r.set ("fx_ngate_thresh", 0.5f);
        r.set ("fx_ngate_ratio", 0.5f);
        r.set ("fx_ngate_atk", 0.0f);
        r.set ("fx_ngate_rel", release);
        r.start();
        // Opens the gate fully first, so that the release starts from 0 dB.
        r.runConstant (0.5, 0.1f, 0.1f);

        // Level steps below the threshold; the gain in dB falls by 1 - 1/e in
        // one release time (the RMS detector needs a few ms to drop).
        auto out = r.runConstant (3.0, 0.01f, 0.01f);
        const float seconds = VxRackFx_GateEngine::releaseSeconds (release);
        const int n = r.rig.samples (seconds);
        // The input is a constant 0.01, so dividing by it leaves the gate's gain alone.
        auto dbAt = [&] (int i) { return 20.0f * std::log10 (out.getSample (0, i) / 0.01f); };
        EXPECT_GT (dbAt (n / 4), -8.45f * 0.5f) << release;
        // After one release time the gain should be at 63 % of the floor, about -5.3 dB. The extra
        // 30 ms make room for the detector's delay.
        EXPECT_NEAR (dbAt (n + r.rig.samples (0.03)) / -8.45f, 1.0f - std::exp (-1.0f), 0.08f) << release;
        EXPECT_NEAR (dbAt (out.getNumSamples() - 1), -8.45f, 0.1f) << release;
    }
}

TEST (VxRackFx_GateEngineTest, DetectorFollowsTheSignedMaximumAndFeedsTheMeter)
{
    GateRig r;
    r.set ("fx_ngate_thresh", 0.5f);
    r.start();
    r.runConstant (1.0, -0.5f, 0.1f);
    std::vector<float> levels;
    r.model.takeLevels (levels);
    ASSERT_FALSE (levels.empty());
    EXPECT_LE (levels.size(), 513u);
    // The signed maximum of -0.5 and 0.1 is 0.1; a detector of magnitudes would list 0.5.
    EXPECT_NEAR (levels.back(), 0.1f, 1.0e-3f);
    EXPECT_NEAR (r.model.gainReduction.load(), 0.0, 1.0e-3);

    // Below the threshold the reading shows the reduction; silence reads 0.
    r.set ("fx_ngate_thresh", 1.0f);
    r.runConstant (1.0, 0.01f, 0.01f);
    EXPECT_GT (r.model.gainReduction.load(), 0.5);
    r.runConstant (1.0, 0.0f, 0.0f);
    // Silence is a case of its own: it lies below the threshold too, yet the meter must show no
    // reduction and the gain must read 1.
    EXPECT_EQ (r.model.gainReduction.load(), 0.0);
    EXPECT_EQ (r.engine->getLastLargestGain(), 1.0f);
}

TEST (VxRackFx_GateEngineTest, LevelListIsEmptiedWhenNobodyTakesIt)
{
    GateRig r (48000.0, 32);
    r.start();
    r.runConstant (32.0 * 1100 / 48000.0, 0.2f, 0.2f);
    std::vector<float> levels;
    r.model.takeLevels (levels);
    EXPECT_LE (levels.size(), 513u);
    // One level is listed per block and the list starts again after 513 entries, so 1100 blocks
    // leave 1100 - 2 * 513 = 74.
    EXPECT_EQ (levels.size(), (size_t) (1100 % 513));
}
} // namespace
