/*
 * Checks ModOscKernel, the per-sample oscillator maths, without an engine around it. Most tests
 * feed it phases from phaseRamp, or just an increment where the kernel runs its own phase, and
 * compare the output with a formula, with its own repeat one period later or with a naive wave.
 * The last two tests run the block functions against per-sample calls and demand equal bits, so
 * the per-sample kernels are the reference there. A kernel carries state from sample to sample, so
 * each case begins with a new, reset object and calls must follow in sample order.
 */
#include "engine/voice/osc/ModOscKernel.h"
#include "dsp/kernels/SimdDispatch.h"
#include "engine/voice/osc/OscTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using namespace osctest;

// Kernel phases count cycles from 0 to 1, so the sine references multiply by this.
constexpr double twoPi = 6.283185307179586;

// Phases of a free-running oscillator at increment dt from phase 0.
std::vector<float> phaseRamp (double dt, int count, double start = 0.0)
{
    std::vector<float> p ((size_t) count);
    double x = start;
    for (auto& v : p)
    {
        x += dt;
        x -= std::floor (x);
        v = (float) x;
    }
    return p;
}

// Mean change after one period relative to the level: 0 for a perfect repeat. A silent signal
// gives 0 / 0, and the resulting NaN fails both EXPECT_LT and EXPECT_GT, so silence cannot pass as
// periodic. Writing the bound as i + period avoids an unsigned underflow for short input.
double periodicMismatch (const std::vector<float>& x, size_t period, size_t skip)
{
    double diff = 0.0, energy = 0.0;
    for (size_t i = skip; i + period < x.size(); ++i)
    {
        diff += std::abs (x[i] - x[i + period]);
        energy += std::abs (x[i]);
    }
    return diff / energy;
}
} // namespace

