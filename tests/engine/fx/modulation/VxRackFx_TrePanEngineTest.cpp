/*
 * Reads a tremolo and panner's gain curve directly by sending a constant 1 through it, so that
 * each output sample is the gain of its channel. From those curves the tests derive cycle length,
 * channel offset, depth and steepness. The rate tests instead read the LFO rate from the engine,
 * after letting it glide to its target, for free and tempo-synced modes. The last test sets a
 * transport position just before a block and checks that the block's first gain belongs to that
 * position.
 */
#include <gtest/gtest.h>

#include "engine/fx/modulation/ModFxRig.h"

#include <algorithm>
#include <cmath>

namespace
{
// The gains of both channels over `seconds` (a constant input of 1).
juce::AudioBuffer<float> gains (TrePanRig& r, double seconds)
{
    juce::AudioBuffer<float> b (2, r.rig.samples (seconds));
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), 1.0f, b.getNumSamples());
    r.rig.run (*r.engine, b);
    return b;
}

TEST (VxRackFx_TrePanEngineTest, DefaultsDipBothChannelsOncePerSecond)
{
    TrePanRig r;
    r.settle (0.1);
    // The 2.5 seconds leave room for the second search: the first minimum lies within second one,
    // and the next window starts half a second after it and lasts one more.
    const auto b = gains (r, 2.5);
    const int second = r.rig.samples (1.0);
    auto lowestIn = [&] (int from)
    {
        const float* d = b.getReadPointer (0);
        return (int) (std::min_element (d + from, d + from + second) - d);
    };
    const int first = lowestIn (0);
    EXPECT_NEAR (b.getSample (0, first), 0.0f, 1.0e-3f);
    // Starting half a cycle past the first minimum keeps that same dip out of the window. The 100
    // samples of slack cover the flat bottom of the wave, where neighbouring gains are almost
    // equal.
    EXPECT_NEAR (lowestIn (first + second / 2) - first, second, 100) << "1 Hz";
    EXPECT_NEAR (b.getMagnitude (0, 0, second), 1.0f, 1.0e-3f);
    for (int i = 0; i < b.getNumSamples(); ++i)
        ASSERT_NEAR (b.getSample (0, i), b.getSample (1, i), 1.0e-4f) << "offset clamps to 1e-6 cycles";
}

TEST (VxRackFx_TrePanEngineTest, HalfCycleOffsetPansAndDepthZeroHolds)
{
    {
        TrePanRig r;
        r.set ("fx_trepan_ph", 0.5f);
        r.settle (0.5); // the offset glides one step per block
        const auto b = gains (r, 1.0);
        // Opposite phases cancel in the sum: with gain (1 + x) / 2 on one side and (1 - x) / 2 on
        // the other, the total stays 1.
        for (int i = 0; i < b.getNumSamples(); i += 7)
            ASSERT_NEAR (b.getSample (0, i) + b.getSample (1, i), 1.0f, 2.0e-3f) << i;
    }
    {
        TrePanRig r;
        r.set ("fx_trepan_depth", 0.0f);
        r.settle (0.1);
        const auto b = gains (r, 1.0);
        // The limit is only about three float steps below 1, so depth 0 has to leave practically
        // no dip in either channel.
        EXPECT_GT (std::min (b.findMinMax (0, 0, b.getNumSamples()).getStart(),
                             b.findMinMax (1, 0, b.getNumSamples()).getStart()), 1.0f - 2.0e-7f);
    }
}

TEST (VxRackFx_TrePanEngineTest, ShapeBendsTowardsASquare)
{
    // The ends and the middle are fixed points of the bend: even at -0.99 the inputs 1, -1 and 0
    // still give 1, 0 and 0.5.
    EXPECT_FLOAT_EQ (VxRackFx_TrePanEngine::gainFor (1.0f, 1.0f, -0.99f), 1.0f);
    EXPECT_FLOAT_EQ (VxRackFx_TrePanEngine::gainFor (-1.0f, 1.0f, -0.99f), 0.0f);
    EXPECT_FLOAT_EQ (VxRackFx_TrePanEngine::gainFor (0.0f, 1.0f, -0.99f), 0.5f);

    for (const float shape : { 0.0f, 1.0f })
    {
        TrePanRig r;
        r.set ("fx_trepan_shape", shape);
        r.settle (0.1);
        const auto b = gains (r, 1.0);
        // Counts the samples on the slopes, between 0.1 and 0.9. A plain sine spends about 59
        // percent of its cycle there, while a near-square wave just passes through.
        int middle = 0;
        for (int i = 0; i < b.getNumSamples(); ++i)
            middle += (b.getSample (0, i) > 0.1f && b.getSample (0, i) < 0.9f) ? 1 : 0;
        const float share = (float) middle / (float) b.getNumSamples();
        if (shape == 0.0f)
            EXPECT_GT (share, 0.5f);
        else
            EXPECT_LT (share, 0.1f);
    }
}

