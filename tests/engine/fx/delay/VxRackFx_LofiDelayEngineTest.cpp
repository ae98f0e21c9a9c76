/*
 * Checks the lofi delay's own stages: the bit depth with its level count and noise, the bypass of
 * the quantiser, the low-pass cutoff, and finite output at extreme settings. The rig sets mix to 1
 * and feedback to 0, so the output is a single wet echo that shows what these stages do to it.
 * Level and cutoff move gradually, so the length of each run decides whether a test sees a ramp or
 * a settled value.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/delay/VxRackFx_LofiDelayEngine.h"
#include "engine/fx/models/FxLofiDelayData.h"

#include <cmath>

namespace
{
struct LofiDelayRig : public FxUnitRig<FxLofiDelayData, VxRackFx_LofiDelayEngine>
{
    explicit LofiDelayRig (double rate = 48000.0, int block = 256) : FxUnitRig (rate, block)
    {
        set ("fx_lofidelay_sync", 0.0f);
        set ("fx_lofidelay_time", 0.2f);
        set ("fx_lofidelay_fb", 0.0f);
        set ("fx_lofidelay_hp", 0.0f);
        set ("fx_lofidelay_lp", 1.0f);
        set ("fx_lofidelay_lr", 0.5f);
        set ("fx_lofidelay_mix", 1.0f);
        set ("fx_lofidelay_bit", 0.4f);
        set ("fx_lofidelay_lofilp", 1.0f);
        start();
    }

    juce::AudioBuffer<float> runSine (float level, double seconds)
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        // 0.02 radians per sample is about 153 Hz at 48 kHz; the pitch rises with the sample rate.
        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, level * std::sin (0.02f * (float) i));
        rig.run (*engine, b);
        return b;
    }

};

TEST (VxRackFx_LofiDelayEngineTest, BitDepthGivesLevelsAndNoise)
{
    struct Case { float bit; int bits; };
    // The depth runs from 2 to 16 bits, and a position outside 0 to 1 acts as the nearer end. 16
    // bits are reached slightly before position 1, a difference the bypass test relies on.
    const Case cases[] = { { 0.4f, 8 }, { 0.0f, 2 }, { 0.999f, 16 }, { 0.5f, 9 }, { 1.0f, 16 }, { -4.0f, 2 }, { 0.9f, 15 } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (VxRackFx_LofiDelayEngine::bitsFor (c.bit), c.bits) << c.bit;
        LofiDelayRig d;
        d.set ("fx_lofidelay_bit", c.bit);
        d.runSine (0.1f, 0.01);
        // 8 bits give 2^8 - 1 = 255 levels and a noise amplitude of 1 / 256, so the noise shrinks
        // by half with each added bit.
        const float levels = std::exp2 ((float) c.bits) - 1.0f;
        EXPECT_FLOAT_EQ (d.engine->getLevelTarget(), levels) << c.bit;
        EXPECT_FLOAT_EQ (d.engine->getNoiseAmplitude(), 1.0f / (levels + 1.0f)) << c.bit;
    }
}

TEST (VxRackFx_LofiDelayEngineTest, QuantiserIsBypassedOnlyAtFullDepthOnceSettled)
{
    LofiDelayRig d;
    d.set ("fx_lofidelay_bit", 1.0f);
    // 0.01 s covers only two blocks, too few for the ramp up from the rig's 8 bits. The 0.3 s that
    // follow are about 56 blocks.
    d.runSine (0.3f, 0.01);
    EXPECT_TRUE (d.engine->wasQuantising()); // the level ramp still moves
    d.runSine (0.3f, 0.3);                   // 48 blocks settle it
    EXPECT_FALSE (d.engine->wasQuantising());
    // The level count stays the same here, so no ramp is involved: it is the position below 1 that
    // brings the quantiser back.
    d.set ("fx_lofidelay_bit", 0.9999f);     // still 16 bits, but below 1
    d.runSine (0.3f, 0.01);
    EXPECT_TRUE (d.engine->wasQuantising());

    // Mode 2 silences a wet signal below 0.005; without the quantiser it passes.
    for (const float bit : { 0.5f, 1.0f })
    {
        LofiDelayRig q;
        q.set ("fx_lofidelay_mode", 2.0f);
        q.set ("fx_lofidelay_bit", bit);
        const auto out = q.runSine (0.002f, 1.0);
        // Only the second half is measured. With bit at 1 the quantiser stays active until its
        // ramp ends after 48 * 256 = 12288 samples, about 0.26 s, and would silence the tone until
        // then.
        const float peak = out.getMagnitude (q.rig.samples (0.5), q.rig.samples (0.5));
        if (bit < 1.0f)
            EXPECT_EQ (peak, 0.0f);
        else
            EXPECT_GT (peak, 0.001f);
    }
}

TEST (VxRackFx_LofiDelayEngineTest, LofiLowPassCutoffAndRanges)
{
    struct Case { double rate; float position; float hz; };
    // At 32 kHz the cutoff is held at 0.4995 * 32000 = 15984 Hz, just under half the sample rate.
    // The higher rates have room for the full 18980 Hz and share the same curve.
    const Case cases[] = { { 44100.0, 1.0f, 18980.0f }, { 48000.0, 1.0f, 18980.0f }, { 48000.0, 0.5f, 3880.0f },
                           { 48000.0, 0.0f, 500.0f }, { 32000.0, 1.0f, 15984.0f }, { 96000.0, 0.5f, 3880.0f } };

    for (const auto& c : cases)
    {
        LofiDelayRig d (c.rate);
        d.set ("fx_lofidelay_lofilp", c.position);
        d.runSine (0.1f, 0.3);
        EXPECT_NEAR (d.engine->getLofiCutoff(), c.hz, c.hz * 0.01f) << c.rate << " " << c.position;
    }

    // A 1 kHz tone is cut by the 500 Hz low-pass at 0 and passes at 1.
    auto level = [] (float position)
    {
        LofiDelayRig d;
        // Full depth takes the quantiser out, so the two levels differ only through the low-pass.
        d.set ("fx_lofidelay_bit", 1.0f);
        d.set ("fx_lofidelay_lofilp", position);
        juce::AudioBuffer<float> b (2, 48000);
        for (int i = 0; i < 48000; ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, 0.3f * std::sin (juce::MathConstants<float>::twoPi * 1000.0f * (float) i / 48000.0f));
        d.rig.run (*d.engine, b);
        return FxEngineRig::rms (b, 0, 24000, 20000);
    };
    // A single pole at 500 Hz would still pass about 0.45 of a 1 kHz tone, so the limit of 0.3
    // also demands a steeper slope.
    EXPECT_LT (level (0.0f), 0.3 * level (1.0f));
}

TEST (VxRackFx_LofiDelayEngineTest, ExtremeSettingsStayFinite)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const int mode : { 0, 1, 2, 7 })
        {
            LofiDelayRig e (rate, 333);
            e.set ("fx_lofidelay_fb", 1.0f);
            e.set ("fx_lofidelay_ppong", 1.0f);
            e.set ("fx_lofidelay_mode", (float) mode);
            e.set ("fx_lofidelay_bit", 0.0f);
            for (const char* group : { "fx_lofidelay_bit", "fx_lofidelay_lofilp", "fx_lofidelay_time" })
            {
                e.set ((juce::String (group) + "_modsrc1").toRawUTF8(), 8.0f);
                e.set ((juce::String (group) + "_moddep1").toRawUTF8(), -1.0f);
            }
            for (int i = 0; i < 333; ++i)
                e.rig.modSources.setSample (0, i, std::sin ((float) i * 0.03f));
            // Set after the modulation routing, so the NaN becomes the base value of a parameter
            // that is being modulated. The sine swings both ways, which also pushes bit below its
            // base of 0 for part of each cycle.
            e.set ("fx_lofidelay_lofilp", std::numeric_limits<float>::quiet_NaN());
            const auto out = e.runSine (2.0f, 0.5);
            ASSERT_TRUE (FxEngineRig::allFinite (out)) << rate << " mode " << mode;
            EXPECT_LT (out.getMagnitude (0, out.getNumSamples()), 10.0f) << rate;
        }
}
} // namespace
