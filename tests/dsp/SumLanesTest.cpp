/*
 * Checks the summing kernel against a plain loop that adds the sources in order to a zeroed block.
 * The sources are built once and shared, and each combination of lane width, source count and
 * sample count gets its own output and expected block.
 */
#include "dsp/kernels/SimdDispatch.h"
#include "dsp/kernels/SumLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// Both widths give per sample what adding the sources one by one to a
// cleared block gives: -0 sources sum to +0, infinities and NaN go through,
// tails included, and nothing past the count is written.
TEST (SumLanes, EveryWidthMatchesAddingOneByOne)
{
    std::vector<int> widths { vxdsp::SimdDispatch::baselineWidth };
    if (vxdsp::SimdDispatch::wideLanesAvailable())
        widths.push_back (vxdsp::SimdDispatch::wideWidth);

    constexpr int length = 261;
    std::vector<std::vector<float>> sources (vxdsp::SumLanes::maxSources, std::vector<float> (length));
    // Shift and size differ per source, so a source skipped or taken twice changes the sum.
    for (int k = 0; k < vxdsp::SumLanes::maxSources; ++k)
        for (int i = 0; i < length; ++i)
            sources[(size_t) k][(size_t) i] = std::sin (0.37f * (float) (i + 11 * k)) * (1.0f + (float) k) * 1.0e3f;
    for (auto& s : sources)
    {
        // Even a single -0 source must give +0, because the reference starts at +0 and 0 + -0 is
        // +0.
        s[2] = -0.0f;
        s[13] = 1.0e-40f;
    }
    sources[0][5] = std::numeric_limits<float>::infinity();
    // The NaN sits in source 1, so it takes part only from two sources up.
    sources[1][9] = std::numeric_limits<float>::quiet_NaN();

    const auto sameBits = [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0 || (std::isnan (a) && std::isnan (b)); };

    for (int width : widths)
        for (int numSources = 1; numSources <= vxdsp::SumLanes::maxSources; ++numSources)
            for (int count : { 1, 3, 8, 13, 256, length })
            {
                // The output starts at -5, so old content mixed into the sum, or a write past
                // count, shows up.
                std::vector<float> expected ((size_t) length, 0.0f), got ((size_t) length, -5.0f);
                for (int k = 0; k < numSources; ++k)
                    for (int i = 0; i < count; ++i)
                        expected[(size_t) i] += sources[(size_t) k][(size_t) i];
                for (int i = count; i < length; ++i)
                    expected[(size_t) i] = -5.0f;

                const float* in[vxdsp::SumLanes::maxSources];
                // The pointer table is filled to its full length in each run; numSources alone
                // decides how many are summed.
                for (int k = 0; k < vxdsp::SumLanes::maxSources; ++k)
                    in[k] = sources[(size_t) k].data();
                vxdsp::SumLanes::sumAtWidth (width, got.data(), in, numSources, count);

                for (int i = 0; i < length; ++i)
                    ASSERT_TRUE (sameBits (got[(size_t) i], expected[(size_t) i]))
                        << "width " << width << ", " << numSources << " sources, count " << count << " at " << i << ": "
                        << got[(size_t) i] << " for " << expected[(size_t) i];
            }
}
