/*
 * Measures a reverb mostly from outside, by sending in impulses and timing or weighing what comes
 * back, and checks the mapping of its parameters through the targets held by the engine and its
 * tank. Each test sets parameters on the rig's model, then starts the engine, then runs audio,
 * because construction alone does not attach it. Targets that ramp need some blocks of silence
 * before they can be read. The remaining tests cover low sample rates, modulation, switching off
 * and on again, and extreme settings under loud noise.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxEngineRig.h"
#include "engine/fx/models/FxReverbData.h"
#include "engine/fx/reverb/VxRackFx_ReverbEngine.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
struct ReverbRig
{
    explicit ReverbRig (double rate = 48000.0, int block = 256) : rig (rate, block)
    {
        model.initialise();
        engine = std::make_unique<VxRackFx_ReverbEngine> (&model);
    }

    // Kept apart from the constructor so that a test can set parameters first and have the engine
    // begin with them instead of gliding to them.
    void start() { rig.attach (*engine); }
    void set (const char* id, float value) { model.handlesParameter (id, value); }

    void runSilence (double seconds)
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        b.clear();
        rig.run (*engine, b);
    }

    FxEngineRig rig;
    // Declared before the engine, which holds a pointer to it: members are destroyed in reverse
    // order, so the engine goes first.
    FxReverbData model;
    std::unique_ptr<VxRackFx_ReverbEngine> engine;
};

int firstAbove (const juce::AudioBuffer<float>& b, int channel, int from, float threshold)
{
    for (int i = from; i < b.getNumSamples(); ++i)
        if (std::abs (b.getSample (channel, i)) > threshold)
            return i;
    // A result of -1 means that nothing exceeded the threshold, and it fails the comparisons with
    // a positive position.
    return -1;
}

TEST (VxRackFx_ReverbEngineTest, FirstReflectionsComeFromTheFirstTapsAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        ReverbRig r (rate, 512);
        r.set ("fx_reverb_pre", 0.0f);
        r.set ("fx_reverb_mix", 1.0f);
        r.start();
        auto out = r.rig.impulse (0.05, 1.0f, 1.0f);
        r.rig.run (*r.engine, out);

        // The search starts at sample 1 to step over the impulse's own position. The same 263 and
        // 353 at all four rates show that the taps are counted in samples and do not scale with
        // the rate.
        EXPECT_EQ (firstAbove (out, 0, 1, 1.0e-6f), 263) << rate;
        EXPECT_EQ (firstAbove (out, 1, 1, 1.0e-6f), 353) << rate;
    }
}

TEST (VxRackFx_ReverbEngineTest, PreDelayPostponesTheReflections)
{
    ReverbRig r;
    r.set ("fx_reverb_pre", 0.5f);
    r.set ("fx_reverb_mix", 1.0f);
    r.start();
    auto out = r.rig.impulse (0.5, 1.0f, 1.0f);
    r.rig.run (*r.engine, out);

    // At 0.5 this is 0.5 * (4.472 - 1) / 19 = 0.0914 s, or 4385 whole samples at 48000 Hz, so the
    // first reflection is due at 263 + 4385 = 4648.
    const float seconds = 0.5f * (std::pow (20.0f, 0.5f) - 1.0f) / 19.0f;
    const int expected = 263 + (int) std::floor (seconds * 48000.0f);
    EXPECT_NEAR (firstAbove (out, 0, 1, 1.0e-6f), expected, 2);
}

TEST (VxRackFx_ReverbEngineTest, LongerDecayGivesALongerTailThatStaysBounded)
{
    // Below any possible ratio, so the first and shortest decay passes and sets the mark for the
    // next one.
    double previousRatio = -1.0;
    for (const float decay : { 0.1f, 0.5f, 0.9f, 1.0f })
    {
        ReverbRig r;
        r.set ("fx_reverb_dec", decay);
        r.set ("fx_reverb_mix", 1.0f);
        r.start();
        auto out = r.rig.impulse (6.0, 1.0f, 1.0f);
        // Fills the left channel with a sine of about 382 Hz up to 0.1 s, to load the reverb with
        // more energy than one impulse. The early window opens at sample 4800, right where this
        // input stops, and thus holds only the tail.
        for (int i = 1; i < 4800; ++i)
            out.setSample (0, i, std::sin ((float) i * 0.05f));
        r.rig.run (*r.engine, out);

        ASSERT_TRUE (FxEngineRig::allFinite (out)) << decay;
        const double early = FxEngineRig::rms (out, 0, 4800, 48000);
        // The last of the six seconds. Dividing by the early second removes the overall level, so
        // the decays compare by how fast they fade.
        const double late = FxEngineRig::rms (out, 0, 5 * 48000, 48000);
        const double ratio = late / early;
        EXPECT_GT (ratio, previousRatio) << "decay " << decay;
        EXPECT_LT (ratio, 1.0) << "decay " << decay << " does not grow";
        EXPECT_LT (out.getMagnitude (0, out.getNumSamples()), 5.0f) << decay;
        previousRatio = ratio;
    }
    EXPECT_GT (previousRatio, 0.3) << "decay 1 (loop gain 0.999) still rings after five seconds";
}

TEST (VxRackFx_ReverbEngineTest, ParameterMappings)
{
    // Each row carries its own reader, because the targets live partly in the engine and partly in
    // its tank. Some rows show the curves: rate 0.1 gives 0.08 + 7.92 * (20^0.1 - 1) / 19 =
    // 0.2256, mix 0.25 gives a wet level of 0.5, and mix -9 is clamped to 0.
    struct Case { const char* id; float value; float expected; std::function<float (const VxRackFx_ReverbEngine&)> read; };
    const Case cases[] = {
        { "fx_reverb_dec", 1.0f, 0.999f, [] (const auto& e) { return e.getTank().getDecayTarget(); } },
        { "fx_reverb_dec", 0.5f, 0.7837f, [] (const auto& e) { return e.getTank().getDecayTarget(); } },
        { "fx_reverb_damp", 0.5f, 0.2612f, [] (const auto& e) { return e.getTank().getDampingTarget(); } },
        { "fx_reverb_rate", 0.1f, 0.2256f, [] (const auto& e) { return e.getTank().getLfoRateTarget(); } },
        { "fx_reverb_rate", 1.0f, 7.99f, [] (const auto& e) { return e.getTank().getLfoRateTarget(); } },
        { "fx_reverb_gain", 1.0f, 3.981f, [] (const auto& e) { return e.getOutputGainTarget(); } },
        { "fx_reverb_hp", 0.2f, 46.1f, [] (const auto& e) { return e.getCutoff (0); } },
        { "fx_reverb_lp", 0.8f, 8600.0f, [] (const auto& e) { return e.getCutoff (1); } },
        { "fx_reverb_mix", 0.25f, 0.5f, [] (const auto& e) { return e.getWetTarget(); } },
        { "fx_reverb_mix", 0.0f, 1.0f, [] (const auto& e) { return e.getDryTarget(); } },
        { "fx_reverb_mix", -9.0f, 0.0f, [] (const auto& e) { return e.getWetTarget(); } },
    };

    for (const auto& c : cases)
    {
        ReverbRig r;
        r.set (c.id, c.value);
        r.start();
        r.runSilence (0.5); // the cutoff ramps take one step per block
        // The fixed 0.002 is needed for rows that expect 0, where a relative tolerance alone would
        // vanish.
        EXPECT_NEAR (c.read (*r.engine), c.expected, 0.005f * std::abs (c.expected) + 0.002f) << c.id << " " << c.value;
    }

    ReverbRig alt;
    alt.set ("fx_reverb_mix", 0.25f);
    alt.set ("fx_reverb_mix_exp", 1.0f);
    alt.start();
    alt.runSilence (0.01);
    EXPECT_NEAR (alt.engine->getWetTarget(), 0.2117f, 0.003f);
    // The alternative mix law keeps more of the dry side: 0.866 is the square root of 1 - 0.25.
    EXPECT_NEAR (alt.engine->getDryTarget(), 0.866f, 0.003f);
}

TEST (VxRackFx_ReverbEngineTest, LowPassIsCappedAtHalfTheRate)
{
    struct Case { double rate; float lp; float damp; float cutoff; float damping; };
    // At 44100 Hz neither filter is limited. At 32000 Hz half the rate is 16000, which caps the
    // low-pass but not the damping at 14000; at 22050 Hz both stop at 11025.
    const Case cases[] = { { 44100.0, 1.0f, 0.0f, 19900.0f, 14000.0f }, { 32000.0, 1.0f, 0.0f, 16000.0f, 14000.0f },
                           { 22050.0, 1.0f, 0.0f, 11025.0f, 11025.0f } };
    for (const auto& c : cases)
    {
        ReverbRig r (c.rate);
        r.set ("fx_reverb_lp", c.lp);
        r.set ("fx_reverb_damp", c.damp);
        r.start();
        auto out = r.rig.impulse (1.0, 1.0f, 1.0f);
        r.rig.run (*r.engine, out);
        EXPECT_NEAR (r.engine->getCutoff (1), c.cutoff, 0.002f * c.cutoff) << c.rate;
        EXPECT_NEAR (r.engine->getTank().getDampingCutoff(), c.damping, 0.002f * c.damping) << c.rate;
        EXPECT_TRUE (FxEngineRig::allFinite (out)) << c.rate;
        EXPECT_LT (out.getMagnitude (0, out.getNumSamples()), 5.0f) << c.rate;
    }
}

TEST (VxRackFx_ReverbEngineTest, ModulationMovesRateAndDepth)
{
    ReverbRig r;
    r.set ("fx_reverb_rate", 0.0f);
    r.set ("fx_reverb_rate_modsrc1", 2.0f);
    r.set ("fx_reverb_rate_moddep1", 1.0f);
    r.set ("fx_reverb_dep", 0.0f);
    // Source 8 reads the first channel of the per-sample sources, while source 2 above reads the
    // second scalar, so the two kinds are tested together. Both base values are 0, which leaves
    // the modulation alone to lift the targets.
    r.set ("fx_reverb_dep_modsrc2", 8.0f);
    r.set ("fx_reverb_dep_moddep2", 0.5f);
    r.rig.modScalars.setSample (0, 1, 1.0f);
    r.rig.modSources.getSingleChannelBlock (0).fill (1.0f);
    r.start();
    r.runSilence (0.01);
    EXPECT_NEAR (r.engine->getTank().getLfoRateTarget(), 0.08f + 7.92f * 0.99999f, 0.02f);
    EXPECT_NEAR (r.engine->getTank().getLfoDepthTarget(), vxdsp::SharedSCurveTables::evaluate (0, 0.5f), 0.01f);
}

TEST (VxRackFx_ReverbEngineTest, SwitchingOffAfterTheFadeClearsTheTail)
{
    for (const bool waitForFade : { true, false })
    {
        ReverbRig r;
        r.set ("fx_reverb_mix", 1.0f);
        r.set ("fx_reverb_dec", 0.9f);
        r.start();
        auto out = r.rig.impulse (0.3, 1.0f, 1.0f);
        r.rig.run (*r.engine, out);

        r.set ("fx_reverb_onoff", 0.0f);
        // 0.1 s lets the fade-out finish, while 0.01 s switches back in the middle of it. Only the
        // first case may clear the tail.
        r.runSilence (waitForFade ? 0.1 : 0.01);
        r.set ("fx_reverb_onoff", 1.0f);

        juce::AudioBuffer<float> later (2, r.rig.samples (0.2));
        later.clear();
        r.rig.run (*r.engine, later);
        // Skips the first 0.1 s after switching on, so that the level is taken once the crossfade
        // is over.
        const float level = later.getMagnitude (0, 4800, later.getNumSamples() - 4800);
        if (waitForFade)
            EXPECT_EQ (level, 0.0f) << "the reverb restarts silent";
        else
            EXPECT_GT (level, 1.0e-4f) << "switching back within the crossfade keeps the tail";
    }
}

TEST (VxRackFx_ReverbEngineTest, ExtremeSettingsStayFinite)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        ReverbRig r (rate, 300);
        for (const char* id : { "fx_reverb_pre", "fx_reverb_dec", "fx_reverb_damp", "fx_reverb_rate", "fx_reverb_dep",
                                "fx_reverb_gain", "fx_reverb_hp", "fx_reverb_lp", "fx_reverb_mix" })
        {
            r.set (id, 9.0f);
            // The joined string is a temporary that lives until the end of this statement, so its
            // raw pointer is valid for the call but must not be kept.
            r.set ((juce::String (id) + "_modsrc1").toRawUTF8(), 9.0f);
            r.set ((juce::String (id) + "_moddep1").toRawUTF8(), 1.0f);
            r.set ((juce::String (id) + "_modsrc2").toRawUTF8(), 7.0f);
            r.set ((juce::String (id) + "_moddep2").toRawUTF8(), -1.0f);
        }
        // Comes after the loop, because the loop would otherwise overwrite the NaN with 9.
        r.set ("fx_reverb_dec", std::numeric_limits<float>::quiet_NaN());
        r.rig.modSources.getSingleChannelBlock (1).fill (-1.0f);
        r.rig.modScalars.setSample (0, 6, 1.0f);
        r.start();

        // The fixed seed repeats the same noise at each run, so a failure can be reproduced.
        juce::Random random (3);
        juce::AudioBuffer<float> b (2, r.rig.samples (3.0));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * 10.0f);
        r.rig.run (*r.engine, b);
        EXPECT_TRUE (FxEngineRig::allFinite (b)) << rate;
        // A loose ceiling against runaway growth: noise of +-10 through an output gain of about 4
        // can already come near 40.
        EXPECT_LT (b.getMagnitude (0, b.getNumSamples()), 500.0f) << rate;
    }
}
} // namespace
