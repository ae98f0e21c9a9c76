/*
 * Checks the grain delay, which shifts the pitch of its echo: first the pitch target and phasor
 * rate read from the engine, then the frequency found in the output, then the behaviour at extreme
 * settings. The rig starts with tuning, randomness and feedback at 0 and mix at 1, so a test can
 * change one thing and hear only the wet signal. Audio has to run before the getters are read,
 * because the engine takes up parameters while it processes.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/delay/VxRackFx_GrainDelayEngine.h"
#include "engine/fx/models/FxGrainDelayData.h"

#include <cmath>

namespace
{
struct GrainDelayRig : public FxUnitRig<FxGrainDelayData, VxRackFx_GrainDelayEngine>
{
    explicit GrainDelayRig (double rate = 48000.0, int block = 256) : FxUnitRig (rate, block)
    {
        set ("fx_graindelay_sync", 0.0f);
        set ("fx_graindelay_time", 0.3f);
        set ("fx_graindelay_fb", 0.0f);
        set ("fx_graindelay_hp", 0.0f);
        set ("fx_graindelay_lp", 1.0f);
        set ("fx_graindelay_lr", 0.5f);
        set ("fx_graindelay_mix", 1.0f);
        set ("fx_graindelay_tune", 0.0f);
        set ("fx_graindelay_fine", 0.0f);
        set ("fx_graindelay_ptchrnd", 0.0f);
        set ("fx_graindelay_glen", 0.5f);
        start();
    }

    juce::AudioBuffer<float> runSine (float hz, double seconds)
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            // The phase starts at 0 in each call, so two calls in a row join with a jump; the
            // frequency analysis therefore stays within one call.
            const float v = 0.5f * std::sin (juce::MathConstants<float>::twoPi * hz * (float) i / (float) rig.sampleRate);
            b.setSample (0, i, v);
            b.setSample (1, i, v);
        }
        rig.run (*engine, b);
        return b;
    }

};

// Dominant frequency by a Goertzel scan around the candidates.
float strongest (const juce::AudioBuffer<float>& b, int from, int count, double rate, std::initializer_list<float> candidates)
{
    float best = 0.0f;
    // Starting below zero lets the first candidate win even on silence, where the power is 0. The
    // result is one of the candidates, not a measured frequency, and a tie keeps the earlier one.
    double bestPower = -1.0;
    for (float f : candidates)
    {
        const double w = juce::MathConstants<double>::twoPi * f / rate;
        double s1 = 0.0, s2 = 0.0;
        for (int i = from; i < from + count; ++i)
        {
            // The recurrence resonates at w, and its last two states are enough to give the
            // squared magnitude there. The range from + count must stay inside the buffer.
            const double s = b.getSample (0, i) + 2.0 * std::cos (w) * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos (w) * s1 * s2;
        if (power > bestPower)
        {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

TEST (VxRackFx_GrainDelayEngineTest, PitchTargetsFollowTuneFineAndRandomness)
{
    struct Case { float tune; float fine; float random; float semitones; };
    // Fine adds 0.5 * fine^3 semitones and randomness adds random^3, so a setting of 0.5 gives
    // 0.0625 and 0.125. The sum is held to 12: 12 + 0.5 + 1 stays 12, as does a tune of 40. The
    // target is the pitch ratio minus 1, so +12 means 1 and -12 means -0.5.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0.0000001f }, { 12.0f, 0.0f, 0.0f, 12.0f }, { -12.0f, 0.0f, 0.0f, -12.0f },
        { 0.0f, 1.0f, 0.0f, 0.5f }, { 0.0f, -1.0f, 0.0f, -0.5f }, { 0.0f, 0.5f, 0.0f, 0.0625f },
        { 0.0f, 0.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 0.5f, 0.125f }, { 12.0f, 1.0f, 1.0f, 12.0f },
        { 40.0f, 0.0f, 0.0f, 12.0f }, // out of range
    };

    for (const auto& c : cases)
    {
        GrainDelayRig d;
        d.set ("fx_graindelay_tune", c.tune);
        d.set ("fx_graindelay_fine", c.fine);
        d.set ("fx_graindelay_ptchrnd", c.random);
        d.runSine (100.0f, 0.02);
        EXPECT_NEAR (d.engine->getPitchTarget(), std::pow (2.0f, c.semitones * 0.083333f) - 1.0f, 1.0e-4f)
            << c.tune << " " << c.fine << " " << c.random;
    }

    // Tune +12 at the default grain length (52.5 ms): the phasor runs at 1 / L.
    GrainDelayRig d;
    d.set ("fx_graindelay_tune", 12.0f);
    d.runSine (100.0f, 0.3);
    // For a pitch ratio r the read position drifts by r - 1 seconds per second, so a grain of
    // length L is crossed (r - 1) / L times a second: 19.05 Hz here, and 66.7 Hz for the 15 ms
    // grain below.
    EXPECT_NEAR (d.engine->getPhasorFrequency(), 1.0f / 0.0525f, 0.05f);
    d.set ("fx_graindelay_glen", 0.0f);
    d.runSine (100.0f, 0.1);
    EXPECT_NEAR (d.engine->getPhasorFrequency(), 1.0f / 0.015f, 0.1f);
}

TEST (VxRackFx_GrainDelayEngineTest, TheEchoSoundsAtTheShiftedPitch)
{
    struct Case { float tune; float expected; };
    for (const auto& c : { Case { 12.0f, 1000.0f }, Case { -12.0f, 250.0f }, Case { 7.0f, 500.0f * 1.4983f }, Case { 0.0f, 500.0f } })
    {
        GrainDelayRig d;
        d.set ("fx_graindelay_tune", c.tune);
        const auto out = d.runSine (500.0f, 1.5);
        // The stretch from 0.8 s to 1.4 s lies after the echo has set in and inside the 1.5 s run.
        // The extra candidates would expose a wrong shift; 749 stands for 500 * 1.4983 = 749.15.
        const float found = strongest (out, d.rig.samples (0.8), d.rig.samples (0.6), d.rig.sampleRate,
                                       { 250.0f, 400.0f, 500.0f, 600.0f, 749.0f, 800.0f, 900.0f, 1000.0f, 1100.0f });
        EXPECT_NEAR (found, c.expected, 2.0f) << "tune " << c.tune;
        // Both grains latched a length once the phasor moved.
        if (c.tune != 0.0f)
        {
            for (int k = 0; k < VxRackFx_GrainDelayEngine::numGrains; ++k)
                EXPECT_NEAR (d.engine->getLatchedLength (k), 0.0525f, 1.0e-4f) << "grain " << k;
        }
    }
}

TEST (VxRackFx_GrainDelayEngineTest, ModulatedTuneUsesItsHeadroomAndExtremesStayFinite)
{
    // Headroom is the distance to the limit in the direction of the depth, in units of 12
    // semitones: from 6 it is 6 / 12 = 0.5 upwards and 18 / 12 = 1.5 downwards.
    EXPECT_FLOAT_EQ (VxRackFx_GrainDelayEngine::tuneHeadroom (0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (VxRackFx_GrainDelayEngine::tuneHeadroom (6.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ (VxRackFx_GrainDelayEngine::tuneHeadroom (6.0f, -0.5f), 1.5f);

    // Tune 6 with the mod wheel fully up: depth 1 moves it to just below +12
    // (the amount stops at 0.999999 and the result is floored), depth -1 to -12.
    for (const float depth : { 1.0f, -1.0f })
    {
        GrainDelayRig d;
        d.set ("fx_graindelay_tune", 6.0f);
        d.set ("fx_graindelay_tune_modsrc1", 2.0f);
        d.set ("fx_graindelay_tune_moddep1", depth);
        d.rig.modScalars.setSample (0, 1, 1.0f);
        d.runSine (100.0f, 0.01);
        // Upwards, 6 + 0.999999 * 0.5 * 12 stays just under 12 and floors to 11, a target of about
        // 0.888.
        EXPECT_NEAR (d.engine->getPitchTarget(), depth > 0 ? std::pow (2.0f, 11.0f * 0.083333f) - 1.0f : -0.5f, 1.0e-3f) << depth;
    }

    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        GrainDelayRig e (rate, 480);
        e.set ("fx_graindelay_fb", 1.0f);
        e.set ("fx_graindelay_xfb", 1.0f);
        e.set ("fx_graindelay_tune", 12.0f);
        for (const char* group : { "fx_graindelay_tune", "fx_graindelay_glen", "fx_graindelay_ptchrnd", "fx_graindelay_time" })
        {
            e.set ((juce::String (group) + "_modsrc1").toRawUTF8(), 8.0f);
            e.set ((juce::String (group) + "_moddep1").toRawUTF8(), 1.0f);
        }
        for (int i = 0; i < 480; ++i)
            e.rig.modSources.setSample (0, i, std::sin ((float) i * 0.07f));
        // The NaN and the far too long grain come on top of full modulation and feedback. The
        // output limit of 8 is 16 times the input peak of 0.5.
        e.set ("fx_graindelay_fine", std::numeric_limits<float>::quiet_NaN());
        e.set ("fx_graindelay_glen", 99.0f);
        const auto out = e.runSine (3000.0f, 1.0);
        ASSERT_TRUE (FxEngineRig::allFinite (out)) << rate;
        EXPECT_LT (out.getMagnitude (0, out.getNumSamples()), 8.0f) << rate;
    }
}
} // namespace
