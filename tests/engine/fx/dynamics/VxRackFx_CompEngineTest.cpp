/*
 * Checks the compressor against its textbook gain law and its timing. Helpers turn decibels and
 * ratios back into normalised control positions, so the cases can be written in real units. Most
 * tests first run 0.3 s of silence to let the parameter glides settle, then apply a constant level
 * and read the last sample. Others read the level list and the gain reduction that the engine
 * posts to the model for its meter.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/dynamics/VxRackFx_CompEngine.h"
#include "engine/fx/models/FxCompData.h"
#include "dsp/tables/CurveFunctions.h"

#include <cmath>
#include <vector>

namespace
{
using CompRig = FxUnitRig<FxCompData, VxRackFx_CompEngine>;

// Normalised threshold of a level in dB (66 x^0.7 - 60 = dB).
float thresholdFor (float db) { return std::pow ((db + 60.0f) / 66.0f, 1.0f / 0.7f); }
// Normalised ratio of R (1 + 9 exp20Curve (x) = R).
float ratioFor (float r) { return std::log (1.0f + 19.0f * (r - 1.0f) / 9.0f) / std::log (20.0f); }

TEST (VxRackFx_CompEngineTest, QuietOrUncompressedSignalsPassUnchanged)
{
    // With ratio 1 the exponent 1 / R - 1 is 0, so the gain stays 1 however far the level lies
    // above the threshold.
    struct Case { float threshDb, ratio, level; };
    // Below a 0 dB threshold; and far above a -40 dB threshold with ratio 1.
    for (const auto c : { Case { 0.0f, 3.0f, 0.5f }, Case { -40.0f, 1.0f, 0.9f } })
    {
        CompRig r;
        r.set ("fx_comp_thresh", thresholdFor (c.threshDb));
        r.set ("fx_comp_ratio", c.ratio == 1.0f ? 0.0f : ratioFor (c.ratio));
        r.start();
        r.runConstant (0.3, 0.0f, 0.0f); // the parameter glides settle

        auto in = r.make (0.2, [&] (int ch, int i) { return c.level * std::sin (0.01f * (float) i + (float) ch); });
        // The rig processes in place, so the input is copied for the comparison.
        auto out = in;
        r.run (out);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); i += 7)
                ASSERT_NEAR (out.getSample (ch, i), in.getSample (ch, i), 1.0e-4f) << c.threshDb << " " << i;
    }
}

TEST (VxRackFx_CompEngineTest, SteadyGainFollowsThresholdAndRatio)
{
    struct Case { float threshDb, ratio, level; };
    for (const auto c : { Case { -20.0f, 3.0f, 1.0f }, Case { -12.0f, 6.0f, 0.5f }, Case { -30.0f, 2.0f, 0.8f } })
    {
        for (const double rate : { 44100.0, 96000.0 })
        {
            CompRig r (rate, 256);
            r.set ("fx_comp_thresh", thresholdFor (c.threshDb));
            r.set ("fx_comp_ratio", ratioFor (c.ratio));
            r.start();
            r.runConstant (0.3, 0.0f, 0.0f);
            auto out = r.runConstant (3.0, c.level, c.level);

            const float T = std::pow (10.0f, c.threshDb / 20.0f);
            // The expected level uses the ratio the engine really runs at. It may differ from the
            // requested one by up to 0.02, and that difference must not eat into the 1 % tolerance
            // below.
            const float R = r.engine->getRatio();
            EXPECT_NEAR (R, c.ratio, 0.02f);
            // Above the threshold the output level is T (level / T)^(1 / R). For -20 dB, ratio 3
            // and level 1 this is 10^(-2/3) = 0.215.
            const float expected = c.level * std::pow (c.level / T, 1.0f / R - 1.0f);
            EXPECT_NEAR (out.getSample (0, out.getNumSamples() - 1), expected, expected * 0.01f) << c.threshDb << " " << rate;
            EXPECT_GT (r.model.gainReduction.load(), 0.3);
        }
    }
}

TEST (VxRackFx_CompEngineTest, AttackMovesTheGainByItsTimeConstant)
{
    for (const float attack : { 0.05f, 0.15f, 0.5f })
    {
        CompRig r;
        r.set ("fx_comp_thresh", thresholdFor (-20.0f));
        r.set ("fx_comp_ratio", ratioFor (4.0f));
        r.set ("fx_comp_atk", attack);
        r.start();
        r.runConstant (0.3, 0.0f, 0.0f);
        auto out = r.runConstant (2.0, 1.0f, 1.0f);

        // The control runs from 1 to 500 ms on a curve: 0.5 gives about 92 ms, or 4425 samples at
        // 48 kHz.
        const float attackMs = 1.0f + 499.0f * vxdsp::exp20Curve (attack);
        const int n = (int) std::lround (attackMs * 48.0f);
        const float steady = out.getSample (0, out.getNumSamples() - 1);
        // After the attack time the remaining distance is 0.367 of the start.
        const float remaining = (out.getSample (0, n) - steady) / (1.0f - steady);
        // The input is 1 and the gain starts at 1, so this scales the path from 1 down to the
        // steady level to 1..0. After one time constant 1 / e = 0.368 is left.
        EXPECT_NEAR (remaining, 0.367f, 0.02f) << attack;
    }
}

TEST (VxRackFx_CompEngineTest, DetectorTakesTheSignedMaximumOfTheChannels)
{
    CompRig r;
    r.set ("fx_comp_thresh", thresholdFor (-10.0f));
    r.start();
    r.runConstant (0.3, 0.0f, 0.0f);
    std::vector<float> levels;
    r.model.takeLevels (levels);

    // |max (-0.9, 0.1)| = 0.1 stays below -10 dB: no gain reduction on either channel.
    auto out = r.runConstant (0.5, -0.9f, 0.1f);
    // Had the detector used the larger magnitude, 0.9 (-0.9 dB) would lie above the threshold and
    // the left channel would be turned down.
    EXPECT_NEAR (out.getSample (0, out.getNumSamples() - 1), -0.9f, 1.0e-4f);
    r.model.takeLevels (levels);
    ASSERT_FALSE (levels.empty());
    // The meter list holds the detector value times 0.65.
    EXPECT_NEAR (levels.back(), 0.65f * 0.1f, 1.0e-6f);

    // A mono block uses |left|.
    juce::AudioBuffer<float> mono (1, 256);
    // The engine is called directly with a one-channel block. The buffer is refilled on each pass
    // because the output overwrites it; otherwise the gain would be applied again and again.
    for (int b = 0; b < 400; ++b)
    {
        juce::FloatVectorOperations::fill (mono.getWritePointer (0), -0.9f, 256);
        juce::dsp::AudioBlock<float> view (mono);
        r.engine->process (juce::dsp::ProcessContextReplacing<float> (view));
    }
    r.model.takeLevels (levels);
    EXPECT_NEAR (levels.back(), 0.65f * 0.9f, 1.0e-6f);
    // Both values are negative, so greater means quieter: the magnitude must have dropped below
    // 0.81.
    EXPECT_GT (mono.getSample (0, 255), -0.9f * 0.9f);
}

TEST (VxRackFx_CompEngineTest, MakeupGainFromThresholdAndRatio)
{
    // The expected gains fit (1 - 1 / R) / (2 T) with a floor of 1: 10 * 0.667 / 2 = 3.33 and 100
    // * 0.9 / 2 = 45, while 0 dB would give 0.33 and is held at 1.
    struct Case { float threshDb, ratio, expected; };
    for (const auto c : { Case { 0.0f, 3.0f, 1.0f }, Case { -20.0f, 3.0f, 10.0f / 3.0f }, Case { -40.0f, 10.0f, 45.0f } })
    {
        CompRig r;
        r.set ("fx_comp_thresh", thresholdFor (c.threshDb));
        r.set ("fx_comp_ratio", ratioFor (c.ratio));
        r.set ("fx_comp_makeup", 1.0f);
        r.start();
        r.runConstant (0.3, 0.0f, 0.0f);
        EXPECT_NEAR (r.engine->getMakeupTarget(), c.expected, c.expected * 0.02f) << c.threshDb;
    }
}

TEST (VxRackFx_CompEngineTest, DryWetBlendsTheUncompressedInput)
{
    CompRig r;
    r.set ("fx_comp_thresh", thresholdFor (-20.0f));
    r.set ("fx_comp_ratio", ratioFor (3.0f));
    r.set ("fx_comp_dw", 0.25f);
    r.set ("fx_comp_gain", 0.75f); // +6 dB on the wet part only
    r.start();
    r.runConstant (0.3, 0.0f, 0.0f);
    auto out = r.runConstant (3.0, 1.0f, 1.0f);

    // The compressed part is 0.215 * 1.995 = 0.43, so the blend is 0.75 + 0.25 * 0.43 = 0.857.
    // Gain on the dry part as well would give a clearly higher value.
    const float compressed = std::pow (10.0f, -2.0f / 3.0f) * std::pow (10.0f, 6.0f / 20.0f);
    EXPECT_NEAR (out.getSample (1, out.getNumSamples() - 1), 0.75f + 0.25f * compressed, 0.01f);
}

TEST (VxRackFx_CompEngineTest, LevelListStaysBoundedWithoutAReader)
{
    CompRig r (48000.0, 64);
    r.start();
    // Runs 1200 blocks of 64 samples, more than twice the list's limit, before anything is taken
    // out.
    r.runConstant (64.0 * 1200 / 48000.0, 0.5f, 0.5f);
    std::vector<float> levels;
    r.model.takeLevels (levels);
    EXPECT_LE (levels.size(), 513u);
    EXPECT_FALSE (levels.empty());
    EXPECT_NEAR (levels.back(), 0.65f * 0.5f, 1.0e-6f);
}

TEST (VxRackFx_CompEngineTest, GainReductionIsPostedRightAfterAReset)
{
    CompRig r;
    r.set ("fx_comp_thresh", thresholdFor (-30.0f));
    r.set ("fx_comp_ratio", ratioFor (8.0f));
    r.start();
    r.runConstant (1.0, 1.0f, 1.0f);
    const double reduction = r.model.gainReduction.load();
    EXPECT_GT (reduction, 0.5);

    // Switching off and on: the first block after the reset posts at once.
    r.model.gainReduction.store (-1.0);
    // The -1 stored above cannot be a real reading, so finding the old reduction again proves a
    // fresh post. It has to arrive within the 256 samples that follow the reset.
    r.engine->clearBuffers();
    r.runConstant (256.0 / 48000.0, 1.0f, 1.0f);
    EXPECT_NEAR (r.model.gainReduction.load(), reduction, 0.05);
}
} // namespace
