#include <gtest/gtest.h>

#include "dsp/kernels/RandomSeed.h"
#include "engine/fx/host/ChainRig.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Two racks with the same chain: `test` runs through the host as always;
// `reference` runs the same engines in order directly, so nothing is ever
// skipped. Every block goes through both and their outputs are compared.
struct SilencePair
{
    explicit SilencePair (const juce::String& order)
    {
        // Both racks draw the same random seeds.
        for (auto* rig : { &test, &reference })
        {
            vxdsp::restartRandomSeeds();
            *rig = std::make_unique<ChainRig> (block);
            (*rig)->order.setOrderText (order);
            (*rig)->settle();
        }
    }

    static float burst (int ch, juce::int64 i)
    {
        return 0.5f * std::sin (0.0288f * (float) i + (float) ch) * std::exp (-(float) i / 9600.0f);
    }

    // One block of burst (when `loud`) or of silence; returns the largest
    // difference between the racks and whether the test rack's block is all
    // exact zeros.
    float step (bool loud, bool& exactSilence)
    {
        juce::AudioBuffer<float> a (2, block), b (2, block);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
            {
                const float x = loud ? burst (ch, burstPosition + i) : 0.0f;
                a.setSample (ch, i, x);
                b.setSample (ch, i, x);
            }
        burstPosition = loud ? burstPosition + block : 0;

        test->process (a);
        juce::dsp::AudioBlock<float> view (b);
        for (int k = 0; k < reference->rack.getNumEngines(); ++k)
            reference->rack.getEngine (k)->process (juce::dsp::ProcessContextReplacing<float> (view));

        float difference = 0.0f;
        exactSilence = true;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
            {
                const float d = std::abs (a.getSample (ch, i) - b.getSample (ch, i));
                difference = std::isnan (d) || d > difference ? d : difference;
                exactSilence = exactSilence && a.getSample (ch, i) == 0.0f;
            }
        worst = std::isnan (difference) || difference > worst ? difference : worst;
        return difference;
    }

    float step (bool loud)
    {
        bool ignored = false;
        return step (loud, ignored);
    }

    void play (double seconds)
    {
        for (int n = 0; n < blocksFor (seconds); ++n)
            step (true);
    }

    // Silence until every unit the table lets idle is idle, at most `limit`
    // seconds; true when they all became idle.
    bool silenceUntilIdle (double limit)
    {
        for (int n = 0; n < blocksFor (limit); ++n)
        {
            step (false);
            if (allIdle())
                return true;
        }
        return false;
    }

    bool allIdle() const
    {
        bool any = false;
        for (int k = 0; k < test->rack.getNumEngines(); ++k)
        {
            const int type = test->rack.getEngine (k)->getRackType();
            if (FxTypeTable::find (type)->idle == FxTypeTable::Idle::afterTail)
            {
                any = true;
                if (! test->rack.isUnitIdle (type))
                    return false;
            }
        }
        return any;
    }

    bool anyIdle() const
    {
        for (int type = FxTypeTable::firstRackType; type <= FxTypeTable::lastRackType; ++type)
            if (test->rack.isUnitIdle (type))
                return true;
        return false;
    }

    int blocksFor (double seconds) const { return (int) std::ceil (seconds * 48000.0 / block); }

    static constexpr int block = 480;
    std::unique_ptr<ChainRig> test, reference;
    juce::int64 burstPosition = 0;
    float worst = 0.0f;
};

// A skipped unit leaves out less than -120 dBFS of its own output.
constexpr float bound = VxRackFx_MainEngine::silenceLevel;
// In a chain the reverb carries what the skipped delay before it left out,
// with its own gain.
constexpr float chainBound = 4.0f * bound;

