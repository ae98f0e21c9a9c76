/*
 * Runs the lofi unit on known signals and compares its output and its reported targets with values
 * worked out by hand. Settings go in through parameter ids, audio is processed in place by the
 * rig, and the getters or the buffer are read afterwards. Several parameters ramp while audio
 * runs, so the tests process some signal before they look at settled values.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/lofi/VxRackFx_LofiEngine.h"
#include "engine/fx/models/FxLofiData.h"

#include <cmath>

namespace
{
struct LofiRig : public FxUnitRig<FxLofiData, VxRackFx_LofiEngine>
{
    explicit LofiRig (double rate = 48000.0, int block = 256) : FxUnitRig (rate, block)
    {
        start();
    }

    // The phase starts from zero on each call and both channels get the same sine, so two rigs
    // given equal arguments receive identical input.
    juce::AudioBuffer<float> runSine (float hz, float level, double seconds)
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, level * std::sin (juce::MathConstants<float>::twoPi * hz * (float) i / (float) rig.sampleRate));
        // Kept before the run because the engine overwrites b; the dry/wet check needs the
        // untouched signal.
        input = b;
        rig.run (*engine, b);
        return b;
    }

    juce::AudioBuffer<float> input;
};

TEST (VxRackFx_LofiEngineTest, ParameterCurves)
{
    struct Case { float position; int bits; int rate; };
    // The bit counts fit 2 + 14 x position, rounded: 0.9 gives 14.6 and so 15. Position -3 gives
    // the same results as 0, so low positions are clamped.
    const Case cases[] = { { 1.0f, 16, 44100 }, { 0.5f, 9, 8141 }, { 0.0f, 2, 100 }, { -3.0f, 2, 100 }, { 0.9f, 15, 32098 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (VxRackFx_LofiEngine::bitsFor (c.position), c.bits) << c.position;
        EXPECT_NEAR (VxRackFx_LofiEngine::holdRateFor (c.position), c.rate, 2) << c.position;
    }

    LofiRig d;
    d.set ("fx_lofi_bit", 0.5f);
    d.set ("fx_lofi_qua", 0.0f);
    d.set ("fx_lofi_hp", 1.0f);
    d.set ("fx_lofi_lp", 0.0f);
    d.runSine (100.0f, 0.1f, 0.01);
    // Position 0.5 is 9 bits, hence 2^9 - 1 = 511 levels and a noise amount of 1 / 2^9.
    EXPECT_FLOAT_EQ (d.engine->getLevelTarget(), 511.0f);
    EXPECT_FLOAT_EQ (d.engine->getNoiseAmount(), 1.0f / 512.0f);
    EXPECT_NEAR (d.engine->getPreGainTarget(), 0.2f, 1.0e-3f);
    EXPECT_LT (d.engine->getHighPassHz(), 30.0f); // the ramp moves one step per block
    d.runSine (100.0f, 0.1f, 0.5);
    EXPECT_NEAR (d.engine->getHighPassHz(), 1500.0f, 1.0f);
    EXPECT_NEAR (d.engine->getLowPassHz(), 100.0f, 0.1f);

    // Defaults: low-passes at min (21000, 0.47 x rate).
    LofiRig mid (96000.0), lo (32000.0);
    // 0.47 x 96000 is 45120, so the 21000 limit wins there; 0.47 x 32000 is 15040, so the rate
    // decides.
    mid.runSine (100.0f, 0.1f, 0.3);
    lo.runSine (100.0f, 0.1f, 0.3);
    EXPECT_NEAR (mid.engine->getLowPassHz(), 21000.0f, 5.0f);
    EXPECT_NEAR (lo.engine->getLowPassHz(), 0.47f * 32000.0f, 1.0f);
}

TEST (VxRackFx_LofiEngineTest, HoldTakesANewSampleAtTheReducedRate)
{
    // A slow triangle is held in steps; each new held value is a jump, the
    // filters between jumps only drift a little.
    for (const float position : { 0.0f, 0.25f })
    {
        LofiRig d;
        d.set ("fx_lofi_sr", position);
        const int period = 44100 / VxRackFx_LofiEngine::holdRateFor (position);
        // The input moves about 0.05 during one hold, whatever the rate, so a normal jump clears
        // the 0.02 threshold below.
        const float slope = 0.05f / (float) period;
        juce::AudioBuffer<float> b (2, 48000);
        float v = 0.0f, dir = 1.0f;
        for (int i = 0; i < 48000; ++i)
        {
            v += dir * slope;
            if (std::abs (v) > 0.8f)
                dir = -dir;
            b.setSample (0, i, v);
            b.setSample (1, i, v);
        }
        d.rig.run (*d.engine, b);

        int events = 0, lastEvent = -100;
        const int from = 4800, count = 38400;
        // A jump is smeared over a few samples by the filters; the gap of 4 keeps it from being
        // counted twice.
        for (int i = from; i < from + count; ++i)
            if (std::abs (b.getSample (0, i) - b.getSample (0, i - 1)) > 0.02f && i - lastEvent >= 4)
            {
                ++events;
                lastEvent = i;
            }
        // Holds are counted per sample against 44100, not the rig's 48000: at rate 100, 38400
        // samples give about 87 jumps. The tolerance also covers holds that span a turn of the
        // triangle and jump less.
        const double expected = (double) count * VxRackFx_LofiEngine::holdRateFor (position) / 44100.0;
        EXPECT_NEAR (events, expected, expected * 0.05 + 3) << position;
    }

    // At the top of the range the hold stage stands aside.
    LofiRig full;
    full.runSine (200.0f, 0.5f, 0.1);
    EXPECT_EQ (full.engine->getHoldRate(), 44100);
}

TEST (VxRackFx_LofiEngineTest, QuantiserGridQualityAndMix)
{
    // 2 bits, quality 1: the quantised samples are multiples of 2/3 before
    // the filters; with the filters at their widest the output stays near them.
    LofiRig d;
    d.set ("fx_lofi_bit", 0.0f);
    d.set ("fx_lofi_mode", 2.0f);
    const auto out = d.runSine (300.0f, 0.9f, 0.5);
    int onGrid = 0;
    for (int i = 9600; i < 24000; ++i)
    {
        // Scaling by 1.5 maps the grid -2/3, 0, 2/3 to -1, 0, 1, so the distance to the nearest
        // integer is the grid error.
        const float k = out.getSample (0, i) * 1.5f;
        onGrid += std::abs (k - std::round (k)) < 0.1f && std::abs (k) < 1.1f;
    }
    EXPECT_GT (onGrid, (24000 - 9600) * 8 / 10); // -2/3, 0, 2/3, smeared a little by the filters

    // Dry/wet 0.5 with the unit's other stages neutral: half the input plus half the treated signal.
    LofiRig m, wetOnly;
    // The two rigs differ in the mix alone, so wetOnly supplies the treated half.
    m.set ("fx_lofi_dw", 0.5f);
    m.set ("fx_lofi_sr", 0.6f);
    wetOnly.set ("fx_lofi_sr", 0.6f);
    const auto mixed = m.runSine (200.0f, 0.5f, 0.3);
    const auto wet = wetOnly.runSine (200.0f, 0.5f, 0.3);
    for (int i = 9600; i < 9700; ++i)
        ASSERT_NEAR (mixed.getSample (0, i), 0.5f * (wet.getSample (0, i) + m.input.getSample (0, i)), 1.0e-4f) << i;

    // Extreme settings at every rate stay finite.
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        LofiRig e (rate, 300);
        for (const auto& id : e.model.parameterIds)
        {
            if (id.endsWith ("_modsrc1"))
                e.model.handlesParameter (id, 8.0f);
            else if (id.endsWith ("_moddep1"))
                e.model.handlesParameter (id, -1.0f);
        }
        for (int i = 0; i < 300; ++i)
            e.rig.modSources.setSample (0, i, std::sin ((float) i * 0.1f));
        // NaN goes in after the loop so that no later write replaces it.
        e.set ("fx_lofi_qua", std::numeric_limits<float>::quiet_NaN());
        e.set ("fx_lofi_bit", 0.0f);
        e.set ("fx_lofi_mode", 1.0f);
        const auto o = e.runSine (5000.0f, 3.0f, 0.3);
        ASSERT_TRUE (FxEngineRig::allFinite (o)) << rate;
    }
}
} // namespace