// Small inputs follow 2ab, so 0.1 and 0.05 give 0.01, while large ones stop at 1. Flipping the
// sign of one input flips the result.
TEST (ModOscKernel, SoftRingAndWrapToRange)
{
    EXPECT_FLOAT_EQ (softRing (1.0f, 1.0f), 1.0f);      // saturates at 1, not 2
    EXPECT_FLOAT_EQ (softRing (1.0f, 10.0f), 1.0f);
    EXPECT_NEAR (softRing (0.1f, 0.05f), 2.0f * 0.1f * 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ (softRing (-0.6f, 0.3f), -softRing (0.6f, 0.3f));
    EXPECT_FLOAT_EQ (softRing (0.4f, 0.0f), 0.0f);

    struct Case { float x, low, high, expected; };
    // Wrapping shifts by whole ranges: -2.25 in 0 to 1 becomes 0.75, and 3.5 in 1 to 2 becomes
    // 1.5. Swapped bounds span the same range, a value on a multiple lands on the lower end (5
    // gives 0), an empty range returns its bound, and NaN turns into 0.
    const Case cases[] = {
        { 0.3f, 0.0f, 1.0f, 0.3f }, { 1.3f, 0.0f, 1.0f, 0.3f }, { -0.3f, 0.0f, 1.0f, 0.7f },
        { -2.25f, 0.0f, 1.0f, 0.75f }, { 3.5f, 1.0f, 2.0f, 1.5f }, { 1.25f, 2.0f, 0.0f, 1.25f },
        { 5.0f, 1.0f, 0.0f, 0.0f }, { 0.5f, 2.0f, 2.0f, 2.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (wrapToRange (c.x, c.low, c.high), c.expected, 1e-5f) << c.x << " " << c.low << " " << c.high;
}

// Smoothing a step changes the sample before it too, and the kernel learns of a wrap only once the
// phase has jumped. Delaying the output by one sample lets it still correct that earlier value.
TEST (ModOscKernel, PlainSawCorrectsTheWrapOneSampleLate)
{
    ModOscKernel k;
    k.reset (0.0f, 0.5f);
    const float dt = 0.01f;
    // Phases before, at and after a wrap that happened 0.3 samples before "now".
    const float p[] = { 0.973f, 0.983f, 0.993f, 0.003f, 0.013f, 0.023f };
    // The first two outputs are not checked because they still depend on the state after reset.
    float out[6];
    for (int i = 0; i < 6; ++i)
        out[i] = k.plainSaw (p[i], dt, 1.0f);

    // The wrap position follows from 0.003 / 0.01 = 0.3. The sample before the step is lowered by
    // 0.09 / 2 = 0.045 to 2 x 0.948 - 1 = 0.896, and the one after is raised by 0.49 / 2 = 0.245
    // to 2 x 0.248 - 1 = -0.504.
    const float t = 0.3f;
    EXPECT_NEAR (out[2], 2.0f * p[1] - 1.0f, 1e-5f);                          // one sample late, uncorrected
    EXPECT_NEAR (out[3], 2.0f * (p[2] - t * t / 2.0f) - 1.0f, 1e-4f);         // before the step
    EXPECT_NEAR (out[4], 2.0f * (p[3] + (1 - t) * (1 - t) / 2.0f) - 1.0f, 1e-4f);   // after the step
    EXPECT_NEAR (out[5], 2.0f * p[4] - 1.0f, 1e-5f);
}

// An edge of 0 has to turn each wave into a pure sine, with a polarity that differs between the
// families. The FM and feedback cases use zero depth, so the modulator values of 0.2 and 0.7 must
// have no effect.
TEST (ModOscKernel, EdgeZeroGivesTheSineOfEachFamily)
{
    // sign: -1 for -sin 2 pi p, +1 for +sin 2 pi p; own: the kernel runs its own phase.
    struct Case
    {
        const char* name;
        double sign;
        bool own;
        std::function<float (ModOscKernel&, float)> render;
    };
    const float dt = 0.001f;
    const Case cases[] = {
        { "plainSaw", -1, false, [=] (ModOscKernel& k, float p) { return k.plainSaw (p, dt, 0.0f); } },
        { "plainPulse", -1, false, [=] (ModOscKernel& k, float p) { return k.plainPulse (p, dt, 0.0f, 0.3f); } },
        { "plainTriangle", 1, false, [=] (ModOscKernel& k, float p) { return k.plainTriangle (p, dt, 0.0f); } },
        { "fmSineSaw", -1, true, [=] (ModOscKernel& k, float) { return k.fmSineSaw (dt, 0.2f, dt, 0.0f, 0.0f); } },
        { "fmSinePulse", 1, true, [=] (ModOscKernel& k, float) { return k.fmSinePulse (dt, 0.2f, dt, 0.0f, 0.0f, 0.5f); } },
        { "fmWaveTriangle", 1, true, [=] (ModOscKernel& k, float) { return k.fmWaveTriangle (dt, 0.7f, dt, 0.0f, 0.0f); } },
        { "fbFmSaw", -1, true, [=] (ModOscKernel& k, float) { return k.fbFmSaw (dt, dt, 0.0f, 0.0f, 0.0f); } },
        { "fbFmPulse", 1, true, [=] (ModOscKernel& k, float) { return k.fbFmPulse (dt, dt, 0.0f, 0.0f, 0.0f, 0.5f); } },
        { "fbFmTriangle", 1, true, [=] (ModOscKernel& k, float) { return k.fbFmTriangle (dt, dt, 0.0f, 0.0f, 0.0f); } },
    };
    for (const auto& c : cases)
    {
        ModOscKernel k;
        k.reset (0.0f, 0.5f);
        const auto phases = phaseRamp (dt, 3000);
        double worst = 0.0;
        for (size_t i = 0; i < phases.size(); ++i)
        {
            const float y = c.render (k, phases[i]);
            // Kernels with their own phase advance it while rendering, so it has to be read after
            // the call. The others are compared with the phase that was passed in.
            const double p = c.own ? k.getPhase() : phases[i];
            if (i > 20)
                worst = std::max (worst, std::abs (y - c.sign * std::sin (twoPi * p)));
        }
        // The plain kernels answer one sample late, which at dt 0.001 costs up to 2 pi x 0.001 =
        // 0.0063. The limit leaves room for that but not for a wrong sign or shape.
        EXPECT_LT (worst, 0.012) << c.name;
    }
}

TEST (ModOscKernel, FmIncrementLimits)
{
    // The expected step is dt plus modulator x dt1 x depth, held to plus or minus 0.49 cycles. The
    // triangle is held only at the upper end.
    struct Case { const char* name; float phase1; float dt1; double expectedStep; bool triangle; };
    // phase1 0.25 gives the modulator -1, 0.75 gives +1 (-sin 2 pi phase).
    const Case cases[] = {
        { "backwards", 0.25f, 0.01f, -0.19, false },        // 0.01 - 0.01 x 20
        { "limited below", 0.25f, 0.5f, -0.49, false },
        { "limited above", 0.75f, 0.5f, 0.49, false },
        { "triangle unlimited below", 0.25f, 0.5f, 0.01 - 10.0, true },
        { "triangle limited above", 0.75f, 0.5f, 0.49, true },
    };
    for (const auto& c : cases)
    {
        ModOscKernel k;
        k.reset (0.0f, 0.5f);
        double previous = k.getPhase();
        for (int i = 0; i < 50; ++i)
        {
            // phase1 never moves, so the modulator is constant and each of the 50 steps has to be
            // the same.
            const float y = c.triangle ? k.fmSineTriangle (0.01f, c.phase1, c.dt1, 20.0f, 1.0f)
                                       : k.fmSineSaw (0.01f, c.phase1, c.dt1, 20.0f, 1.0f);
            ASSERT_TRUE (std::isfinite (y));
            double step = k.getPhase() - previous - c.expectedStep;
            // getPhase shows only the position within a cycle, so steps are compared modulo 1:
            // -9.99 and 0.01 count as equal. A triangle wrongly held at -0.49 would still be half
            // a cycle off and fail.
            step -= std::round (step);
            EXPECT_NEAR (step, 0.0, 0.005) << c.name << " sample " << i;
            previous = k.getPhase();
        }
    }
}

// At 2637 Hz a cycle is under 17 samples and only eight harmonics fit below half the rate. The
// rest of a naive wave folds back between the harmonics, and that is the energy inharmonicRatio
// compares.
TEST (ModOscKernel, BandLimitedKernelsAliasFarLessThanNaiveWaves)
{
    const double rate = 44100.0;
    const double f0 = 2637.0;
    const float dt = (float) (f0 / rate);
    struct Case
    {
        const char* name;
        std::function<float (ModOscKernel&, float)> render;
        std::function<float (float)> naive;
    };
    // Each naive wave has the polarity of its kernel: the plain pulse starts low and the FM pulse
    // high. The FM kernels ignore the passed phase and run their own at the same increment.
    const Case cases[] = {
        { "plain saw", [=] (ModOscKernel& k, float p) { return k.plainSaw (p, dt, 1.0f); },
          [] (float p) { return 2.0f * p - 1.0f; } },
        { "plain pulse", [=] (ModOscKernel& k, float p) { return k.plainPulse (p, dt, 1.0f, 0.3f); },
          [] (float p) { return p < 0.3f ? -1.0f : 1.0f; } },
        { "fm saw, no depth", [=] (ModOscKernel& k, float) { return k.fmSineSaw (dt, 0.0f, dt, 0.0f, 1.0f); },
          [] (float p) { return 2.0f * p - 1.0f; } },
        { "fm pulse, no depth", [=] (ModOscKernel& k, float) { return k.fmSinePulse (dt, 0.0f, dt, 0.0f, 1.0f, 0.5f); },
          [] (float p) { return p < 0.5f ? 1.0f : -1.0f; } },
    };
    const auto phases = phaseRamp (dt, 1 << 15);
    for (const auto& c : cases)
    {
        ModOscKernel k;
        k.reset (0.0f, 0.5f);
        std::vector<float> x, naive;
        for (float p : phases)
        {
            x.push_back (c.render (k, p));
            naive.push_back (c.naive (p));
        }
        // Without the pulse's DC, which the window would spread into the lowest bins.
        for (auto* v : { &x, &naive })
        {
            // A pulse of width 0.3 is low for 0.3 and high for 0.7 of the cycle, a mean of 0.4.
            // Both signals lose their mean, so the two ratios stay comparable.
            double mean = 0.0;
            for (float y : *v)
                mean += y;
            mean /= (double) v->size();
            for (float& y : *v)
                y -= (float) mean;
        }
        const double bandLimited = inharmonicRatio (x, rate, f0);
        const double reference = inharmonicRatio (naive, rate, f0);
        // The limit is relative to the naive wave and not absolute, so what the measurement itself
        // adds to both ratios matters less.
        EXPECT_LT (bandLimited, reference * 0.3) << c.name << ": " << bandLimited << " vs " << reference;
    }
}

TEST (ModOscKernel, HardSyncRepeatsWithTheMasterPeriod)
{
    const int period = 200;
    const float dt1 = 1.0f / (float) period;
    const auto master = phaseRamp (dt1, 4000);
    for (int wave = 0; wave < 3; ++wave)
    {
        ModOscKernel k;
        k.reset (0.0f, 0.4f);
        // The slave phase lives with the caller and is passed by reference. It has to persist
        // across the samples of one run and start afresh for each wave.
        float slave = 0.0f;
        std::vector<float> x;
        for (float p : master)
        {
            const float dt = dt1 * 1.37f;
            x.push_back (wave == 0   ? k.hardSyncSaw (slave, dt, p, dt1, 1.0f)
                         : wave == 1 ? k.hardSyncPulse (slave, dt, p, dt1, 1.0f, 0.4f)
                                     : k.hardSyncTriangle (slave, dt, p, dt1, 1.0f));
        }
        // The slave gets through 1.37 cycles before the master restarts it, so the output repeats
        // every 200 samples. Its own period would be 200 / 1.37, about 146. The first 1000
        // samples, five master cycles, are left out as settling time.
        EXPECT_LT (periodicMismatch (x, (size_t) period, 1000), 0.01) << wave;
        // Not periodic at the slave's own period.
        EXPECT_GT (periodicMismatch (x, (size_t) std::lround (period / 1.37), 1000), 0.1) << wave;
    }
}

TEST (ModOscKernel, PitchSyncRunsTheSlaveAtTheRatioAndRestartsWithItsOwnCycle)
{
    const int period = 200;
    const float dt = 1.0f / (float) period;
    const auto own = phaseRamp (dt, 4000);
    struct Case { float ratio; int drops; };
    // Drops are the whole slave cycles that fit into one cycle of the oscillator, plus the
    // restart: ratio 2.5 wraps twice and restarts once, giving 3, and 3.75 gives 3 + 1 = 4.
    const Case cases[] = { { 1.5f, 2 }, { 2.5f, 3 }, { 3.75f, 4 } };
    for (const auto& c : cases)
    {
        ModOscKernel k;
        k.reset (0.0f, 0.5f);
        std::vector<float> x;
        for (float p : own)
            x.push_back (k.pitchSyncSaw (p, dt, c.ratio, 1.0f));
        EXPECT_LT (periodicMismatch (x, (size_t) period, 1000), 0.01) << c.ratio;
        int drops = 0;
        // A smoothed step can spread over two samples, so a fall counts only if the sample before
        // was not already falling. The window is exactly one period long, so no drop is counted
        // twice. Between drops the saw rises by less than 0.04 per sample.
        for (size_t i = 1000; i < 1000 + (size_t) period; ++i)
            drops += (x[i] - x[i - 1] < -0.3f && ! (x[i - 1] - x[i - 2] < -0.3f)) ? 1 : 0;
        // The slave's own wraps plus the restart at the end of each cycle.
        EXPECT_EQ (drops, c.drops) << c.ratio;
    }
}

// At the restart the slave stands at 0.37 of a cycle, where a plain sine would jump by about 0.73.
// At 1.37 / 200 cycles per sample a smooth sine moves by at most 0.043, so a limit of 0.15 tells
// the two apart.
TEST (ModOscKernel, SyncedSineHasNoStepAndFadesOutWithTheEdge)
{
    const float dt1 = 1.0f / 200.0f;
    const auto master = phaseRamp (dt1, 3000);
    for (float edge : { 0.0f, 1.0f })
    {
        ModOscKernel k;
        k.prepare (48000.0);
        k.reset (0.0f, 0.5f);
        float slave = 0.0f;
        float largestStep = 0.0f, largest = 0.0f, previous = 0.0f;
        for (size_t i = 0; i < master.size(); ++i)
        {
            const float y = k.hardSyncSaw (slave, dt1 * 1.37f, master[i], dt1, edge);
            if (i > 1000)
            {
                largestStep = std::max (largestStep, std::abs (y - previous));
                largest = std::max (largest, std::abs (y));
            }
            // Updated during the skipped samples too, so that the first measured step compares
            // real neighbours and not a sample with zero.
            previous = y;
        }
        if (edge == 0.0f)
        {
            // Keeps a silent output from passing, since silence has no steps either.
            EXPECT_GT (largest, 0.5f);
            EXPECT_LT (largestStep, 0.15f);
        }
        else
        {
            EXPECT_GT (largestStep, 0.5f);   // the synced saw's restart
        }
    }
}

// Draws the inputs anew for each sample, so that increments, depths and edges jump between
// extremes while the kernel's state lives on. Each kernel starts from its own reset object.
TEST (ModOscKernel, EveryKernelStaysFiniteUnderExtremeInputs)
{
    juce::Random random (42);
    // Picks one of the listed values at random. The fixed seed makes a failing sample number
    // reproducible with the same build.
    auto pick = [&] (std::initializer_list<float> values)
    {
        return *(values.begin() + random.nextInt ((int) values.size()));
    };
    using Render = std::function<float (ModOscKernel&, float&, float, float, float, float, float, float, float, float)>;
    // (kernel, slave, p, dt, phase1 or m1, dt1, D or rho or ratio, F, e, w)
    const std::vector<std::pair<const char*, Render>> kernels = {
        { "plainSaw", [] (ModOscKernel& k, float&, float p, float dt, float, float, float, float, float e, float) { return k.plainSaw (p, dt, e); } },
        { "plainPulse", [] (ModOscKernel& k, float&, float p, float dt, float, float, float, float, float e, float w) { return k.plainPulse (p, dt, e, w); } },
        { "plainTriangle", [] (ModOscKernel& k, float&, float p, float dt, float, float, float, float, float e, float) { return k.plainTriangle (p, dt, e); } },
        { "ringSaw", [] (ModOscKernel& k, float&, float p, float dt, float, float, float x, float, float e, float) { return k.ringSaw (p, dt, x, e); } },
        { "ringPulse", [] (ModOscKernel& k, float&, float p, float dt, float, float, float x, float, float e, float w) { return k.ringPulse (p, dt, x, e, w); } },
        { "ringTriangle", [] (ModOscKernel& k, float&, float p, float dt, float, float, float x, float, float e, float) { return k.ringTriangle (p, dt, x, e); } },
        { "fmSineSaw", [] (ModOscKernel& k, float&, float, float dt, float m, float dt1, float d, float, float e, float) { return k.fmSineSaw (dt, m, dt1, d, e); } },
        { "fmSinePulse", [] (ModOscKernel& k, float&, float, float dt, float m, float dt1, float d, float, float e, float w) { return k.fmSinePulse (dt, m, dt1, d, e, w); } },
        { "fmSineTriangle", [] (ModOscKernel& k, float&, float, float dt, float m, float dt1, float d, float, float e, float) { return k.fmSineTriangle (dt, m, dt1, d, e); } },
        { "fmWaveSaw", [] (ModOscKernel& k, float&, float, float dt, float m, float dt1, float d, float, float e, float) { return k.fmWaveSaw (dt, m, dt1, d, e); } },
        { "fmWavePulse", [] (ModOscKernel& k, float&, float, float dt, float m, float dt1, float d, float, float e, float w) { return k.fmWavePulse (dt, m, dt1, d, e, w); } },
        { "fmWaveTriangle", [] (ModOscKernel& k, float&, float, float dt, float m, float dt1, float d, float, float e, float) { return k.fmWaveTriangle (dt, m, dt1, d, e); } },
        { "fbFmSaw", [] (ModOscKernel& k, float&, float, float dt, float, float dt1, float d, float f, float e, float) { return k.fbFmSaw (dt, dt1, f, d, e); } },
        { "fbFmPulse", [] (ModOscKernel& k, float&, float, float dt, float, float dt1, float d, float f, float e, float w) { return k.fbFmPulse (dt, dt1, f, d, e, w); } },
        { "fbFmTriangle", [] (ModOscKernel& k, float&, float, float dt, float, float dt1, float d, float f, float e, float) { return k.fbFmTriangle (dt, dt1, f, d, e); } },
        { "hardSyncSaw", [] (ModOscKernel& k, float& s, float, float dt, float m, float dt1, float, float, float e, float) { return k.hardSyncSaw (s, dt, m, dt1, e); } },
        { "hardSyncPulse", [] (ModOscKernel& k, float& s, float, float dt, float m, float dt1, float, float, float e, float w) { return k.hardSyncPulse (s, dt, m, dt1, e, w); } },
        { "hardSyncTriangle", [] (ModOscKernel& k, float& s, float, float dt, float m, float dt1, float, float, float e, float) { return k.hardSyncTriangle (s, dt, m, dt1, e); } },
        { "pitchSyncSaw", [] (ModOscKernel& k, float&, float p, float dt, float, float, float r, float, float e, float) { return k.pitchSyncSaw (p, dt, juce::jlimit (0.125f, 8.0f, r), e); } },
        { "pitchSyncPulse", [] (ModOscKernel& k, float&, float p, float dt, float, float, float r, float, float e, float w) { return k.pitchSyncPulse (p, dt, juce::jlimit (0.125f, 8.0f, r), e, w); } },
        { "pitchSyncTriangle", [] (ModOscKernel& k, float&, float p, float dt, float, float, float r, float, float e, float) { return k.pitchSyncTriangle (p, dt, juce::jlimit (0.125f, 8.0f, r), e); } },
    };
    // The adapters share one signature and use only the arguments their kernel needs. The control
    // value thus serves as depth, ring increment or sync ratio. The pitch sync adapters clamp it
    // to 0.125 to 8, because the list also holds 0 and 20.
    for (const auto& [name, render] : kernels)
    {
        ModOscKernel k;
        k.prepare (pick ({ 44100.0f, 192000.0f }));
        k.reset (0.9999f, 0.9f);
        float slave = 0.0f, p = 0.0f, master = 0.0f;
        for (int i = 0; i < 20000; ++i)
        {
            const float dt = pick ({ 1.0e-7f, 0.001f, 0.25f, 0.49f, 0.5f });
            const float dt1 = pick ({ 0.0f, 1.0e-7f, 0.01f, 0.5f });
            // The phase advances by the same increment the kernel is given, so wraps stay
            // consistent with dt even though dt changes from sample to sample.
            p = std::fmod (p + dt, 1.0f);
            master = std::fmod (master + dt1, 1.0f);
            // FM depth up to 20, ring increment up to 0.34, sync ratio 0.125..8.
            const float control = pick ({ 0.0f, 0.125f, 8.0f, 20.0f, 0.34f });
            // The modulator argument is a running phase or one of the two ends of a wave's range,
            // as the families read it either as a phase or as a sample value.
            const float y = render (k, slave, p, dt, pick ({ master, -1.0f, 1.0f }), dt1, control,
                                    pick ({ 0.0f, 0.85f }), pick ({ 0.0f, 1.0e-8f, 0.5f, 1.0f }),
                                    pick ({ 0.1f, 0.5f, 0.9f }));
            // The bound of 10 is far above any normal level: it catches state that runs away
            // before it becomes infinite.
            ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 10.0f) << name << " sample " << i << " = " << y;
        }
    }
}

TEST (ModOscKernel, BlockKernelsMatchThePerSampleKernelsBitForBit)
{
    // The edge kinds cover a constant 1, a middle value, a value so close to 1 that a shortcut for
    // 1 might wrongly take it, and an edge given per sample.
    enum Edge { edgeOne, edgeHalf, edgeJustBelowOne, edgeRamp };
    struct Case { int wave; float dt; int length; Edge edge; };
    // dt 0 gives a varied increment per sample (with zero and tiny ones);
    // lengths cover tails of every size and calls split across a wrap.
    const Case cases[] = {
        { 0, 0.01f, 257, edgeOne }, { 0, 0.37f, 131, edgeOne }, { 0, 0.0f, 203, edgeOne },
        { 0, 0.01f, 7, edgeHalf }, { 0, 0.23f, 64, edgeJustBelowOne }, { 0, 0.0f, 301, edgeRamp },
        { 0, 0.05f, 1, edgeRamp }, { 0, 0.45f, 3, edgeHalf },
        { 1, 0.01f, 257, edgeOne }, { 1, 0.0f, 203, edgeRamp }, { 1, 0.3f, 5, edgeHalf },
        { 2, 0.01f, 257, edgeOne }, { 2, 0.0f, 203, edgeRamp }, { 2, 0.3f, 6, edgeJustBelowOne },
    };
    // Remembered so that the setting can be put back once both passes, with the baseline forced
    // and without, are through.
    const bool wasBaseline = vxdsp::SimdDispatch::isBaselineForced();
    for (const bool baseline : { false, true })
    for (const auto& c : cases)
    {
        vxdsp::SimdDispatch::forceBaseline (baseline);
        juce::Random random (7);
        std::vector<float> phases ((size_t) c.length), increments ((size_t) c.length), edges ((size_t) c.length),
            widths ((size_t) c.length);
        double x = 0.9;
        for (int i = 0; i < c.length; ++i)
        {
            float dt = c.dt;
            // The pool runs from a standstill to almost half a cycle per sample. At 1e-13 the
            // phase is set to 5e-14, half an increment past the wrap, which tests the division by
            // a very small dt.
            if (dt == 0.0f)
            {
                const float pool[] { 0.0f, 1.0e-13f, 1.0e-4f, 0.02f, 0.3f, 0.49f };
                dt = pool[random.nextInt (6)];
            }
            x += dt;
            x -= std::floor (x);
            // A tiny increment comes with a phase just past its wrap.
            phases[(size_t) i] = dt == 1.0e-13f ? 5.0e-14f : (float) x;
            increments[(size_t) i] = dt;
            // The ramp climbs from 0.2 and reaches 1 at sample 80, so one call covers both partial
            // and full edges. In the other cases the array stays 0 and is not passed on.
            edges[(size_t) i] = c.edge == edgeRamp ? juce::jmin (1.0f, 0.2f + 0.01f * (float) i) : 0.0f;
            widths[(size_t) i] = 0.1f + 0.8f * random.nextFloat();
        }
        // The ramp cases also end up with the value just below 1 here. The block call receives it
        // next to the edge array, so a block that used the scalar in place of the array would miss
        // the reference.
        const float edge = c.edge == edgeOne ? 1.0f : (c.edge == edgeHalf ? 0.5f : 1.0f - 5.0e-6f);
        auto edgeAt = [&] (int i) { return c.edge == edgeRamp ? edges[(size_t) i] : edge; };

        // Two kernels with the same reset: one delivers the reference sample by sample, the other
        // renders blocks. Sharing one object would let the first run change the state of the
        // second.
        ModOscKernel perSample, block;
        perSample.reset (0.9f, 0.5f);
        block.reset (0.9f, 0.5f);
        std::vector<float> expected ((size_t) c.length), actual ((size_t) c.length);
        for (int i = 0; i < c.length; ++i)
            expected[(size_t) i] = c.wave == 0 ? perSample.plainSaw (phases[(size_t) i], increments[(size_t) i], edgeAt (i))
                                 : c.wave == 1 ? perSample.plainPulse (phases[(size_t) i], increments[(size_t) i], edgeAt (i), widths[(size_t) i])
                                               : perSample.plainTriangle (phases[(size_t) i], increments[(size_t) i], edgeAt (i));

        // Calls of 5 samples, then the rest, so the state carries between calls.
        for (int start = 0; start < c.length;)
        {
            // A length of 257 is split into 5 and 252 samples, a length of 7 into 5 and 2. Lengths
            // up to 5 take a single call.
            const int n = start == 0 ? juce::jmin (5, c.length) : c.length - start;
            const auto at = (size_t) start;
            // A null edge pointer tells the block function to use the scalar edge for all samples.
            const float* e = c.edge == edgeRamp ? edges.data() + at : nullptr;
            if (c.wave == 0)
                block.plainSawBlock (actual.data() + at, phases.data() + at, increments.data() + at, e, edge, n);
            else if (c.wave == 1)
                block.plainPulseBlock (actual.data() + at, phases.data() + at, increments.data() + at, e, edge,
                                       widths.data() + at, n);
            else
                block.plainTriangleBlock (actual.data() + at, phases.data() + at, increments.data() + at, e, edge, n);
            start += n;
        }

        // Comparing bytes is stricter than comparing floats: 0 and -0 differ here. The vector code
        // therefore has to do its arithmetic in a way that rounds exactly like the per-sample
        // code.
        for (int i = 0; i < c.length; ++i)
            ASSERT_EQ (std::memcmp (&actual[(size_t) i], &expected[(size_t) i], sizeof (float)), 0)
                << "wave " << c.wave << " dt " << c.dt << " length " << c.length << " edge " << (int) c.edge
                << " baseline " << baseline << " sample " << i << ": " << actual[(size_t) i] << " vs "
                << expected[(size_t) i];
    }
    vxdsp::SimdDispatch::forceBaseline (wasBaseline);
}

// renderFamilyBlock takes four generic input arrays, and the family decides what they mean: hard
// sync reads increment, master phase and master increment, while pitch sync and ring begin with
// the phase. The lambdas in the table spell out that order for the per-sample calls, so they must
// change together with the block function.
TEST (ModOscKernel, FamilyBlocksMatchThePerSampleKernelsBitForBit)
{
    using Family = ModOscKernel::Family;
    // (kernel, slave, a, b, c, d, e, w) as the family block reads a..d.
    using One = std::function<float (ModOscKernel&, float&, float, float, float, float, float, float)>;
    struct Case { Family family; int wave; One one; };
    // The wave FM entries replace a modulator that is not finite by 0 before the per-sample call.
    // The block function gets the raw array, so it has to make the same replacement itself.
    const Case cases[] = {
        { Family::hardSync, 0, [] (ModOscKernel& k, float& s, float a, float b, float c, float, float e, float) { return k.hardSyncSaw (s, a, b, c, e); } },
        { Family::hardSync, 1, [] (ModOscKernel& k, float& s, float a, float b, float c, float, float e, float w) { return k.hardSyncPulse (s, a, b, c, e, w); } },
        { Family::hardSync, 2, [] (ModOscKernel& k, float& s, float a, float b, float c, float, float e, float) { return k.hardSyncTriangle (s, a, b, c, e); } },
        { Family::pitchSync, 0, [] (ModOscKernel& k, float&, float a, float b, float c, float, float e, float) { return k.pitchSyncSaw (a, b, c, e); } },
        { Family::pitchSync, 1, [] (ModOscKernel& k, float&, float a, float b, float c, float, float e, float w) { return k.pitchSyncPulse (a, b, c, e, w); } },
        { Family::pitchSync, 2, [] (ModOscKernel& k, float&, float a, float b, float c, float, float e, float) { return k.pitchSyncTriangle (a, b, c, e); } },
        { Family::ring, 0, [] (ModOscKernel& k, float&, float a, float b, float c, float, float e, float) { return k.ringSaw (a, b, c, e); } },
        { Family::ring, 1, [] (ModOscKernel& k, float&, float a, float b, float c, float, float e, float w) { return k.ringPulse (a, b, c, e, w); } },
        { Family::ring, 2, [] (ModOscKernel& k, float&, float a, float b, float c, float, float e, float) { return k.ringTriangle (a, b, c, e); } },
        { Family::fmSine, 0, [] (ModOscKernel& k, float&, float a, float b, float c, float d, float e, float) { return k.fmSineSaw (a, b, c, d, e); } },
        { Family::fmSine, 1, [] (ModOscKernel& k, float&, float a, float b, float c, float d, float e, float w) { return k.fmSinePulse (a, b, c, d, e, w); } },
        { Family::fmSine, 2, [] (ModOscKernel& k, float&, float a, float b, float c, float d, float e, float) { return k.fmSineTriangle (a, b, c, d, e); } },
        { Family::fmWave, 0, [] (ModOscKernel& k, float&, float a, float b, float c, float d, float e, float) { return k.fmWaveSaw (a, std::isfinite (b) ? b : 0.0f, c, d, e); } },
        { Family::fmWave, 1, [] (ModOscKernel& k, float&, float a, float b, float c, float d, float e, float w) { return k.fmWavePulse (a, std::isfinite (b) ? b : 0.0f, c, d, e, w); } },
        { Family::fmWave, 2, [] (ModOscKernel& k, float&, float a, float b, float c, float d, float e, float) { return k.fmWaveTriangle (a, std::isfinite (b) ? b : 0.0f, c, d, e); } },
        { Family::fbFm, 0, [] (ModOscKernel& k, float&, float a, float b, float c, float d, float e, float) { return k.fbFmSaw (a, b, c, d, e); } },
        { Family::fbFm, 1, [] (ModOscKernel& k, float&, float a, float b, float c, float d, float e, float w) { return k.fbFmPulse (a, b, c, d, e, w); } },
        { Family::fbFm, 2, [] (ModOscKernel& k, float&, float a, float b, float c, float d, float e, float) { return k.fbFmTriangle (a, b, c, d, e); } },
    };
    constexpr int n = 301;
    for (const auto& c : cases)
    {
        for (const bool perSampleEdges : { false, true })
        {
            // Phase-like a and b (b sometimes not finite for the wave input), small increments and depths.
            juce::Random random (11);
            std::vector<float> in[4], edges (n), widths (n);
            for (auto& v : in)
                v.resize (n);
            for (int i = 0; i < n; ++i)
            {
                in[0][(size_t) i] = 0.02f * random.nextFloat();
                // Puts an infinity at samples 5, 102, 199 and 296, so that it meets different
                // positions within a group of vector lanes.
                in[1][(size_t) i] = i % 97 == 5 ? std::numeric_limits<float>::infinity() : random.nextFloat();
                in[2][(size_t) i] = 0.01f + 0.04f * random.nextFloat();
                in[3][(size_t) i] = 2.0f * random.nextFloat();
                // The edge falls from 1 to 0.3 at sample 150, in the middle of the single block
                // call, so a path chosen for full edges cannot be kept for the whole block.
                edges[(size_t) i] = i < 150 ? 1.0f : 0.3f;
                widths[(size_t) i] = 0.1f + 0.8f * random.nextFloat();
            }
            if (c.family == Family::pitchSync || c.family == Family::ring)
                std::swap (in[0], in[1]);   // p first, then dt
            // Hard sync and sine FM read the second input as a phase and have no replacement in
            // their lambdas, so the infinities become 0.5 before either path sees them.
            if (c.family == Family::hardSync || c.family == Family::fmSine || c.family == Family::pitchSync || c.family == Family::ring)
                for (auto& v : in[1])
                    v = std::isfinite (v) ? v : 0.5f;

            ModOscKernel perSample, block;
            perSample.prepare (48000.0);
            block.prepare (48000.0);
            perSample.reset (0.4f, 0.5f);
            block.reset (0.4f, 0.5f);
            // Each path gets its own slave phase with the same start value.
            float slaveA = 0.25f, slaveB = 0.25f;
            std::vector<float> expected (n), actual (n);
            for (int i = 0; i < n; ++i)
                expected[(size_t) i] = c.one (perSample, slaveA, in[0][(size_t) i], in[1][(size_t) i], in[2][(size_t) i],
                                              in[3][(size_t) i], perSampleEdges ? edges[(size_t) i] : 1.0f, widths[(size_t) i]);
            block.renderFamilyBlock (c.family, c.wave, actual.data(), in[0].data(), in[1].data(), in[2].data(),
                                     in[3].data(), widths.data(), slaveB, perSampleEdges ? edges.data() : nullptr, 1.0f, n);

            // The block has to write the final slave phase back, or the next block would start at
            // the wrong place. The other families' lambdas leave slaveA at 0.25, so their blocks
            // must not touch slaveB.
            EXPECT_EQ (std::memcmp (&slaveA, &slaveB, sizeof (float)), 0) << (int) c.family << " " << c.wave;
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (std::memcmp (&actual[(size_t) i], &expected[(size_t) i], sizeof (float)), 0)
                    << "family " << (int) c.family << " wave " << c.wave << " edges " << perSampleEdges << " sample " << i
                    << ": " << actual[(size_t) i] << " vs " << expected[(size_t) i];
        }
    }
}
