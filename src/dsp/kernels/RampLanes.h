#pragma once

namespace vxdsp
{

// out[j] = start + (float) (j + 1) * step for j < count, four (SSE2) or eight
// (AVX2) at a time. Callers pass runs whose products and sums are exact, so
// every width writes the same values.
class RampLanes
{
public:
    static void fill (float start, float step, float* out, int count) noexcept;

    // The same at a given width (4 or 8; 8 only where the processor has it).
    static void fillAtWidth (int width, float start, float step, float* out, int count) noexcept;
};

// Whole groups of eight; returns how many samples were written.
int rampFillAvx2 (float start, float step, float* out, int count) noexcept;
} // namespace vxdsp
