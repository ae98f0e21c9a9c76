/*
 * Tests a granular pitch shifter, first through the numbers it derives from its parameters and
 * then by ear, so to speak, through the dominant frequency of its output. The rig starts the
 * engine on construction and feeds it a stereo sine; parameters set afterwards are picked up by
 * the next run. Pitch is read as a playback ratio minus 1, so 0 means unshifted, about 1 an octave
 * up and -0.5 an octave down. The closing test drives modulation and out-of-range or NaN values at
 * several sample rates and asks only for finite, bounded output.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/models/FxGshiftData.h"
#include "engine/fx/pitch/VxRackFx_GrainShifterEngine.h"

#include <cmath>

namespace
{
struct ShifterRig : public FxUnitRig<FxGshiftData, VxRackFx_GrainShifterEngine>
{
    explicit ShifterRig (double rate = 48000.0, int block = 256) : FxUnitRig (rate, block)
    {
        start();
    }

    juce::AudioBuffer<float> runSine (float hz, double seconds, float level = 0.5f)
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        // The phase restarts at 0 with each call, so consecutive calls do not join into one
        // continuous sine.
        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, level * std::sin (juce::MathConstants<float>::twoPi * hz * (float) i / (float) rig.sampleRate));
        rig.run (*engine, b);
        return b;
    }

};

float strongest (const juce::AudioBuffer<float>& b, int channel, int from, int count, double rate,
                 std::initializer_list<float> candidates)
{
    // Runs a Goertzel filter per candidate, which gives the power at that one frequency without a
    // full transform. The result is the strongest of the listed frequencies, not the true peak of
    // the spectrum, so the list needs near neighbours to be a real test.
    float best = 0.0f;
    // Starting below zero lets the first candidate win even on silence, which is why the caller
    // also checks the RMS level.
    double bestPower = -1.0;
    for (float f : candidates)
    {
        const double c = 2.0 * std::cos (juce::MathConstants<double>::twoPi * f / rate);
        double s1 = 0.0, s2 = 0.0;
        for (int i = from; i < from + count; ++i)
        {
            const double s = b.getSample (channel, i) + c * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower)
        {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

TEST (VxRackFx_GrainShifterEngineTest, PitchTargetsAndGrainTimes)
{
    // The semitones fit tune + 0.5 * fine^3 + random^3: fine 0.5 gives 0.5 * 0.125 = 0.0625. The
    // row with 12, -1 and 1 pins the order: tune plus random is capped at 12 before fine takes off
    // 0.5, giving 11.5, whereas capping the full sum of 12.5 would give 12.
    struct Case { float tune; float fine; float random; float semitones; };
    const Case cases[] = { { 0.0f, 0.0f, 0.0f, 0.0f },  { 12.0f, 0.0f, 0.0f, 12.0f }, { -12.0f, 0.0f, 0.0f, -12.0f },
                           { 0.0f, 1.0f, 0.0f, 0.5f },  { 0.0f, 0.5f, 0.0f, 0.0625f }, { 0.0f, 0.0f, 1.0f, 1.0f },
                           { 0.0f, 0.0f, 0.5f, 0.125f }, { 12.0f, -1.0f, 1.0f, 11.5f }, { 99.0f, 0.0f, 0.0f, 12.0f } };

    for (const auto& c : cases)
    {
        ShifterRig d;
        d.set ("fx_grainshift_tune", c.tune);
        d.set ("fx_grainshift_fine", c.fine);
        d.set ("fx_grainshift_prnd", c.random);
        d.runSine (100.0f, 0.01);
        EXPECT_NEAR (d.engine->getPitchTarget(), std::pow (2.0f, c.semitones * 0.083333f) - 1.0f, 1.0e-4f)
            << c.tune << " " << c.fine << " " << c.random;
    }

    EXPECT_NEAR (VxRackFx_GrainShifterEngine::grainTime (0.0f), 0.005f, 1.0e-6f);
    EXPECT_NEAR (VxRackFx_GrainShifterEngine::grainTime (1.0f), 0.197f, 1.0e-6f);

    ShifterRig small;
    small.set ("fx_grainshift_grain", 0.0f);
    small.set ("fx_grainshift_tune", 5.0f);
    // 0.3 s outlasts even the longest grain of 0.197 s, so the grains have had time to restart
    // with the new length.
    small.runSine (100.0f, 0.3);
    for (int k = 0; k < VxRackFx_GrainShifterEngine::numGrains; ++k)
        EXPECT_NEAR (small.engine->getGrainLength (k), 0.005f, 1.0e-4f) << k;

    // The window: |sin (pi x)|^0.6, 256 points.
    EXPECT_NEAR (small.engine->windowAt (0.5f), 1.0f, 1.0e-3f);
    // A quarter of the way in, the window is 0.7071^0.6, about 0.812.
    EXPECT_NEAR (small.engine->windowAt (0.25f), std::pow (std::sin (juce::MathConstants<float>::pi * 0.25f), 0.6f), 1.0e-3f);
    EXPECT_NEAR (small.engine->windowAt (0.0f), 0.0f, 1.0e-6f);
    // 12000 samples are 0.25 s at the rig's default 48000 Hz, more than the longest grain.
    EXPECT_EQ (small.engine->getDelayLength(), 12000);
}

TEST (VxRackFx_GrainShifterEngineTest, OutputSoundsAtTheShiftedPitch)
{
    // Expected values are 500 * 2^(tune / 12) rounded to a listed candidate: 7 semitones give 749
    // Hz and 5 give 667 Hz. The input's own 500 Hz is a candidate too, so an unshifted output
    // fails.
    struct Case { float tune; float grain; float expected; };
    const Case cases[] = { { 12.0f, 0.5f, 1000.0f }, { -12.0f, 0.5f, 250.0f }, { 7.0f, 0.5f, 749.0f },
                           { 12.0f, 0.1f, 1000.0f }, { 0.0f, 0.5f, 500.0f }, { 5.0f, 0.9f, 667.0f } };

    for (const auto& c : cases)
    {
        ShifterRig d;
        d.set ("fx_grainshift_tune", c.tune);
        d.set ("fx_grainshift_grain", c.grain);
        const auto out = d.runSine (500.0f, 1.5);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (strongest (out, ch, d.rig.samples (0.6), d.rig.samples (0.8), d.rig.sampleRate,
                                  { 250.0f, 400.0f, 500.0f, 600.0f, 667.0f, 749.0f, 800.0f, 900.0f, 1000.0f, 1100.0f }),
                       c.expected)
                << "tune " << c.tune << " grain " << c.grain;
        EXPECT_GT (FxEngineRig::rms (out, 0, d.rig.samples (0.6), d.rig.samples (0.8)), 0.15) << c.tune;
    }
}

TEST (VxRackFx_GrainShifterEngineTest, ModulationAndExtremes)
{
    // A modulated tune of 6 reaches (just below) +12 with the wheel fully up, -12 fully down.
    for (const float depth : { 1.0f, -1.0f })
    {
        ShifterRig d;
        d.set ("fx_grainshift_tune", 6.0f);
        d.set ("fx_grainshift_tune_modsrc1", 2.0f);
        d.set ("fx_grainshift_tune_moddep1", depth);
        d.rig.modScalars.setSample (0, 1, 1.0f);
        d.runSine (100.0f, 0.01);
        // Upwards the target is 11 and not 12, because the tune moves in whole semitones and a sum
        // just short of 12 drops to the step below. Downwards it reaches the full -12.
        EXPECT_NEAR (d.engine->getPitchTarget(), std::pow (2.0f, (depth > 0 ? 11.0f : -12.0f) * 0.083333f) - 1.0f, 1.0e-3f);
    }

    // Modulated randomness draws a new offset within +-12 v semitones every block.
    {
        ShifterRig d;
        d.set ("fx_grainshift_prnd", 0.0f);
        d.set ("fx_grainshift_prnd_modsrc1", 2.0f);
        d.set ("fx_grainshift_prnd_moddep1", 1.0f);
        d.rig.modScalars.setSample (0, 1, 0.5f);
        float low = 1.0f, high = -1.0f;
        for (int block = 0; block < 50; ++block)
        {
            d.runSine (100.0f, 256.0 / 48000.0);
            // Turns the ratio back into semitones; the extra 0.01 in the limits below absorbs the
            // rounding of this round trip.
            const float semis = 12.0f * std::log2 (1.0f + d.engine->getPitchTarget());
            low = juce::jmin (low, semis);
            high = juce::jmax (high, semis);
        }
        // Amount 0.5 through curve 0 at depth 1 (times 0.5): v = 0.5, offsets within +-6.
        EXPECT_GE (low, -6.01f);
        EXPECT_LE (high, 6.01f);
        // A spread of more than 3 over 50 blocks shows that the offset is really redrawn and not
        // held from the first block.
        EXPECT_GT (high - low, 3.0f);
    }

    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        ShifterRig e (rate, 512);
        for (const auto& id : e.model.parameterIds)
        {
            if (id.endsWith ("_modsrc1"))
                e.model.handlesParameter (id, 8.0f);
            else if (id.endsWith ("_moddep1"))
                e.model.handlesParameter (id, 1.0f);
        }
        for (int i = 0; i < 512; ++i)
            e.rig.modSources.setSample (0, i, std::sin ((float) i * 0.1f));
        // Set after the modulation loop, so NaN and a value far below the range meet parameters
        // that are already modulated.
        e.set ("fx_grainshift_fine", std::numeric_limits<float>::quiet_NaN());
        e.set ("fx_grainshift_grain", -5.0f);
        e.set ("fx_grainshift_dw", 0.3f);
        const auto o = e.runSine (3000.0f, 0.5, 4.0f);
        ASSERT_TRUE (FxEngineRig::allFinite (o)) << rate;
        EXPECT_LT (o.getMagnitude (0, o.getNumSamples()), 10.0f) << rate;
    }
}
} // namespace
