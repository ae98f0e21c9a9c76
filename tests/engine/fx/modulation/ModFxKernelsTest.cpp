/*
 * Checks the small signal-processing parts used by the modulation effects against closed formulas
 * or known responses. Filters and the Hilbert pair are fed sines, and a single-frequency
 * correlation over the settled tail yields gain and phase. The phasor, smoother, tables and
 * flush-to-zero rules are compared sample by sample or by reading public state directly. Each test
 * creates its own kernels and sets rate and coefficients before processing.
 */
#include <gtest/gtest.h>

#include "dsp/phase/BipolarPhasor.h"
#include "dsp/kernels/BiquadSection.h"
#include "dsp/smoothing/DynamicSmoother.h"
#include "dsp/tables/ModFxTables.h"
#include "dsp/kernels/OnePoleHighPass.h"
#include "dsp/kernels/TwoPole_Alp.h"
#include "engine/fx/modulation/HilbertPair.h"

#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Complex amplitude of a sinusoid of `cycles` per sample over the tail of a signal.
std::complex<double> phasorOf (const std::vector<float>& x, double cycles, size_t from)
{
    // Correlates with one complex exponential; the factor 2/N makes a sine of amplitude 1 come out
    // with magnitude 1. The sample index stays absolute, so phases of two signals taken with the
    // same arguments can be compared. Samples before from are skipped as settling time, and from
    // must be below the signal's length or the division has no samples to count.
    std::complex<double> sum;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * std::polar (1.0, -twoPi * cycles * (double) i);
    return sum * (2.0 / (double) (x.size() - from));
}

