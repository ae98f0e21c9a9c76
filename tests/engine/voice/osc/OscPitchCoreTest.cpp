#include "engine/voice/osc/OscPitchCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
// The phase wrap as written out: every sample through the floor.
float referenceStep (float p, float inc)
{
    p += std::isfinite (inc) ? inc : 0.0f;
    p -= std::floor (p);
    return p >= 1.0f ? 0.0f : p;
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

// The wrap skips the floor while phase and increment are in range; its
// phases (and their signs at zero) must stay those of the floor.
TEST (OscPitchCore, PhaseWrapMatchesTheFloorToTheBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case { float start; std::vector<float> increments; };
    const std::vector<Case> cases = {
        { 0.0f, { 0.25f, 0.5f, 0.25f, 0.999f, 0.0f } },
        { 0.0f, { -0.0f, 0.0f, -0.0f } },
        { -0.0f, { -0.0f, 0.0f } },                             // a sum of -0 turns into +0
        { 0.5f, { -0.5f, -0.25f, -0.9999999f, 0.9999999f } },   // negative increments wrap upwards
        { 0.99999994f, { 0.99999994f, 1.0e-9f, -1.0e-9f } },    // sums next to 2 and just below 0
        { 0.3f, { 1.0f, -1.0f, 2.5f, -7.25f, 1.0e6f } },        // increments of a whole cycle or more
        { 0.3f, { nan, inf, -inf, 0.1f } },                     // non-finite increments count as 0
        { 3.75f, { 0.1f, 0.1f } },                              // a start outside [0, 1)
        { -0.2f, { 0.1f } },
    };

    for (const auto& c : cases)
    {
        std::vector<float> out (c.increments.size());
        float phase = c.start;
        OscPitchCore::accumulate (out.data(), c.increments.data(), phase, (int) out.size());

        float p = c.start;
        for (size_t i = 0; i < out.size(); ++i)
        {
            p = referenceStep (p, c.increments[i]);
            EXPECT_TRUE (sameBits (out[i], p)) << "start " << c.start << ", sample " << i << ": " << out[i] << " vs " << p;
        }
        EXPECT_TRUE (sameBits (phase, p));
    }

    // A long run of random increments of both signs.
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> dist (-0.6f, 0.6f);
    std::vector<float> increments (20000), out (increments.size());
    for (auto& x : increments)
        x = dist (rng);
    float phase = 0.0f, p = 0.0f;
    OscPitchCore::accumulate (out.data(), increments.data(), phase, (int) out.size());
    for (size_t i = 0; i < out.size(); ++i)
    {
        p = referenceStep (p, increments[i]);
        ASSERT_TRUE (sameBits (out[i], p)) << i;
    }
}
