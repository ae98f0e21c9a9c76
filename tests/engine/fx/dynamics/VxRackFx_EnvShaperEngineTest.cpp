/*
 * Checks the envelope shaper, which raises or lowers onsets and tails through pairs of attack and
 * release coefficients. The coefficients are tested first as plain numbers, then their effect on a
 * burst is judged relative to the neutral setting. Further tests cover the fixed gain of the
 * neutral setting, the state left after silence and the dry/wet blend.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/dynamics/VxRackFx_EnvShaperEngine.h"
#include "engine/fx/models/FxEnvShaperData.h"

#include <cmath>

namespace
{
using ShaperRig = FxUnitRig<FxEnvShaperData, VxRackFx_EnvShaperEngine>;

TEST (VxRackFx_EnvShaperEngineTest, CoefficientsOfThePositions)
{
    using E = VxRackFx_EnvShaperEngine;
    const float neutralAttack = std::pow (10.0f, -1.5f);
    const float neutralRelease = 1.0f - std::pow (10.0f, -4.5f);

    // At 0.5 the two coefficients of a pair are equal, which is the neutral state. Each half of a
    // control moves only one of them: attack 1 takes the second down to 0.0001, while attack 0
    // takes the first to 10^-3.975 = 0.000106 and leaves the second alone. Sustain works the same
    // way on the release pair.
    struct Case { float attack, sustain, a1, a2, s1, s2; };
    for (const auto c : { Case { 0.5f, 0.5f, neutralAttack, neutralAttack, neutralRelease, neutralRelease },
                          Case { 1.0f, 1.0f, neutralAttack, 1.0e-4f, neutralRelease, 1.0f - std::pow (10.0f, -3.15f) },
                          Case { 0.0f, 0.0f, std::pow (10.0f, 5.0f * 0.005f - 4.0f), neutralAttack,
                                 1.0f - std::pow (10.0f, -3.15f - 2.7f * 0.01f), neutralRelease } })
    {
        const auto k = E::coefficientsFor (c.attack, c.sustain);
        EXPECT_NEAR (k.attackA1, c.a1, c.a1 * 1.0e-4f) << c.attack;
        EXPECT_NEAR (k.attackA2, c.a2, c.a2 * 1.0e-4f) << c.attack;
        EXPECT_NEAR (k.releaseS1, c.s1, 1.0e-6f) << c.sustain;
        EXPECT_NEAR (k.releaseS2, c.s2, 1.0e-6f) << c.sustain;
    }
}

TEST (VxRackFx_EnvShaperEngineTest, NeutralSettingsGiveTheInputTimesOnePointOne)
{
    for (const double rate : { 44100.0, 192000.0 })
    {
        ShaperRig r (rate, 256);
        r.start();
        // The channels carry different frequencies, so a mix-up between them would show.
        auto in = r.make (0.3, [] (int ch, int i) { return 0.5f * std::sin (0.003f * (float) i * (float) (ch + 1)); });
        auto out = in;
        r.run (out);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = r.rig.samples (0.01); i < out.getNumSamples(); i += 11)
                ASSERT_NEAR (out.getSample (ch, i), 1.1f * in.getSample (ch, i), 1.0e-5f) << rate << " " << i;
    }
}

// Level of a sine burst that jumps from 0 to 0.5 and then to 0.05, shaped by
// the given positions: the rms of its first 5 ms and of the low tail.
std::pair<double, double> onsetAndTail (float attack, float sustain)
{
    ShaperRig r;
    r.set ("fx_envshaper_atk", attack);
    r.set ("fx_envshaper_sus", sustain);
    r.start();
    r.runConstant (0.3, 0.0f, 0.0f); // the position glides settle
    // The drop comes at 9600 samples, 0.2 s at 48 kHz. The tail is measured from 480 samples after
    // it, which leaves the jump itself out.
    auto b = r.make (0.6, [] (int, int i) { return (i < 9600 ? 0.5f : 0.05f) * std::sin (0.06f * (float) i); });
    r.run (b);
    return { FxEngineRig::rms (b, 0, 0, 240), FxEngineRig::rms (b, 0, 9600 + 480, 4800) };
}

TEST (VxRackFx_EnvShaperEngineTest, AttackShapesOnsetsAndSustainShapesTails)
{
    // Comparing with a neutral render cancels the fixed gain of 1.1 and the burst's own level,
    // leaving only the effect of the control.
    const auto neutral = onsetAndTail (0.5f, 0.5f);
    const auto punchy = onsetAndTail (0.9f, 0.5f);
    const auto soft = onsetAndTail (0.1f, 0.5f);
    EXPECT_GT (punchy.first, neutral.first * 1.3);
    EXPECT_LT (soft.first, neutral.first * 0.8);

    const auto longTail = onsetAndTail (0.5f, 0.9f);
    const auto shortTail = onsetAndTail (0.5f, 0.1f);
    EXPECT_GT (longTail.second, neutral.second * 1.3);
    EXPECT_LT (shortTail.second, neutral.second * 0.8);
}

TEST (VxRackFx_EnvShaperEngineTest, SilenceClearsTheFollowers)
{
    ShaperRig r;
    r.set ("fx_envshaper_atk", 0.8f);
    r.set ("fx_envshaper_sus", 0.8f);
    r.start();
    r.runConstant (0.2, 0.7f, -0.2f);
    // Shows that a follower was charged; otherwise the zero check below would prove nothing.
    EXPECT_GT (r.engine->getFollower (2), 0.1f);

    // The check asks for exactly 0, which a decaying follower would only approach, so the engine
    // has to clear them once the input stays silent.
    r.runConstant (3.0, 0.0f, 0.0f);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (r.engine->getFollower (k), 0.0f) << k;
}

TEST (VxRackFx_EnvShaperEngineTest, MixBlendsShapedAndDry)
{
    ShaperRig r;
    r.set ("fx_envshaper_mix", 0.25f);
    r.start();
    auto in = r.make (0.1, [] (int, int i) { return 0.3f * std::sin (0.01f * (float) i); });
    auto out = in;
    r.run (out);
    const int i = out.getNumSamples() - 5;
    // The shaped part carries the neutral gain of 1.1, so the sum is 0.75 + 0.275 = 1.025 times
    // the input. Reading near the end leaves time for the mix to settle.
    EXPECT_NEAR (out.getSample (0, i), (0.75f + 0.25f * 1.1f) * in.getSample (0, i), 1.0e-5f);
}
} // namespace
