#pragma once

#include <cmath>

namespace vxdsp
{

// A phase bent at a break point (x, y) and read through a parabolic cosine:
// q = p y / x below x, y + (p - x)(1 - y) / (1 - x) above, then -cos (2 pi q)
// approximated by two parabolas.
class PhaseBend
{
public:
    static float sample (float p, float x, float y) noexcept
    {
        const float q = p < x ? p * y / x : y + (p - x) * (1.0f - y) / (1.0f - x);
        const float u = q - ((float) (int) (q + 0.25f) + 0.25f);
        const float v = 16.0f * u * (std::abs (u) - 0.5f);
        return -(v + 0.225f * v * (std::abs (v) - 1.0f));
    }

    // sample() over n phases in place, with per-sample break points, on the
    // widest lanes the processor runs: the same samples as one by one.
    static void process (float* phases, const float* xs, const float* ys, int n) noexcept;

    // process() with one break point for the whole block.
    static void process (float* phases, float x, float y, int n) noexcept;
};

// The lane kernels behind process(): break points from xs and ys, or x and y
// when xs is null. They take the whole lanes and leave the rest; the
// return value is the number of samples done.
int phaseBendSse2 (float* phases, const float* xs, const float* ys, float x, float y, int n) noexcept;
int phaseBendAvx2 (float* phases, const float* xs, const float* ys, float x, float y, int n) noexcept;
} // namespace vxdsp