TEST (VxRackFx_MainEngineSilence, DelayAndReverbIdleOnceTheTailDiesAndResumeAsIfTheyNeverHad)
{
    // A long delay after a short burst: silence between the echoes must not
    // idle the delay while an echo waits in its line.
    SilencePair pair ("FxChain:100 320");
    for (auto* rig : { pair.test.get(), pair.reference.get() })
        rig->models.delay.handlesParameter ("fx_delay_time", 0.9f);
    pair.play (0.05);
    EXPECT_FALSE (pair.anyIdle());

    ASSERT_TRUE (pair.silenceUntilIdle (120.0)) << "delay and reverb idle once their tails are under -120 dBFS";
    EXPECT_TRUE (pair.test->rack.isUnitIdle (10));
    EXPECT_TRUE (pair.test->rack.isUnitIdle (32));

    for (int n = 0; n < pair.blocksFor (1.0); ++n)
    {
        bool exactSilence = false;
        pair.step (false, exactSilence);
        ASSERT_TRUE (exactSilence) << "an idle rack gives exact silence, block " << n;
    }
    EXPECT_TRUE (pair.allIdle());
    EXPECT_LE (pair.worst, chainBound) << "no echo was lost while the delay idled";

    // The first loud block is computed again, with the state the reference has.
    pair.step (true);
    EXPECT_FALSE (pair.test->rack.isUnitIdle (10));
    EXPECT_FALSE (pair.test->rack.isUnitIdle (32));
    pair.play (0.5);
    ASSERT_TRUE (pair.silenceUntilIdle (120.0));
    EXPECT_LE (pair.worst, chainBound) << "the idle rack stays within -120 dB of the one that never idled";

    // A parameter change wakes the unit while the input stays silent.
    for (auto* rig : { pair.test.get(), pair.reference.get() })
        rig->models.reverb.handlesParameter ("fx_reverb_dec", 0.9f);
    pair.step (false);
    EXPECT_FALSE (pair.test->rack.isUnitIdle (32));
    EXPECT_TRUE (pair.test->rack.isUnitIdle (10));
    pair.play (0.5);
    ASSERT_TRUE (pair.silenceUntilIdle (120.0));
    EXPECT_LE (pair.worst, chainBound);

    // A new delay time glides in while the input is silent; the unit idles
    // only once the glide is over.
    for (auto* rig : { pair.test.get(), pair.reference.get() })
        rig->models.delay.handlesParameter ("fx_delay_time", 0.3f);
    ASSERT_TRUE (pair.silenceUntilIdle (120.0));
    pair.play (0.5);
    ASSERT_TRUE (pair.silenceUntilIdle (120.0));
    EXPECT_LE (pair.worst, chainBound);
}

TEST (VxRackFx_MainEngineSilence, EveryTypeIdlesByItsRuleAndResumesWithinTheBound)
{
    for (const auto& entry : FxTypeTable::entries())
    {
        SCOPED_TRACE (entry.name);
        SilencePair pair ("FxChain:" + juce::String (entry.rackType * 10));
        ASSERT_EQ (pair.test->rack.getNumEngines(), 1);

        pair.play (0.3);

        if (entry.idle == FxTypeTable::Idle::never)
        {
            for (int n = 0; n < pair.blocksFor (3.0 * VxRackFx_MainEngine::idleHoldSeconds); ++n)
            {
                pair.step (false);
                ASSERT_FALSE (pair.anyIdle()) << "block " << n;
            }
        }
        else
        {
            ASSERT_TRUE (pair.silenceUntilIdle (60.0));
            for (int n = 0; n < pair.blocksFor (0.5); ++n)
            {
                bool exactSilence = false;
                pair.step (false, exactSilence);
                ASSERT_TRUE (exactSilence) << "block " << n;
            }
        }

        pair.play (0.3);
        for (int n = 0; n < pair.blocksFor (1.0); ++n)
            pair.step (false);
        EXPECT_LE (pair.worst, bound);
    }
}

TEST (VxRackFx_MainEngineSilence, SkippingAndResumingAllocateNothing)
{
    SilencePair pair ("FxChain:100 190 320 330");
    pair.play (0.2);
    ASSERT_TRUE (pair.silenceUntilIdle (120.0));

    juce::AudioBuffer<float> buffer (2, pair.block);
    auto run = [&] (float level)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), level, pair.block);
        AllocationCounter::start();
        pair.test->process (buffer);
        return AllocationCounter::stop();
    };

    EXPECT_EQ (run (0.0f), 0) << "idle";
    EXPECT_EQ (run (0.5f), 0) << "resuming";
    EXPECT_EQ (run (1.0e-9f), 0);
}

TEST (VxRackFx_MainEngineSilence, AQuietInputLouderThanTheHoldWakesTheUnit)
{
    // Clip drives its input up: an idle unit must not swallow an input above
    // the level it was shown to keep under -120 dBFS.
    SilencePair pair ("FxChain:270 330");
    pair.test->models.util.handlesParameter ("fx_utility_gain", 1.0f);
    pair.reference->models.util.handlesParameter ("fx_utility_gain", 1.0f);
    pair.play (0.2);
    ASSERT_TRUE (pair.silenceUntilIdle (60.0));

    juce::AudioBuffer<float> a (2, pair.block);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (a.getWritePointer (ch), 5.0e-7f, pair.block);
    pair.test->process (a);
    EXPECT_FALSE (pair.test->rack.isUnitIdle (27));
    EXPECT_FALSE (pair.test->rack.isUnitIdle (33));
    EXPECT_NE (a.getSample (0, pair.block - 1), 0.0f);
}
} // namespace
