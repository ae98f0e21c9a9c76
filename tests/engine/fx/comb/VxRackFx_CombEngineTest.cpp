/*
 * Tests the comb effect through its control laws, its echo timing, its stereo spread and its
 * behaviour at extreme settings. The rig attaches the engine on construction, so parameters set
 * afterwards reach a running engine and pass through ramps. Tests that read exact values therefore
 * play silence first. The others run noise or a sine and judge the output as a whole.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/comb/VxRackFx_CombEngine.h"
#include "engine/fx/models/FxCombData.h"

#include <cmath>

namespace
{
struct CombRig : public FxUnitRig<FxCombData, VxRackFx_CombEngine>
{
    explicit CombRig (double rate = 44100.0, int block = 256) : FxUnitRig (rate, block)
    {
        start();
    }

    // Advances the ramps without putting any signal into the delay line.
    void silence (double seconds)
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        b.clear();
        rig.run (*engine, b);
    }

};

TEST (VxRackFx_CombEngineTest, FeedbackCurveAlwaysFeedsBack)
{
    // h is the control value and c the expected coefficient. A control of 0 still gives 0.3, the
    // sign flips just below 0, and a control of 3 is held at 1.
    struct Case { float h, c; };
    for (const auto& c : { Case { 0.0f, 0.3f }, Case { -0.01f, -0.5214f }, Case { 0.5f, 0.8886f }, Case { 1.0f, 1.0f },
                           Case { -1.0f, -1.0f }, Case { 3.0f, 1.0f } })
        EXPECT_NEAR (VxRackFx_CombEngine::feedbackCoefficient (c.h), c.c, 1.0e-4f) << c.h;
}

TEST (VxRackFx_CombEngineTest, RateMixAndStereoLaws)
{
    // At full mix the wet and dry shares are both 0.707, so the dry signal never disappears. The
    // stereo control spans almost half an LFO cycle.
    struct Case { float rate, mix, stereo; float hz, wet, dry, offset; };
    const Case cases[] = { { 0.0f, 0.0f, 0.0f, 0.05002f, 0.0000707f, 1.0f, 0.000005f },
                           { 0.2f, 0.5f, 0.5f, 0.69355f, 0.49992f, 0.91418f, 0.25f },
                           { 1.0f, 1.0f, 1.0f, 19.9999f, 0.707f, 0.707f, 0.499995f } };
    for (const auto& c : cases)
    {
        CombRig r;
        r.set ("fx_comb_rate", c.rate);
        r.set ("fx_comb_mix", c.mix);
        r.set ("fx_comb_stereo", c.stereo);
        r.silence (0.5); // the rate and stereo ramps advance once per block
        // The tolerance is relative, because the rates range from 0.05 to 20 Hz.
        EXPECT_NEAR (r.engine->getLfoRateTarget(), c.hz, c.hz * 1.0e-4f) << c.rate;
        EXPECT_NEAR (r.engine->getWetTarget(), c.wet, 1.0e-5f) << c.mix;
        EXPECT_NEAR (r.engine->getDryTarget(), c.dry, 1.0e-5f) << c.mix;
        EXPECT_NEAR (r.engine->getStereoOffset(), c.offset, 1.0e-6f) << c.stereo;
    }

    CombRig r;
    // 3628 samples are about 82 ms at 44100 Hz.
    EXPECT_EQ (r.engine->getLineLength(), 3628);
}

TEST (VxRackFx_CombEngineTest, ShortestDelayEchoesAfterThirteenSamples)
{
    CombRig r;
    r.set ("fx_comb_delay", 0.0f);
    // Zero depth keeps the LFO from moving the delay, so the echo has a fixed place.
    r.set ("fx_comb_depth", 0.0f);
    r.set ("fx_comb_mix", 1.0f);
    r.set ("fx_comb_fb", 0.0f);
    r.silence (0.2); // the ramps settle

    auto b = r.rig.impulse (0.01, 1.0f, 1.0f);
    r.rig.run (*r.engine, b);

    // Dry share 0.707 at sample 0; the first echo of 0.742 x input around 13.23 samples.
    EXPECT_NEAR (b.getSample (0, 0), 0.707f, 0.01f);
    int peak = 1;
    // The search starts at 1 to skip the dry impulse. 13.23 is not a whole number, so the echo is
    // spread over neighbouring samples and the peak may fall on any of 12 to 14.
    for (int i = 1; i < 40; ++i)
        if (std::abs (b.getSample (0, i)) > std::abs (b.getSample (0, peak)))
            peak = i;
    EXPECT_GE (peak, 12);
    EXPECT_LE (peak, 14);
    // The window covers samples 10 to 23. It gathers the spread echo and ends before 26.46, twice
    // the delay.
    EXPECT_NEAR (FxEngineRig::windowSum (b, 0, 17, 7), 0.742f, 0.06f);
}

TEST (VxRackFx_CombEngineTest, StereoOffsetSeparatesTheChannels)
{
    for (const float stereo : { 0.0f, 1.0f })
    {
        CombRig r;
        r.set ("fx_comb_stereo", stereo);
        r.set ("fx_comb_rate", 0.8f);
        r.set ("fx_comb_depth", 0.9f);
        juce::AudioBuffer<float> b (2, r.rig.samples (0.5));
        juce::Random random (3);
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            // Both channels get the same noise, so a difference at the output can only come from
            // the engine.
            const float x = random.nextFloat() - 0.5f;
            b.setSample (0, i, x);
            b.setSample (1, i, x);
        }
        r.rig.run (*r.engine, b);
        double difference = 0.0;
        for (int i = 0; i < b.getNumSamples(); ++i)
            difference += juce::square ((double) b.getSample (0, i) - b.getSample (1, i));
        // Dividing by the left channel's level makes the limits independent of the output's
        // loudness.
        const double relative = std::sqrt (difference / b.getNumSamples()) / FxEngineRig::rms (b, 0, 0, b.getNumSamples());
        if (stereo == 0.0f)
            EXPECT_LT (relative, 0.25) << "only the minimum offset of 0.000005 cycles";
        else
            EXPECT_GT (relative, 0.5);
    }
}

TEST (VxRackFx_CombEngineTest, ExtremeSettingsStayFiniteAndBounded)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        CombRig r (rate, 64);
        for (const char* id : { "fx_comb_rate", "fx_comb_depth", "fx_comb_stereo", "fx_comb_mix", "fx_comb_delay",
                                "fx_comb_fb", "fx_comb_delay_moddep1", "fx_comb_fb_moddep1" })
            r.set (id, 1.0e9f);
        // Source 8 reads the first modulation channel and source 2 the wheel, both held at 1
        // below, so modulation pushes settings that are already far out of range.
        r.set ("fx_comb_delay_modsrc1", 8.0f);
        r.set ("fx_comb_fb_modsrc1", 2.0f);
        r.rig.modScalars.setSample (0, 1, 1.0f);
        r.rig.modSources.getSingleChannelBlock (0).fill (1.0f);

        juce::AudioBuffer<float> b (2, r.rig.samples (0.3));
        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, 4.0f * std::sin (0.05f * (float) i));
        r.rig.run (*r.engine, b);
        EXPECT_TRUE (FxEngineRig::allFinite (b)) << rate;
        // The limit is five times the input peak of 4, which catches feedback that grows while
        // still finite.
        EXPECT_LT (b.getMagnitude (0, b.getNumSamples()), 20.0f) << rate;
    }
}
} // namespace