TEST (ModFxKernelsTest, TwoPoleAllpassAtAQuarterOfTheRateInvertsASine)
{
    vxdsp::TwoPole_Alp<float> stage;
    stage.prepare ({ 48000.0, 64, 2 });
    stage.cutoff = 12000.0f;
    stage.q = 0.707f;
    stage.updateCoefficients();
    // The cutoff is a quarter of the rate, so tan(pi x 12000 / 48000) = tan(pi / 4) = 1.
    EXPECT_NEAR (stage.lastG, 1.0f, 0.001f);

    std::vector<float> in (4000), out (4000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = (float) std::sin (twoPi * 0.25 * (double) i + 0.3);
    // Only channel 1 is driven, which lets the check on ic1eq[0] below prove that the channels
    // keep separate state.
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = stage.processSample (1, in[i]);

    const auto a = phasorOf (in, 0.25, 2000), b = phasorOf (out, 0.25, 2000);
    EXPECT_NEAR (std::abs (b) / std::abs (a), 1.0, 0.002);
    // A half-cycle shift may be reported as +pi or -pi depending on rounding, hence the absolute
    // value.
    EXPECT_NEAR (std::abs (std::arg (b / a)), juce::MathConstants<double>::pi, 0.01);
    EXPECT_EQ (stage.ic1eq[0], 0.0f) << "channel 0 untouched";

    // Unit gain at every frequency, also with the phaser's low q.
    stage.q = 0.18f;
    stage.updateCoefficients();
    // At 48 kHz these are 48, 960, 4800 and 17760 Hz, on both sides of the 12 kHz cutoff. Each
    // fits a whole number of cycles into the 2000 samples measured (2, 40, 200 and 740), so the
    // correlation is not skewed by a partial cycle.
    for (const double cycles : { 0.001, 0.02, 0.1, 0.37 })
    {
        // Clears the ringing left by the previous frequency, which lasts longer at low q.
        stage.reset();
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = stage.processSample (0, (float) std::sin (twoPi * cycles * (double) i));
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = (float) std::sin (twoPi * cycles * (double) i);
        EXPECT_NEAR (std::abs (phasorOf (out, cycles, 2000)) / std::abs (phasorOf (in, cycles, 2000)), 1.0, 0.01) << cycles;
    }
}

TEST (ModFxKernelsTest, TwoPoleAllpassPeriodIsFlooredAtLowRates)
{
    vxdsp::TwoPole_Alp<float> stage;
    stage.prepare ({ 1000.0, 64, 2 });
    // The true period at 1000 Hz would be 1/1000 s; the stage uses the shorter 1/4410 s, as if the
    // rate were 4410 Hz.
    EXPECT_FLOAT_EQ (stage.samplePeriod, 1.0f / 4410.0f);
    stage.cutoff = 400.0f;
    stage.q = 0.18f;
    stage.updateCoefficients();
    EXPECT_TRUE (std::isfinite (stage.a1) && std::isfinite (stage.a3));
}

TEST (ModFxKernelsTest, OnePoleHighPassBlocksDcAndFlushesTinyStates)
{
    vxdsp::OnePoleHighPass hp;
    hp.setCutoff (48000.0, 120.0f);
    // The gain of a trapezoidal one-pole: g is about 0.00785, so G is about 0.00779.
    const float g = std::tan (juce::MathConstants<float>::pi * 120.0f / 48000.0f);
    EXPECT_NEAR (hp.G, g / (1.0f + g), 1.0e-7f);

    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<float> block (storage, 2, 48000);
    block.fill (1.0f);
    hp.process (block, 48000);
    // With an empty state the low-pass part of the first sample is G x 1, and the high-pass output
    // is what remains, about 0.992.
    EXPECT_NEAR (block.getSample (0, 0), 1.0f - hp.G, 1.0e-6f);
    EXPECT_LT (std::abs (block.getSample (1, 47999)), 1.0e-4f) << "DC decays";

    struct Case { float state; float after; };
    // The pairs bracket the flush threshold from both signs: a magnitude of 1e-8 becomes zero,
    // while 2e-8 and 3e-8 survive unchanged.
    for (const auto c : { Case { 1.0e-8f, 0.0f }, Case { -1.0e-8f, 0.0f }, Case { 2.0e-8f, 2.0e-8f }, Case { -3.0e-8f, -3.0e-8f } })
    {
        hp.G = 0.0f; // states stay as they are while the samples pass
        hp.state[0] = hp.state[1] = c.state;
        auto one = block.getSubBlock (0, 1);
        one.clear();
        hp.process (one, 1);
        EXPECT_EQ (hp.state[0], c.after) << c.state;
    }
}

TEST (ModFxKernelsTest, BiquadSectionIsTransposedDirectFormTwoAndFlushes)
{
    vxdsp::BiquadSection s;
    // The order is b0, b1, b2, a1, a2, with the feedback terms subtracted, as the reference loop
    // below shows.
    s.setCoefficients (0.5f, 0.25f, 0.125f, -0.5f, 0.25f);
    // Impulse response against the difference equation.
    std::vector<float> y (8), expected (8);
    for (int i = 0; i < 8; ++i)
        y[(size_t) i] = s.processSample (0, i == 0 ? 1.0f : 0.0f);
    const float b[3] = { 0.5f, 0.25f, 0.125f };
    for (int n = 0; n < 8; ++n)
    {
        // Worked by hand, the first outputs are 0.5, then 0.25 + 0.5 x 0.5 = 0.5, then 0.125 + 0.5
        // x 0.5 - 0.25 x 0.5 = 0.25.
        float v = n < 3 ? b[n] : 0.0f;
        if (n >= 1) v -= -0.5f * expected[(size_t) n - 1];
        if (n >= 2) v -= 0.25f * expected[(size_t) n - 2];
        expected[(size_t) n] = v;
    }
    for (int n = 0; n < 8; ++n)
        EXPECT_NEAR (y[(size_t) n], expected[(size_t) n], 1.0e-6f) << n;

    vxdsp::BiquadSection flush;
    flush.setCoefficients (0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    flush.s1[0] = 1.0e-8f;
    flush.s2[0] = -1.0e-8f;
    flush.s1[1] = 5.0e-8f;
    juce::HeapBlock<char> storage;
    // A block of no samples isolates the flush. With all coefficients at zero, even one processed
    // sample would overwrite the 5e-8 state that has to survive.
    juce::dsp::AudioBlock<float> none (storage, 2, 0);
    flush.process (none);
    EXPECT_EQ (flush.s1[0], 0.0f);
    EXPECT_EQ (flush.s2[0], 0.0f);
    EXPECT_EQ (flush.s1[1], 5.0e-8f);
}

TEST (ModFxKernelsTest, TableFormulas)
{
    struct Case { float (*f) (float); float x; float expected; };
    // The flanger and phaser rows describe a peak at 0.5 that falls off equally to both sides: at
    // 0.25 the flanger gives 0.5^1.9, about 0.268, and at 0.75 the phaser gives 2 x (0.5^2.9 -
    // 0.5), about -0.732. The chorus sine repeats after 1, so 1.25 equals 0.25.
    const Case cases[] = {
        { vxdsp::ModFxTables::flangerShape, 0.0f, 0.0f }, { vxdsp::ModFxTables::flangerShape, 0.5f, 1.0f },
        { vxdsp::ModFxTables::flangerShape, 0.25f, std::pow (0.5f, 1.9f) }, { vxdsp::ModFxTables::flangerShape, 1.0f, 0.0f },
        { vxdsp::ModFxTables::phaserShape, 0.0f, -1.0f }, { vxdsp::ModFxTables::phaserShape, 0.5f, 1.0f },
        { vxdsp::ModFxTables::phaserShape, 1.0f, -1.0f }, { vxdsp::ModFxTables::phaserShape, 0.75f, 2.0f * (std::pow (0.5f, 2.9f) - 0.5f) },
        { vxdsp::ModFxTables::chorusSine, 0.25f, 1.0f }, { vxdsp::ModFxTables::chorusSine, 1.25f, 1.0f }, { vxdsp::ModFxTables::chorusSine, 1.0f, 0.0f },
        { vxdsp::ModFxTables::shifterCosine, 0.5f, -1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.f (c.x), c.expected, 1.0e-5f) << c.x;

    for (float x = 0.0f; x <= 1.0f; x += 0.01f)
        EXPECT_NEAR (vxdsp::ModFxTables::shifterSine (x), std::sin (juce::MathConstants<float>::twoPi * x), 1.0e-5f) << x;

    // The built tables follow the formulas between their points.
    juce::dsp::LookupTableTransform<float> chorus, phaser;
    vxdsp::ModFxTables::buildChorusSine (chorus);
    vxdsp::ModFxTables::buildPhaserShape (phaser);
    // Reads run past one cycle up to 1.25, so the chorus table must be built that far; a lookup
    // beyond its range clamps to the edge value. The step of 0.013 lets the reads fall between
    // table points.
    for (float x = 0.0f; x <= 1.25f; x += 0.013f)
        EXPECT_NEAR (chorus.processSample (x), vxdsp::ModFxTables::chorusSine (x), 0.003f) << x;
    for (float x = 0.0f; x <= 1.0f; x += 0.013f)
        EXPECT_NEAR (phaser.processSample (x), vxdsp::ModFxTables::phaserShape (x), 0.01f) << x;
}

TEST (ModFxKernelsTest, HilbertBranchesStayAQuarterCycleApartAtUnitGain)
{
    const double rate = 44100.0;
    for (const double hz : { 100.0, 300.0, 1000.0, 4000.0, 10000.0 })
    {
        // A new pair for each frequency starts from empty filter state.
        HilbertPair pair;
        // One second at this rate, so the second half that is measured holds whole cycles, for
        // example 50 at 100 Hz.
        const size_t n = 44100;
        juce::HeapBlock<char> s0, s1, s2;
        juce::dsp::AudioBlock<float> block (s0, 2, n), a (s1, 2, n), b (s2, 2, n);
        for (size_t i = 0; i < n; ++i)
            block.setSample (0, (int) i, (float) std::sin (twoPi * hz / rate * (double) i));
        pair.process (block, a, b);

        std::vector<float> va (a.getChannelPointer (0), a.getChannelPointer (0) + n);
        std::vector<float> vb (b.getChannelPointer (0), b.getChannelPointer (0) + n);
        const auto pa = phasorOf (va, hz / rate, n / 2), pb = phasorOf (vb, hz / rate, n / 2);
        EXPECT_NEAR (std::abs (pa), 1.0, 0.01) << hz;
        EXPECT_NEAR (std::abs (pb), 1.0, 0.01) << hz;
        // The angle of the quotient is phase a minus phase b, so -90 degrees means the first
        // output trails the second by a quarter cycle.
        EXPECT_NEAR (std::arg (pa / pb) * 180.0 / juce::MathConstants<double>::pi, -90.0, 1.5) << hz << " Hz: branch 1 lags";
    }
}

TEST (ModFxKernelsTest, BipolarPhasorRunsBothWaysAndGlidesItsSpeed)
{
    vxdsp::BipolarPhasor phasor;
    phasor.prepare (1000.0);
    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<float> block (storage, 2, 10);

    phasor.setFrequency (100.0f); // glides 0 -> 100 Hz over 10 samples
    phasor.fillBlock (block);
    EXPECT_EQ (block.getSample (0, 0), 0.0f);
    EXPECT_GT (block.getSample (0, 9), 0.0f);
    // Nine steps at the full 0.1 per sample would reach 0.9; the glide has to stay below 0.81.
    EXPECT_LT (block.getSample (0, 9), 0.9f * 0.1f * 9.0f) << "slower than full speed while gliding";
    EXPECT_EQ (block.getSample (1, 5), block.getSample (0, 5));

    phasor.phase = 0.5f;
    phasor.fillBlock (block); // glide over: 0.1 per sample
    // Sample 0 is the phase before any step, so sample 3 is 0.5 + 3 x 0.1 = 0.8.
    EXPECT_NEAR (block.getSample (0, 3), 0.8f, 1.0e-5f);

    phasor.setFrequency (-100.0f); // direction flips at once, same speed
    phasor.phase = 0.05f;
    phasor.fillBlock (block);
    // One step down from 0.05 gives -0.05, which wraps to 0.95.
    EXPECT_NEAR (block.getSample (0, 1), 0.95f, 1.0e-5f) << "wraps below 0";
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE (block.getSample (0, i) >= 0.0f && block.getSample (0, i) <= 1.0f);

    // A NaN frequency has to become 0, because a NaN step would stay in the accumulated phase for
    // good.
    phasor.setFrequency (std::nanf (""));
    EXPECT_EQ (phasor.frequency, 0.0f);
}

TEST (ModFxKernelsTest, DynamicSmootherSensitivityOnlySpeedsUpTheGlide)
{
    auto stepResponse = [] (float sensitivity)
    {
        vxdsp::DynamicSmoother s;
        s.prepare (44100.0);
        s.sensitivity = sensitivity;
        juce::HeapBlock<char> storage;
        juce::dsp::AudioBlock<float> block (storage, 1, 4410);
        // A step from the smoother's initial state to 1, followed for 0.1 s.
        block.fill (1.0f);
        vxdsp::dynamicSmoothBlock (s, block);
        return std::vector<float> (block.getChannelPointer (0), block.getChannelPointer (0) + 4410);
    };

    const auto plain = stepResponse (0.0f), fast = stepResponse (8.0f);
    EXPECT_NEAR (plain.back(), 0.1313f, 0.001f) << "unchanged without sensitivity";
    EXPECT_GT (fast[100], plain[100]);
    EXPECT_LT (fast[0], 0.01f) << "still no jump";
    // However fast the glide, it must rise without falling back and must not overshoot its target
    // of 1.
    for (size_t i = 1; i < fast.size(); ++i)
    {
        ASSERT_GE (fast[i], fast[i - 1]) << i;
        ASSERT_LE (fast[i], 1.0f) << i;
    }
}
} // namespace
