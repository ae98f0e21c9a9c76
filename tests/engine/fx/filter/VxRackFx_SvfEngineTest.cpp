/*
 * Checks the state variable filter effect at three levels: its static laws for morph gains and
 * cutoff, the sound it makes of sines, and the state it exposes after a run. Settings go in
 * through the rig, audio is rendered, and then the engine's getters or the model's display
 * coefficients are read. The cutoff position starts at 0 and glides, so a test either measures
 * late in the run, renders many blocks until it settles, or checks the glide itself.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/filter/VxRackFx_SvfEngine.h"
#include "engine/fx/models/FxSvfData.h"

#include <cmath>

namespace
{
struct SvfRig : public FxUnitRig<FxSvfData, VxRackFx_SvfEngine>
{
    explicit SvfRig (double rate = 48000.0, int block = 256) : FxUnitRig (rate, block)
    {
        start();
    }

    // RMS of channel 0 over the last half of a sine run through the engine.
    double sineRms (float hz, double seconds = 0.5, float level = 0.5f)
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, level * std::sin (juce::MathConstants<float>::twoPi * hz * (float) i / (float) rig.sampleRate));
        rig.run (*engine, b);
        // Kept whole so that a test can also look at peaks and non-finite samples in both
        // channels, which the returned RMS of one channel would miss.
        last = b;
        return FxEngineRig::rms (b, 0, b.getNumSamples() / 2, b.getNumSamples() / 2);
    }

    juce::AudioBuffer<float> last;
};

TEST (VxRackFx_SvfEngineTest, MorphGainsBlendTheThreeOutputs)
{
    SvfRig s;
    struct Case { float m, lp, bp, hp; };
    // The blend has equal power: the squares of the three gains add up to 1. Position 0.125 is a
    // quarter of the way from low-pass at 0 to band-pass at 0.5, so the band-pass gain is sqrt
    // (0.25) = 0.5 and the low-pass gain sqrt (0.75). Positions outside 0..1 clamp to the ends.
    const Case cases[] = { { 0.0f, 1.0f, 0.0f, 0.0f }, { 0.125f, std::sqrt (0.75f), 0.5f, 0.0f },
                           { 0.5f, 0.0f, 1.0f, 0.0f }, { 0.75f, 0.0f, std::sqrt (0.5f), std::sqrt (0.5f) },
                           { 1.0f, 0.0f, 0.0f, 1.0f }, { 1.7f, 0.0f, 0.0f, 1.0f }, { -0.2f, 1.0f, 0.0f, 0.0f } };
    for (const auto& c : cases)
    {
        const auto g = s.engine->modeGains (c.m);
        EXPECT_NEAR (g[0], c.lp, 0.01f) << c.m;
        EXPECT_NEAR (g[1], c.bp, 0.01f) << c.m;
        EXPECT_NEAR (g[2], c.hp, 0.01f) << c.m;
    }
}

TEST (VxRackFx_SvfEngineTest, TypesPassTheirBandAroundTheCutoff)
{
    // Cutoff 0.5 at 48 kHz: 20 x (22000 / 20)^0.5 = 663 Hz.
    struct Case { int type; float lowHz, highHz; bool lowPasses, highPasses; };
    // The two test tones lie more than a factor of ten from the cutoff on either side (663 / 60 =
    // 11, 8000 / 663 = 12), so they are clearly in the pass band or the stop band.
    const Case cases[] = { { 0, 60.0f, 8000.0f, true, false }, { 2, 60.0f, 8000.0f, false, true } };

    for (const auto& c : cases)
    {
        double rms[2];
        for (int k = 0; k < 2; ++k)
        {
            // A new engine for each tone: the first tone would otherwise leave its filter state
            // and an already settled cutoff to the second.
            SvfRig s;
            s.set ("fx_svf_ftype", (float) c.type);
            s.set ("fx_svf_cf", 0.5f);
            rms[k] = s.sineRms (k == 0 ? c.lowHz : c.highHz);
        }
        // RMS of the 0.5 input sine, about 0.354. A passed tone may differ from it by 15 %, a
        // blocked one may keep at most 10 % of it.
        const double through = 0.5 / std::sqrt (2.0);
        EXPECT_NEAR (rms[0], c.lowPasses ? through : 0.0, through * (c.lowPasses ? 0.15 : 0.1)) << "type " << c.type;
        EXPECT_NEAR (rms[1], c.highPasses ? through : 0.0, through * (c.highPasses ? 0.15 : 0.1)) << "type " << c.type;
    }

    SvfRig s;
    EXPECT_NEAR (s.engine->cutoffFrequency (0.5f), 663.3f, 1.0f);
}

TEST (VxRackFx_SvfEngineTest, CutoffTopFollowsTheRateAndStaysStable)
{
    struct Case { double rate; float top; };
    // The top is the lower of 22 kHz and half the sample rate: 16 kHz gives 8 kHz, while 44.1 kHz,
    // with its half at 22.05 kHz, already reaches the full 22 kHz.
    const Case cases[] = { { 16000.0, 8000.0f }, { 44100.0, 22000.0f }, { 48000.0, 22000.0f }, { 96000.0, 22000.0f },
                           { 192000.0, 22000.0f } };

    for (const auto& c : cases)
    {
        SvfRig s (c.rate);
        EXPECT_NEAR (s.engine->cutoffFrequency (1.0f), c.top, c.top * 0.001f) << c.rate;

        // Cutoff 1 plus full envelope depth: the position clamps at 1.
        s.set ("fx_svf_cf", 1.0f);
        s.set ("fx_svf_envdep", 1.0f);
        s.set ("fx_svf_reso", 1.0f);
        s.set ("fx_svf_ftype", 1.0f);
        s.sineRms (1000.0f, 0.3, 1.0f);
        EXPECT_TRUE (FxEngineRig::allFinite (s.last)) << c.rate;
        // The 16 kHz case is the tight one: its top cutoff lies at half the sample rate, where a
        // coefficient warped by the tangent would meet its pole and could turn infinite or
        // negative.
        EXPECT_TRUE (std::isfinite (s.engine->getG()) && s.engine->getG() > 0.0f) << c.rate;
        // Full resonance leaves a damping of 0.0001, not 0, so the filter still loses a little
        // energy.
        EXPECT_FLOAT_EQ (s.engine->getDamping(), 0.0001f) << c.rate;
        EXPECT_LT (s.last.getMagnitude (0, s.last.getNumSamples()), 40.0f) << c.rate << ": resonance stays bounded";
    }
}

TEST (VxRackFx_SvfEngineTest, ExtremeSettingsStayFinite)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SvfRig s (rate, 64);
        for (const char* id : { "fx_svf_cf", "fx_svf_reso", "fx_svf_envdep", "fx_svf_envatk", "fx_svf_envrel",
                                "fx_svf_cf_moddep1", "fx_svf_reso_moddep1" })
            s.set (id, 1.0e9f);
        s.set ("fx_svf_cf_modsrc1", 2.0f);
        s.set ("fx_svf_reso_modsrc1", 2.0f);
        s.set ("fx_svf_envdep_moddep1", -1.0f);
        s.set ("fx_svf_envdep_modsrc1", 8.0f);
        s.set ("fx_svf_ftype", 7.0f);
        // Set after the loop, so that NaN replaces the 1e9 the cutoff got there. The smoothed
        // position is checked as well as the audio, because a NaN that entered the glide would
        // stay in it for good.
        s.set ("fx_svf_cf", std::numeric_limits<float>::quiet_NaN());
        s.rig.modScalars.setSample (0, 1, 1.0f);
        s.rig.modSources.getSingleChannelBlock (0).fill (-1.0f);
        s.sineRms (3000.0f, 0.2, 4.0f);
        EXPECT_TRUE (FxEngineRig::allFinite (s.last)) << rate;
        EXPECT_TRUE (std::isfinite (s.engine->getSmoothedPosition())) << rate;
    }
}

TEST (VxRackFx_SvfEngineTest, CutoffGlidesFromTheBottomWithAShortHalfLife)
{
    SvfRig s (48000.0, 72); // 72 samples = 1.5 ms
    EXPECT_EQ (s.engine->getSmoothedPosition(), 0.0f);
    s.set ("fx_svf_cf", 1.0f);

    juce::AudioBuffer<float> b (2, 72);
    b.clear();
    s.rig.run (*s.engine, b);
    // One block of one half-life covers half the way from 0 to the target of 1.
    EXPECT_NEAR (s.engine->getSmoothedPosition(), 0.5f, 0.01f);

    // Neither prepare nor reset moves the glide.
    const float reached = s.engine->getSmoothedPosition();
    s.engine->reset();
    s.rig.attach (*s.engine);
    EXPECT_EQ (s.engine->getSmoothedPosition(), reached);
}

TEST (VxRackFx_SvfEngineTest, FollowerHearsMonoUnscaledAndStereoAsAScaledSum)
{
    struct Case { int channels; float expected; };
    // Mono is heard as it is, 0.5. Stereo is the sum of both channels times sqrt (0.5): (0.5 +
    // 0.5) x 0.707 = 0.707.
    for (const auto& c : { Case { 1, 0.5f }, Case { 2, 0.707f } })
    {
        SvfRig s;
        s.set ("fx_svf_envatk", 0.0f);
        // A constant level with the shortest attack: after 4800 samples, 100 ms, the envelope
        // stands at the level the follower hears.
        juce::AudioBuffer<float> b (c.channels, 4800);
        for (int ch = 0; ch < c.channels; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), 0.5f, b.getNumSamples());
        s.rig.run (*s.engine, b);
        EXPECT_NEAR (s.engine->getFollower().getEnvelope(), c.expected, 0.002f) << c.channels;
    }
}

TEST (VxRackFx_SvfEngineTest, PublishesTheDisplayBiquadWhenSomethingChanged)
{
    SvfRig s;
    juce::Array<float> list;
    s.model.takeDisplayCoefficients (list); // the model's own start flag

    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();
    s.rig.run (*s.engine, silence);
    ASSERT_TRUE (s.model.takeDisplayCoefficients (list)) << "a new engine's first block publishes";
    ASSERT_EQ (list.size(), 6);

    // Silence keeps the gliding position moving; once it settles nothing new comes.
    for (int i = 0; i < 200; ++i)
        s.rig.run (*s.engine, silence);
    // Takes what was published during the glide, so that the next check sees only the block after
    // it. The 200 blocks last about 1.07 s, some 700 half-lives of 1.5 ms.
    s.model.takeDisplayCoefficients (list);
    s.rig.run (*s.engine, silence);
    EXPECT_FALSE (s.model.takeDisplayCoefficients (list));

    // A low-pass biquad has unit gain at DC.
    float lp[6];
    // The list holds three numerator and then three denominator coefficients. At DC z is 1, so the
    // gain is the plain ratio of the two sums.
    ASSERT_EQ (s.engine->displayCoefficients (0, 0.3f, 0.5f, lp), 6);
    EXPECT_NEAR ((lp[0] + lp[1] + lp[2]) / (lp[3] + lp[4] + lp[5]), 1.0f, 1.0e-3f);
    // A band-pass has none.
    float bp[6];
    s.engine->displayCoefficients (1, 0.3f, 0.5f, bp);
    EXPECT_NEAR (bp[0] + bp[1] + bp[2], 0.0f, 1.0e-6f);

    // A type outside 0..2 publishes an empty list.
    s.set ("fx_svf_ftype", 5.0f);
    s.rig.run (*s.engine, silence);
    // The flag and the content are separate: a change to an empty list must still be announced, or
    // the display would keep the old curve.
    ASSERT_TRUE (s.model.takeDisplayCoefficients (list));
    EXPECT_TRUE (list.isEmpty());
}

// The biquad the display draws of the settings alone (while no engine has
// run) is the one the engine publishes once its cutoff has settled.
TEST (VxRackFx_SvfEngineTest, SettingsBiquadIsThePublishedOne)
{
    SvfRig s;
    s.set ("fx_svf_ftype", 2.0f);
    s.set ("fx_svf_cf", 0.4f);
    s.set ("fx_svf_reso", 0.7f);
    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();
    for (int i = 0; i < 200; ++i)
        s.rig.run (*s.engine, silence);
    juce::Array<float> published;
    ASSERT_TRUE (s.model.readDisplayCoefficients (published));
    ASSERT_EQ (published.size(), 6);

    float fromSettings[6];
    // Computed from the model's settings alone, without the glide, which is why the engine above
    // had to settle before the two could be compared.
    ASSERT_EQ (VxRackFx_SvfEngine::displayCoefficientsOf (s.model, fromSettings), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (fromSettings[i], published[i], 1.0e-4f) << i;
}
} // namespace
