#pragma once

namespace vxdsp
{

// The sum of one to four signals, added in order to a cleared block: per
// sample ((a + 0) + b) + ..., in SIMD lanes where the processor has them.
class SumLanes
{
public:
    static constexpr int maxSources = 4;

    // destination[i] = sum of sources[0..numSources)[i]; numSources 1 to 4
    // (none: the destination is left alone). The destination may be no source.
    static void sum (float* destination, const float* const* sources, int numSources, int count) noexcept;
    // The same at a given width (4 or 8; 8 only where the processor has it).
    static void sumAtWidth (int width, float* destination, const float* const* sources, int numSources, int count) noexcept;
};

// The eight-lane form: takes the whole lanes and returns the samples done.
int sumLanesAvx2 (float* destination, const float* const* sources, int numSources, int count) noexcept;
} // namespace vxdsp
