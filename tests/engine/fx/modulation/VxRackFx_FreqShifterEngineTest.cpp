/*
 * Feeds a 1000 Hz sine through a frequency shifter and measures how much leaves it above, below
 * and at the input frequency. The helper builds a fresh rig, lets the parameters settle and
 * returns those three amplitudes, which the sideband test compares for both signs of shift at two
 * sample rates. The other tests check the curve from parameter to hertz, the level at zero shift,
 * and the gain and balance targets read straight from the engine.
 */
#include <gtest/gtest.h>

#include "engine/fx/modulation/ModFxRig.h"

#include <cmath>

namespace
{
struct Spectrum { double up, down, input; };

// A 1000 Hz sine through the shifter; amplitudes at 1000 +- the shift and at 1000.
Spectrum shifted (float shift, float sideband, double rate = 44100.0)
{
    ShifterRig r (rate);
    r.set ("fx_freqshift_freq", shift);
    r.set ("fx_freqshift_nsb", sideband);
    r.settle (0.5);
    // The sign is dropped so that "up" stays the side above 1000 Hz for negative shifts too. At
    // -0.5 the reads sit at 1111.2, 888.8 and 1000 Hz.
    const double f = std::abs (VxRackFx_FreqShifterEngine::shiftFrequency (shift));
    auto b = r.sine (1000.0, 1.0, 0.5f);
    r.rig.run (*r.engine, b);
    // Leaves out the first 0.2 s, so the onset of the sine does not count in the amplitudes.
    const int from = r.rig.samples (0.2);
    return { r.amplitudeAt (b, 0, 1000.0 + f, from), r.amplitudeAt (b, 0, 1000.0 - f, from), r.amplitudeAt (b, 0, 1000.0, from) };
}

TEST (VxRackFx_FreqShifterEngineTest, ShiftFrequencyCurve)
{
    EXPECT_FLOAT_EQ (VxRackFx_FreqShifterEngine::shiftFrequency (0.0f), 0.0f);
    EXPECT_NEAR (VxRackFx_FreqShifterEngine::shiftFrequency (0.5f), 111.2f, 0.05f);
    EXPECT_NEAR (VxRackFx_FreqShifterEngine::shiftFrequency (-0.5f), -111.2f, 0.05f);
    EXPECT_NEAR (VxRackFx_FreqShifterEngine::shiftFrequency (1.0f), 1000.8f, 0.01f);
}

TEST (VxRackFx_FreqShifterEngineTest, SignOfTheShiftPicksTheSideband)
{
    struct Case { float shift; float sideband; bool upwards; };
    for (const double rate : { 44100.0, 96000.0 })
    {
        for (const auto c : { Case { 0.5f, 0.0f, true }, Case { -0.5f, 0.0f, false }, Case { 0.8f, 0.0f, true },
                              Case { -0.8f, 0.0f, false } })
        {
            const auto s = shifted (c.shift, c.sideband, rate);
            const double wanted = c.upwards ? s.up : s.down, mirror = c.upwards ? s.down : s.up;
            const auto label = testing::Message() << rate << " Hz rate, shift " << c.shift;
            // The level is 0.35: an input of 0.5 times 0.7 * 4 * 0.25 = 0.7, the same share the
            // zero-shift test expects.
            EXPECT_NEAR (wanted, 0.5 * 0.7 * 4.0 * 0.25, 0.03) << label;
            EXPECT_LT (mirror, 0.03 * wanted) << label << ": mirror at least 30 dB down";
            EXPECT_LT (s.input, 0.03 * wanted) << label;
        }
    }

    // Sideband level 1: both sides at the same level, like a ring modulator.
    const auto both = shifted (0.5f, 1.0f);
    EXPECT_NEAR (both.up / both.down, 1.0, 0.12);
    EXPECT_GT (both.up, 0.25);
}

TEST (VxRackFx_FreqShifterEngineTest, ZeroShiftIsAnAllpassAtSeventyPercent)
{
    ShifterRig r;
    r.settle (0.2);
    auto b = r.sine (1000.0, 0.5, 0.5f);
    r.rig.run (*r.engine, b);
    EXPECT_EQ (r.engine->getOscillatorFrequency(), 0.0f);
    EXPECT_NEAR (r.amplitudeAt (b, 0, 1000.0, 4410), 0.7 * 0.5, 0.01);
}

TEST (VxRackFx_FreqShifterEngineTest, GainAndBalanceMaps)
{
    // A -1 marks a target that the row leaves unchecked. The gain rows span 12 dB either way, from
    // 10^-0.6 = 0.251 to 10^0.6 = 3.981.
    struct Case { const char* id; float value; float gain, wet, dry; };
    const Case cases[] = {
        { "fx_freqshift_gain", 0.0f, 1.0f, -1, -1 },
        { "fx_freqshift_gain", 1.0f, std::pow (10.0f, 0.6f), -1, -1 },
        { "fx_freqshift_gain", -1.0f, std::pow (10.0f, -0.6f), -1, -1 },
        { "fx_freqshift_dw", 0.0f, -1, 0.000001f, 0.999999f },
        { "fx_freqshift_dw", 0.3f, -1, 0.3f, 0.7f },
    };
    for (const auto& c : cases)
    {
        ShifterRig r;
        r.set (c.id, c.value);
        r.settle (0.01);
        const auto label = testing::Message() << c.id << " " << c.value;
        if (c.gain >= 0) { EXPECT_NEAR (r.engine->getGainTarget(), c.gain, 1.0e-4f) << label; }
        if (c.wet >= 0) { EXPECT_NEAR (r.engine->getWetTarget(), c.wet, 1.0e-6f) << label; }
        if (c.dry >= 0) { EXPECT_NEAR (r.engine->getDryTarget(), c.dry, 1.0e-6f) << label; }
    }

    // Dry only (balance 0): the input comes back unchanged but for the 1e-6 of wet.
    ShifterRig r;
    r.set ("fx_freqshift_dw", 0.0f);
    // A shift is set as well, so that leaking wet signal would differ from the input. The dry
    // factor 0.999999 costs a 0.5 peak at most 5e-7, well within the 2e-6 allowed.
    r.set ("fx_freqshift_freq", 0.5f);
    r.settle (0.05);
    auto b = r.sine (440.0, 0.1, 0.5f);
    const auto copy = b;
    r.rig.run (*r.engine, b);
    for (int i = 0; i < b.getNumSamples(); ++i)
        ASSERT_NEAR (b.getSample (0, i), copy.getSample (0, i), 2.0e-6f) << i;
}
} // namespace
