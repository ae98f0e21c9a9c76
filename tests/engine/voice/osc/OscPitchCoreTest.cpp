#include "engine/voice/osc/OscPitchCore.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The steady form must give accumulate's phases to the bit for any start and
// increment, across power-of-two ranges, wraps, rounding ties and block ends.
TEST (OscPitchCore, SteadyAccumulateMatchesAccumulate)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float start; float increment; int total; };
    const Case cases[] = {
        { 0.0f, 250.0f / 48000.0f, 6000 },
        { 0.3f, 27.5f / 48000.0f, 30000 },
        { 0.1f, 0.49f, 300 },
        { 0.9f, 0.999f, 40 },
        { 0.5f, std::ldexp (1.0f, -25), 3000 },                          // half a step of [0.5, 1): ties
        { 0.5f + std::ldexp (1.0f, -24), std::ldexp (1.0f, -25), 3000 },  // the same from an odd start
        { 0.25f, 3.0f * std::ldexp (1.0f, -27), 3000 },                  // one and a half steps of [0.125, 0.25)
        { 0.5f + std::ldexp (1.0f, -24), 3.0f * std::ldexp (1.0f, -25), 3000 }, // and of [0.5, 1), odd start
        { 0.5f - std::ldexp (1.0f, -25), 3.0f * std::ldexp (1.0f, -25), 3000 }, // entering [0.5, 1) at an odd phase
        { 0.7f, 0.0f, 50 },
        { -0.0f, 0.01f, 300 },
        { 0.2f, -0.0f, 20 },
        { 0.2f, -0.01f, 300 },
        { nan, 0.01f, 20 },
        { 0.2f, 1.5f, 20 },
        { 1.0e-40f, 1.0e-39f, 300 },
        { 0.0f, 1.0e-9f, 2000 },
        { 0.99999994f, 0.3f, 300 },
        { 0.5f, 0.875f, 40 },                                            // a wrap at every step, evenly
    };
    const int lengths[] = { 256, 1, 2, 3, 5, 8, 64, 255 };

    for (const auto& c : cases)
    {
        float steady = c.start, plain = c.start;
        int done = 0, k = 0;
        while (done < c.total)
        {
            const int n = std::min (lengths[k++ % 8], c.total - done);
            std::vector<float> increments ((size_t) n, c.increment), a ((size_t) n), b ((size_t) n);
            OscPitchCore::accumulate (a.data(), increments.data(), plain, n);
            OscPitchCore::accumulateSteady (b.data(), increments.data(), steady, n);
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (sameBits (a[(size_t) i], b[(size_t) i]))
                    << "start " << c.start << " increment " << c.increment << " sample " << done + i << ": "
                    << b[(size_t) i] << " vs " << a[(size_t) i];
            ASSERT_TRUE (sameBits (plain, steady)) << "start " << c.start << " increment " << c.increment;
            done += n;
        }
    }
}
