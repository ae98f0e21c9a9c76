#include "dsp/kernels/SimdDispatch.h"
#include "dsp/kernels/SineLfoFill.h"
#include "dsp/tables/SharedCurveTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The fill gives, bit for bit, fillLfoPhaseBlock followed by the shared sine
// curve, and leaves the phasor where it leaves it: slow and fast rates, a rate
// gliding between blocks, ramps that wrap and cross many binades from near
// 0, the start phases the plain ramp does not take (-0, NaN, 1), one-shot,
// a phase offset, zero and huge rates, and block lengths off whole chunks; on
// both lane widths.
TEST (SineLfoFill, MatchesThePhaseFillAndTheSharedCurve)
{
    struct Case { float hz; float nextHz; float start; bool oneShot; float offset; std::vector<int> blocks; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { 5.0f, 5.0f, 0.3f, false, 0.0f, { 1024, 1024, 1024 } },
        { 40.0f, 3.0f, 0.99f, false, 0.0f, { 1023, 5, 1024, 7 } },
        { 3000.0f, 3000.0f, 1.0e-7f, false, 0.0f, { 1024, 1024, 3 } },
        { 0.013f, 0.013f, 0.0f, false, 0.0f, { 1024, 1024 } },
        { 7.0f, 7.0f, -0.0f, false, 0.0f, { 64, 64 } },
        { 7.0f, 7.0f, nan, false, 0.0f, { 64, 64 } },
        { 7.0f, 7.0f, 1.0f, false, 0.0f, { 64, 64 } },
        { 9000.0f, 9000.0f, 0.2f, true, 0.0f, { 256, 256 } },
        { 9.0f, 9.0f, 0.2f, false, 0.25f, { 256, 255 } },
        { 0.0f, 0.0f, 0.5f, false, 0.0f, { 128 } },
        { 4.0e5f, 4.0e5f, 0.5f, false, 0.0f, { 128, 9 } },
    };
    constexpr double sampleRate = 192000.0;

    vxdsp::SineLfoFill sine;
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;

    const bool wasForced = vxdsp::SimdDispatch::isBaselineForced();
    for (int run = 0; run < 2 * (int) std::size (cases); ++run)
    {
        const size_t c = (size_t) run / 2;
        vxdsp::SimdDispatch::forceBaseline (run % 2 == 0);
        const auto& test = cases[c];
        vxdsp::LfoPhasor expectedPhasor, gotPhasor;
        for (auto* p : { &expectedPhasor, &gotPhasor })
        {
            p->prepare (sampleRate);
            p->setRate (test.hz);
            p->restart();
            p->phase = test.start;
            p->oneShot = test.oneShot;
            p->phaseOffset = test.offset;
            p->setRate (test.nextHz);
        }

        for (size_t b = 0; b < test.blocks.size(); ++b)
        {
            const int n = test.blocks[b];
            std::vector<float> expected ((size_t) n), got ((size_t) n, -5.0f);
            float* e = expected.data();
            float* g = got.data();
            vxdsp::fillLfoPhaseBlock (expectedPhasor, juce::dsp::AudioBlock<float> (&e, 1, (size_t) n), n);
            for (auto& v : expected)
                v = curves->lookup (8, v);
            sine.fill (gotPhasor, juce::dsp::AudioBlock<float> (&g, 1, (size_t) n), n);

            ASSERT_EQ (std::memcmp (&expectedPhasor.phase, &gotPhasor.phase, sizeof (float)), 0)
                << "case " << c << ", block " << b << ": " << expectedPhasor.phase << " vs " << gotPhasor.phase;
            for (int k = 0; k < n; ++k)
                ASSERT_EQ (std::memcmp (&expected[(size_t) k], &got[(size_t) k], sizeof (float)), 0)
                    << (run % 2 == 0 ? "baseline, " : "wide, ") << "case " << c << ", block " << b << ", sample " << k << ": " << expected[(size_t) k]
                    << " vs " << got[(size_t) k];
        }
    }

    vxdsp::SimdDispatch::forceBaseline (wasForced);

    // The curve itself over a dense sweep and past both ends.
    for (int i = -10; i <= 100010; ++i)
    {
        const float x = (float) i / 100000.0f;
        const float expected = curves->lookup (8, x);
        const float got = sine.lookup (x);
        ASSERT_EQ (std::memcmp (&expected, &got, sizeof (float)), 0) << x;
    }
}
