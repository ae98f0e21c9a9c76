/*
 * Exercises LadderCore alone, from linear response to hard overdrive. Small sines are fed through
 * a configured core and their gain is compared with the closed-form ladder model or with expected
 * slopes. The remaining tests read states and coefficients directly, work out a single sample by
 * hand, or push loud noise through at full resonance. Setters only prepare values:
 * updateCoefficients comes before the tests read the DC blocker pole or process audio.
 */
#include "engine/voice/filter/LadderCore.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Mode goes first because changing it clears the states and resets a1; updateCoefficients goes
    // last so that it sees every setting.
    void setUpCore (LadderCore& core, int mode, double coreRate, float cutoff, float resonance = 0.0f)
    {
        core.setMode (mode);
        core.setCutoffScaler (LadderCore::cutoffScalerFor (coreRate));
        core.setCutoff (cutoff);
        core.setResonance (resonance);
        core.setDrive (1.0f);
        core.updateCoefficients();
    }

    // A fresh core per call means no state carries over from another frequency. Resonance 0 and
    // the default amplitude of 0.01 keep the saturation close to linear, which the model assumes.
    double coreGainDb (int mode, double rate, float cutoff, double f)
    {
        LadderCore core;
        setUpCore (core, mode, rate, cutoff);
        return filtertest::measureGainDb (rate, f, 256, [&] (juce::dsp::AudioBlock<float> b, int n) { core.process (b, n); });
    }
}

TEST (LadderCore, SmallSignalResponseOfEveryModeMatchesTheLadder)
{
    const double rate = 96000.0;
    const float fc = 1500.0f;
    const double freqs[] = { 100.0, 750.0, 1500.0, 3000.0, 9000.0 };

    for (int mode = 1; mode <= 9; ++mode)
        for (double f : freqs)
            EXPECT_NEAR (coreGainDb (mode, rate, fc, f), filtertest::ladderModelGainDb (mode, f, fc, rate), 0.15)
                << "mode " << mode << " at " << f << " Hz";
}

TEST (LadderCore, SlopesPerMode)
{
    // Low-pass n poles: about 6n dB per octave well above the cutoff;
    // high-pass n poles: the same well below it; band-pass 6 dB on each side.
    const double rate = 96000.0;
    const float fc = 1000.0f;
    struct Case { int mode; double f1; double f2; double slopeDb; };
    const Case cases[] = {
        { 1, 4000, 8000, -6 }, { 2, 4000, 8000, -12 }, { 3, 4000, 8000, -18 }, { 4, 4000, 8000, -24 },
        { 5, 125, 62.5, -6 }, { 6, 125, 62.5, -12 }, { 7, 125, 62.5, -18 }, { 8, 125, 62.5, -24 },
        { 9, 4000, 8000, -6 }, { 9, 125, 62.5, -6 },
    };

    for (const auto& c : cases)
    {
        // f2 lies one octave further from the passband than f1, so the difference is the slope per
        // octave. For mode 4 that is about -24 dB, with 0.15 * 24 + 0.5 = 4.1 dB of tolerance.
        const double drop = coreGainDb (c.mode, rate, fc, c.f2) - coreGainDb (c.mode, rate, fc, c.f1);
        EXPECT_NEAR (drop, c.slopeDb, 0.15 * std::abs (c.slopeDb) + 0.5) << "mode " << c.mode;
    }

    // Passbands sit at the 1.2 output weight.
    EXPECT_NEAR (coreGainDb (4, rate, fc, 30.0), 20.0 * std::log10 (1.2 * 1.0006), 0.1);
    // The cutoff drops to 100 Hz so that 5000 Hz lies far inside the high-pass passband; the
    // expected level is about 1.59 dB.
    EXPECT_NEAR (coreGainDb (8, rate, 100.0f, 5000.0), 20.0 * std::log10 (1.2 * 1.0006), 0.3);
}

TEST (LadderCore, ModeZeroAndModeChanges)
{
    LadderCore core;
    EXPECT_EQ (core.getMode(), LadderCore::lowPass2);
    setUpCore (core, LadderCore::lowPass4, 96000.0, 1000.0f);

    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, 0.5f), buffer.setSample (1, i, -0.5f);
    core.process (juce::dsp::AudioBlock<float> (buffer), 64);
    ASSERT_NE (core.getStates (0)[4], 0.0f);

    core.setMode (LadderCore::lowPass4);   // same mode keeps the states
    EXPECT_NE (core.getStates (0)[4], 0.0f);
    core.setMode (LadderCore::highPass4);  // a new one clears them
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (core.getStates (0)[i], 0.0f);
    // Read before any updateCoefficients, so this is the value the mode change itself leaves
    // behind.
    EXPECT_FLOAT_EQ (core.getA1(), 0.00001f);
    EXPECT_FLOAT_EQ (core.getCompensation(), 0.0f);
    core.setMode (LadderCore::lowPass1);
    EXPECT_FLOAT_EQ (core.getCompensation(), 0.5f);
    core.setMode (LadderCore::bandPass);
    EXPECT_FLOAT_EQ (core.getCompensation(), 0.0f);
}

