#include "dsp/mod/LfoShapes.h"
#include "engine/voice/mod/LfoWaveLookup.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <vector>

// Every wave reads as the framework's lookup over the same points would, to
// the bit: phases across the cycle and next to its ends, in blocks read four at
// a time and in blocks with a phase outside 0..1 (clamped, read one at a time).
TEST (LfoWaveLookup, BlockReadsEqualTheFrameworkLookupToTheBit)
{
    std::vector<float> phases { 0.0f, std::nextafter (1.0f, 0.0f), 0.5f, 1.0f / 127.0f, 126.0f / 127.0f };
    for (int i = 0; i < 1000; ++i)
        phases.push_back ((float) i * 0.000999f);

    auto clamped = phases;
    clamped[2] = 1.0f;
    clamped[3] = 1.5f;
    clamped[6] = -0.25f;

    for (int wave = 0; wave < 8; ++wave)
    {
        const auto shape = vxdsp::makeLfoShape (vxdsp::lfoShapeTypeForWave (wave));
        juce::dsp::LookupTableTransform<float> reference (shape, 0.0f, 1.0f, (size_t) LfoWaveLookup::numPoints);
        LfoWaveLookup lookup;
        lookup.initialise (shape);

        for (const auto& block : { phases, clamped })
        {
            std::vector<float> out (block.size());
            lookup.process (out.data(), block.data(), (int) block.size());
            for (size_t i = 0; i < block.size(); ++i)
            {
                const float expected = reference.processSample (block[i]);
                ASSERT_TRUE (std::memcmp (&expected, &out[i], sizeof (float)) == 0)
                    << "wave " << wave << " phase " << block[i] << ": " << out[i] << " vs " << expected;
            }
        }
    }
}

TEST (LfoWaveLookup, PhaseThatIsNotANumberReadsAsPhaseZero)
{
    LfoWaveLookup lookup;
    lookup.initialise ([] (float x) { return 0.25f + x; });
    const float phases[] = { std::nanf (""), 0.5f, 0.5f, 0.5f, 0.5f };
    float out[5] {};
    lookup.process (out, phases, 5);
    EXPECT_EQ (out[0], 0.25f);
    EXPECT_EQ (lookup.processSample (std::nanf ("")), 0.25f);
}

// The clip in the lookup's pass gives what a clip after it gives, in blocks
// read four at a time and in blocks that fall back to one at a time.
TEST (LfoWaveLookup, ClippedReadsEqualReadThenClip)
{
    const auto wave = [] (float x) { return 4.0f * x - 2.0f; };
    LfoWaveLookup lookup;
    lookup.initialise (wave);

    std::vector<float> phases;
    for (int i = 0; i < 203; ++i)
        phases.push_back ((float) i / 203.0f);
    auto outside = phases;
    outside[5] = 1.25f;

    for (const auto& block : { phases, outside })
    {
        std::vector<float> clipped (block.size()), reference (block.size());
        lookup.process (clipped.data(), block.data(), (int) block.size(), false, true);
        lookup.process (reference.data(), block.data(), (int) block.size());
        juce::FloatVectorOperations::clip (reference.data(), reference.data(), -1.0f, 1.0f, (int) block.size());

        for (size_t i = 0; i < block.size(); ++i)
            ASSERT_EQ (std::memcmp (&clipped[i], &reference[i], sizeof (float)), 0) << "phase " << block[i];
        EXPECT_EQ (*std::max_element (clipped.begin(), clipped.end()), 1.0f);
        EXPECT_EQ (*std::min_element (clipped.begin(), clipped.end()), -1.0f);
    }
}