TEST (VxRackFx_TrePanEngineTest, SyncedRatesFollowTheTempo)
{
    // The rate value picks one of eleven steps that halve from 32 beats down to 1/32. The added
    // 0.001 puts 3 / 10.9999 just above step 3 (0.27373 * 10.9999 = 3.011), so rounding cannot
    // drop it to step 2. At 120 bpm its 4 beats last 2 s, or 0.5 Hz; sync 2 stretches that by 3/2
    // and sync 3 shortens it to 2/3.
    struct Case { int sync; float rate; double bpm; float hz; };
    const Case cases[] = {
        { 1, 3.0f / 10.9999f + 0.001f, 120.0, 0.5f },        // 4 beats
        { 2, 3.0f / 10.9999f + 0.001f, 120.0, 1.0f / 3.0f }, // a 3 s cycle
        { 3, 3.0f / 10.9999f + 0.001f, 120.0, 0.75f },       // 1.333 s
        { 1, 1.0f, 120.0, 64.0f },                           // 1/32 beat
        { 1, 0.0f, 120.0, 1.0f / 16.0f },                    // 32 beats
        { 1, 3.0f / 10.9999f + 0.001f, 90.0, 0.375f },
        { 0, 1.0f, 120.0, 20.0f },
        { 0, 0.0f, 120.0, 0.05f },
    };

    for (const auto& c : cases)
    {
        TrePanRig r;
        r.model.setTempo (c.bpm);
        r.set ("fx_trepan_sync", (float) c.sync);
        r.set ("fx_trepan_rate", c.rate);
        r.settle (0.5); // the rate glides one step per block
        EXPECT_NEAR (r.engine->getLfoRate(), c.hz, 0.001f * c.hz) << c.sync << " " << c.rate << " " << c.bpm;
    }

    // Modulation reaches past 20 Hz in free mode: value 1 plus the largest amount.
    TrePanRig r;
    r.set ("fx_trepan_rate", 1.0f);
    r.set ("fx_trepan_rate_modsrc1", 8.0f);
    r.set ("fx_trepan_rate_moddep1", 1.0f);
    juce::FloatVectorOperations::fill (r.rig.modSources.getChannelPointer (0), 1.0f, r.rig.blockSize);
    r.settle (0.5);
    // The free map 0.05 * 400^v would reach 8000 Hz at v = 2. The modulation adds slightly less
    // than 1, so the rate ends just below that.
    EXPECT_GT (r.engine->getLfoRate(), 7000.0f);
    EXPECT_LT (r.engine->getLfoRate(), 8000.0f);
}

TEST (VxRackFx_TrePanEngineTest, TransportStartAlignsTheSyncedPhase)
{
    struct Case { double position; float firstGain; };
    // Triangle, a 4-beat cycle at 120 bpm: 6 quarter notes is half a cycle (+1, gain 1),
    // 5 a quarter (0, gain 0.5), 8 a whole cycle (-1, gain 0).
    for (const auto c : { Case { 6.0, 1.0f }, Case { 5.0, 0.5f }, Case { 8.0, 0.0f } })
    {
        TrePanRig r;
        r.set ("fx_trepan_wave", 1.0f);
        r.set ("fx_trepan_sync", 1.0f);
        r.set ("fx_trepan_rate", 3.0f / 10.9999f + 0.001f);
        // The rate has to finish its glide to the 4-beat cycle first. A phase that simply ran on
        // could match at most one of the three positions, so all three together prove the
        // alignment.
        r.settle (0.5);
        r.model.transportStartPosition.store (c.position);
        juce::AudioBuffer<float> b (2, r.rig.blockSize);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), 1.0f, b.getNumSamples());
        r.rig.run (*r.engine, b);
        r.model.transportStartPosition.store (-1.0);
        EXPECT_NEAR (b.getSample (0, 0), c.firstGain, 0.01f) << c.position;
    }
}
} // namespace
