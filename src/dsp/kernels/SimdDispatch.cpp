/*
 * Chooses between 8 and 4 lanes from the processor's support, found once, and a switch that can
 * change at run time. laneWidth reads the switch on each call, so a change reaches the next one.
 */
#include "dsp/kernels/SimdDispatch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vxdsp
{
namespace
{
bool baselineRequestedByEnvironment() noexcept
{
    const char* value = std::getenv ("TORVIN_SIMD");
    // Exact match only: "SSE2" leaves the switch off.
    return value != nullptr && std::strcmp (value, "sse2") == 0;
}

bool processorHasAvx2() noexcept
{
   #if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
   #else
    return false;
   #endif
}

// Both read once, at start-up.
std::atomic<bool> baselineForced { baselineRequestedByEnvironment() };
const bool hasAvx2 = processorHasAvx2();
} // namespace

bool SimdDispatch::wideLanesAvailable() noexcept
{
    return hasAvx2;
}

int SimdDispatch::laneWidth() noexcept
{
    return wideLanesAvailable() && ! baselineForced.load (std::memory_order_relaxed) ? wideWidth : baselineWidth;
}

void SimdDispatch::forceBaseline (bool shouldForce) noexcept
{
    // Passing false also overrides the environment's setting.
    baselineForced.store (shouldForce, std::memory_order_relaxed);
}

bool SimdDispatch::isBaselineForced() noexcept
{
    // Reports the switch, not the width: it can be false while laneWidth gives 4 for lack of AVX2.
    return baselineForced.load (std::memory_order_relaxed);
}
} // namespace vxdsp
