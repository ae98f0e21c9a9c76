#include "engine/voice/osc/PluckNoise.h"

#include <gtest/gtest.h>

#include <cstring>

// The inlined noise draws, bit for bit, what the framework's Random draws
// from the same seed, and leaves the seed where the Random leaves it.
TEST (PluckNoise, DrawsAsTheFrameworksRandom)
{
    for (const juce::int64 seed : { (juce::int64) 0, (juce::int64) 1, (juce::int64) 0x5deece66d, (juce::int64) -7,
                                    (juce::int64) 0x7fffffffffffffff, (juce::int64) 0xffffffffffff })
    {
        juce::Random random (seed);
        PluckNoise noise { seed };
        for (int i = 0; i < 5000; ++i)
        {
            const float want = random.nextFloat();
            const float got = noise.nextFloat();
            ASSERT_EQ (std::memcmp (&got, &want, sizeof (float)), 0) << "seed " << seed << ", draw " << i;
        }
        EXPECT_EQ (noise.seed, random.getSeed());
    }
}
