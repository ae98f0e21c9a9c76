#pragma once

namespace vxdsp
{

// Which lane width the voice kernels use: 4 (SSE2, every x86-64 processor)
// or 8 (AVX2, where the processor has it). Setting TORVIN_SIMD=sse2 in the
// environment, or forceBaseline (true), keeps them at 4.
class SimdDispatch
{
public:
    static constexpr int baselineWidth = 4;
    static constexpr int wideWidth = 8;

    // 8 when the wide lanes are available and not turned off, else 4.
    static int laneWidth() noexcept;

    // True when the processor runs the wide kernels.
    static bool wideLanesAvailable() noexcept;

    static void forceBaseline (bool shouldForce) noexcept;
    static bool isBaselineForced() noexcept;
};
} // namespace vxdsp