TEST (LadderCore, DriveLawAndDcBlockerPole)
{
    LadderCore core;
    core.setDrive (1.0f);
    EXPECT_NEAR (core.getGain(), 1.0006f, 1.0e-4f);
    core.setDrive (5.0f);
    // The gain excludes the drive factor itself: 5^-2.642 * 0.6103 + 0.3903 is about 0.399, which
    // ladderModelGainDb then multiplies by drive.
    EXPECT_NEAR (core.getGain(), 0.399f, 1.0e-3f);
    EXPECT_NEAR (core.getDrive2(), 1.16f, 1.0e-5f);

    core.setResonance (0.0f);
    core.updateCoefficients();
    EXPECT_FLOAT_EQ (core.getDcBlockerPole(), 1.0f);
    core.setResonance (1.0f);
    core.updateCoefficients();
    EXPECT_NEAR (core.getDcBlockerPole(), 0.997f, 1.0e-6f);
    EXPECT_FALSE (core.coefficientsStale());
}

TEST (LadderCore, LoudInputIsClippedBeforeSaturation)
{
    // Mode 8 (high-pass 4) passes the first state with weight 1.2; with the
    // coefficients cleared the first sample shows the input stage alone.
    LadderCore core;
    core.setMode (LadderCore::highPass4);
    core.setDrive (1.0f);
    core.setCutoffScaler (LadderCore::cutoffScalerFor (96000.0));
    core.setCutoff (20.0f);
    core.setResonance (0.0f);
    core.updateCoefficients();

    juce::AudioBuffer<float> buffer (2, 1);
    buffer.setSample (0, 0, 10.0f);
    buffer.setSample (1, 0, -10.0f);
    core.process (juce::dsp::AudioBlock<float> (buffer), 1);

    // An input of 10 is limited to 7.86, which saturates to about 0.9920, or 0.9926 after the
    // gain. Unclipped it would reach about 0.9956, and the 1.2 weight turns that gap into roughly
    // 0.0036, more than the 1.5e-3 tolerance below.
    const float expectedSat = 7.86f / std::sqrt (1.0f + 7.86f * 7.86f) * 1.0006f;
    const float b = (1.0f - core.getA1()) * 0.7692308f * expectedSat;
    // out = 1.2 * (a - 4b + 6c - 4d + e); only the first terms are non-negligible.
    EXPECT_NEAR (buffer.getSample (0, 0), 1.2f * (expectedSat - 4.0f * b), 1.5e-3f);
    EXPECT_NEAR (buffer.getSample (1, 0), -buffer.getSample (0, 0), 1.0e-6f);
}

TEST (LadderCore, FullResonanceStaysBoundedAndFinite)
{
    for (int mode : { 2, 4, 6, 8, 9 })
    {
        for (float cutoff : { 20.0f, 1000.0f, 22000.0f })
        {
            LadderCore core;
            setUpCore (core, mode, 88200.0, cutoff, 1.0f);
            core.setDrive (5.0f);

            juce::Random rng (42);
            juce::AudioBuffer<float> buffer (2, 256);
            float peak = 0.0f;
            for (int block = 0; block < 200; ++block)
            {
                // 100 blocks of noise within ±10 are followed by 100 silent ones, so the ringing
                // tail must stay bounded too.
                for (int i = 0; i < 256; ++i)
                    for (int c = 0; c < 2; ++c)
                        buffer.setSample (c, i, block < 100 ? (rng.nextFloat() * 2.0f - 1.0f) * 10.0f : 0.0f);
                core.process (juce::dsp::AudioBlock<float> (buffer), 256);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 256; ++i)
                    {
                        const float y = buffer.getSample (c, i);
                        // Checked per sample because std::max (peak, NaN) returns peak, so the
                        // final bound would miss a NaN.
                        ASSERT_TRUE (std::isfinite (y)) << mode << " " << cutoff;
                        peak = std::max (peak, std::abs (y));
                    }
            }
            EXPECT_LT (peak, 50.0f) << mode << " " << cutoff;
        }
    }
}
