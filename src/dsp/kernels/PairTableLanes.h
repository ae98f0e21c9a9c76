#pragma once

namespace vxdsp
{

// Linear interpolation in a table of (point, step to the next point) pairs for
// inputs known to land inside it: index = scale * x + shift, k = (int) index,
// out = pairs[2k] + (index - k) * pairs[2k + 1], optionally clipped to -1..1
// as FloatVectorOperations::clip does. Four samples at a time (SSE2) or eight
// (AVX2), the same operations in every lane.
class PairTableLanes
{
public:
    struct Read
    {
        const float* pairs = nullptr;
        float scale = 1.0f, shift = 0.0f;
        bool clipToUnit = false;
    };

    // Reads the whole groups of lanes at the dispatched width; returns how
    // many samples it wrote (the rest are the caller's).
    static int read (const Read& table, const float* x, float* out, int numSamples) noexcept;

    // The same at a given width (4 or 8; 8 only where the processor has it).
    static int readAtWidth (int width, const Read& table, const float* x, float* out, int numSamples) noexcept;
};

int pairTableReadSse2 (const PairTableLanes::Read&, const float*, float*, int) noexcept;
int pairTableReadAvx2 (const PairTableLanes::Read&, const float*, float*, int) noexcept;
} // namespace vxdsp
