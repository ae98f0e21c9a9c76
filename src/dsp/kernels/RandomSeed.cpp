#include "dsp/kernels/RandomSeed.h"

#include <atomic>

namespace vxdsp
{
namespace
{
constexpr juce::int64 firstSeed = 0x5DEECE66DLL ^ 0x2545F4914F6CDD1DLL;
std::atomic<juce::int64> seedCounter { firstSeed };
} // namespace

juce::int64 nextRandomSeed() noexcept
{
    return seedCounter.fetch_add (0x9E3779B97F4A7C15LL, std::memory_order_relaxed);
}

void restartRandomSeeds() noexcept
{
    seedCounter.store (firstSeed, std::memory_order_relaxed);
}
} // namespace vxdsp
