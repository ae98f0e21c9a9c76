#pragma once

namespace vxdsp
{

// A saw 2 p - 1 over a block of phases whose wraps are corrected by a
// two-sample polyBLEP that lands one sample late, times an edge e, plus
// -sin (2 pi p) (parabolic) times 1 - e where 1 - e exceeds 1e-5. Runs four
// (SSE2) or eight (AVX2) samples at a time; each sample gets exactly the
// scalar result.
class DelayedSawLanes
{
public:
    // edges holds one edge per sample, or is null and every sample uses edge.
    // delayed carries the late correction plus phase from call to call.
    // Renders the largest multiple of the lane width within numSamples and
    // returns how many samples that is.
    static int render (float* out, const float* phases, const float* increments, const float* edges, float edge,
                       float& delayed, int numSamples) noexcept;

    // The same at a given width (4 or 8; 8 only where the processor has it).
    static int renderAtWidth (int width, float* out, const float* phases, const float* increments,
                              const float* edges, float edge, float& delayed, int numSamples) noexcept;
};

// count is a multiple of the width; they return the delayed value after the last sample.
float delayedSawSse2 (float* out, const float* phases, const float* increments, const float* edges, float edge,
                      float delayed, int count) noexcept;
float delayedSawAvx2 (float* out, const float* phases, const float* increments, const float* edges, float edge,
                      float delayed, int count) noexcept;
} // namespace vxdsp
