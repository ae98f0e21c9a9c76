/*
 * Checks a phase generator that stays within 0..1, runs forwards or backwards, and glides to a new
 * speed. The tests read blocks through fill and compare neighbouring samples, whose difference is
 * the step in use. They also set the phase and the speed ramp directly, to start from a known
 * point or to skip the glide.
 */
#include <gtest/gtest.h>

#include "dsp/phase/BipolarPhasor.h"

#include <cmath>
#include <vector>

namespace
{
// Steps a copy of the ramp from 0 towards 1 until it settles.
int rampSteps (vxdsp::BipolarPhasor::LinearRamp ramp)
{
    ramp.setCurrentAndTargetValue (0.0f);
    ramp.setTargetValue (1.0f);
    int steps = 0;
    while (ramp.isSmoothing() && steps < 100000)
    {
        ramp.getNextValue();
        ++steps;
    }
    return steps;
}

// Returns channel 0 of a freshly filled block. Channel 1 is copied out only when the caller passes
// a vector and asks for more than one channel.
std::vector<float> fill (vxdsp::BipolarPhasor& p, int n, int channels = 1, std::vector<float>* second = nullptr)
{
    juce::AudioBuffer<float> b (channels, n);
    b.clear();
    juce::dsp::AudioBlock<float> block (b);
    p.fillBlock (block);
    if (second != nullptr && channels > 1)
        second->assign (b.getReadPointer (1), b.getReadPointer (1) + n);
    return { b.getReadPointer (0), b.getReadPointer (0) + n };
}

TEST (BipolarPhasorTest, SteadyPhaseStepsAndWrapsInBothDirections)
{
    // At 44100 Hz these frequencies step by 0.01 and -0.01 per sample.
    for (const float f : { 441.0f, -441.0f })
    {
        vxdsp::BipolarPhasor p;
        p.prepare (44100.0);
        p.setFrequency (f);
        p.speed.setCurrentAndTargetValue (std::abs (f)); // skip the glide
        p.phase = 0.5f;

        const auto out = fill (p, 300);
        const float step = f / 44100.0f;
        EXPECT_FLOAT_EQ (out[0], 0.5f);
        int wraps = 0;
        for (size_t i = 1; i < out.size(); ++i)
        {
            ASSERT_GE (out[i], 0.0f);
            ASSERT_LE (out[i], 1.0f);
            float diff = out[i] - out[i - 1];
            if (std::abs (diff) > 0.5f)
            {
                ++wraps;
                // Undoes the jump at a wrap: going forwards from 0.995 to 0.005 gives -0.99, and
                // adding 1 restores the step of 0.01.
                diff += f > 0 ? 1.0f : -1.0f;
            }
            EXPECT_NEAR (diff, step, 1.0e-5f) << "f " << f << " at " << i;
        }
        EXPECT_EQ (wraps, 3) << "f " << f; // 300 samples at 0.01 per sample from 0.5
        // The next block starts where this one left the phase.
        const float expected = vxdsp::BipolarPhasor::wrap (out.back() + step);
        EXPECT_NEAR (fill (p, 1)[0], expected, 1.0e-5f);
    }
}

TEST (BipolarPhasorTest, SpeedGlidesLinearlyOverTenMilliseconds)
{
    vxdsp::BipolarPhasor p;
    p.prepare (44100.0);
    // Ten milliseconds are 441 samples here, yet the ramp settles after 440 steps; at 96000 Hz it
    // takes 959 rather than 960.
    EXPECT_EQ (rampSteps (p.speed), 440);
    p.setFrequency (100.0f);
    EXPECT_FLOAT_EQ (p.increment, 100.0f / 44100.0f);

    // One sample more than the 440 ramp steps, because the difference at index 439 needs sample
    // 440. At index 219 the step is 220 / 440 of the full one, as for 50 Hz.
    const auto out = fill (p, 441);
    // Increment of sample i is (i + 1) / 440 x 100 Hz / rate while gliding.
    for (int i : { 0, 100, 219, 439 })
    {
        const float step = out[(size_t) i + 1] - out[(size_t) i];
        EXPECT_NEAR (step, (float) (i + 1) / 440.0f * 100.0f / 44100.0f, 2.0e-6f) << i;
    }

    // The glide has ended: the next block steps by the plain increment.
    const auto steady = fill (p, 3);
    EXPECT_NEAR (steady[1] - steady[0], 100.0f / 44100.0f, 1.0e-6f);

    // A changed rate keeps the phase.
    p.phase = 0.25f;
    p.prepare (96000.0);
    EXPECT_EQ (p.phase, 0.25f);
    EXPECT_EQ (rampSteps (p.speed), 959);
}

TEST (BipolarPhasorTest, ChannelsAndExtremeFrequencies)
{
    vxdsp::BipolarPhasor p;
    p.prepare (48000.0);
    p.setFrequency (123.0f);
    std::vector<float> second;
    const auto first = fill (p, 64, 2, &second);
    EXPECT_EQ (first, second);

    // At 1.0e9 Hz a single sample spans more than 20,000 cycles, so subtracting 1 once would not
    // bring the phase back into range. The range check also fails for NaN, since comparisons with
    // it are false.
    for (const float f : { 1.0e9f, -3.0e7f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        vxdsp::BipolarPhasor q;
        q.prepare (48000.0);
        q.setFrequency (f);
        for (const float v : fill (q, 1000))
        {
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << "f " << f << " gives " << v;
        }
    }

    // No frequency is set, so the phase must stay exactly where it was put.
    vxdsp::BipolarPhasor still;
    still.prepare (48000.0);
    still.phase = 0.3f;
    for (const float v : fill (still, 100))
        EXPECT_EQ (v, 0.3f);
}
} // namespace
