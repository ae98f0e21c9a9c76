/*
 * Feeds three SawPulseMorph instances the same phases and settings, one through renderSample, one
 * through renderSteadyBlock and one through renderBlock, and requires equal output bits. Each
 * instance is reset once per case and then carries its own state through twelve blocks, so an
 * error in what a block form leaves behind shows up in the next block. The whole table runs once
 * with the baseline lanes forced and once without.
 */
#include <gtest/gtest.h>

#include "dsp/kernels/SimdDispatch.h"
#include "engine/voice/osc/SawPulseMorph.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Compares the bytes, not the values: with == a NaN would never match itself, and 0.0f would match
// -0.0f.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

// The block forms must give renderSample's output bit for bit, across edges,
// odd block lengths, a changed width and block boundaries, on both lane widths.
TEST (SawPulseMorph, BlockFormsMatchSampleBySample)
{
    struct Case { float increment; float morph; float width; float startWidth; float startPhase; int length; bool nan; };
    const Case cases[] = {
        { 0.001f, 0.5f, 0.5f, 0.5f, 0.2f, 257, false },
        { 0.013f, 1.0e-8f, 0.1f, 0.9f, 0.95f, 64, false },
        { 0.07f, 1.0f, 0.9f, 0.3f, 0.0f, 7, false },
        { 0.31f, 0.25f, 0.5f, 0.5f, 0.6f, 3, false },
        { 0.49f, 0.75f, 0.3f, 0.7f, 0.45f, 4, false },
        { 0.0037f, 0.6f, 0.58f, 0.5f, 0.57f, 1, false },
        { 0.021f, 0.4f, 0.5f, 0.5f, 0.1f, 33, true },
    };

    // The switch is static and outlives the test, so its setting is kept to be put back at the
    // end.
    const bool wasForced = vxdsp::SimdDispatch::isBaselineForced();
    for (const bool baseline : { true, false })
        for (const auto& c : cases)
        {
            vxdsp::SimdDispatch::forceBaseline (baseline);
            SawPulseMorph sample, steady, ramped;
            for (auto* m : { &sample, &steady, &ramped })
                m->reset (c.startPhase, c.startWidth);

            // Carried over from block to block, so a cycle continues across the boundary. The NaN
            // below goes into the phase list only and leaves this sum finite; blocks 6 to 11 then
            // check how each form carries on after it. With length 33 the NaN sits at sample 16.
            float phase = c.startPhase;
            for (int block = 0; block < 12; ++block)
            {
                std::vector<float> phases ((size_t) c.length), increments ((size_t) c.length, c.increment);
                std::vector<float> morphs ((size_t) c.length, c.morph), widths ((size_t) c.length, c.width);
                for (auto& p : phases)
                {
                    phase += c.increment;
                    if (phase >= 1.0f)
                        phase -= 1.0f;
                    p = phase;
                }
                if (c.nan && block == 5)
                    phases[(size_t) c.length / 2] = std::numeric_limits<float>::quiet_NaN();

                std::vector<float> a ((size_t) c.length), b ((size_t) c.length), d ((size_t) c.length);
                for (int i = 0; i < c.length; ++i)
                    a[(size_t) i] = sample.renderSample (phases[(size_t) i], c.increment, c.morph, c.width);
                steady.renderSteadyBlock (b.data(), phases.data(), increments.data(), c.morph, c.width, c.length);
                ramped.renderBlock (d.data(), phases.data(), increments.data(), morphs.data(), widths.data(), c.length);

                for (size_t i = 0; i < a.size(); ++i)
                {
                    ASSERT_TRUE (sameBits (a[i], b[i])) << (baseline ? "baseline" : "wide") << " increment " << c.increment
                                                        << " block " << block << " sample " << i << ": " << a[i] << " vs "
                                                        << b[i];
                    ASSERT_TRUE (sameBits (a[i], d[i])) << "increment " << c.increment << " block " << block << " sample " << i;
                }
            }
        }
    vxdsp::SimdDispatch::forceBaseline (wasForced);
}
