/*
 * Hands out generator seeds from two atomic counters, each moved on by the same fixed step per
 * call. Both start from a random draw at load, and a restart sets them to constants.
 */
#include "dsp/kernels/RandomSeed.h"

#include <atomic>
#include <random>

namespace vxdsp
{
namespace
{
constexpr juce::int64 firstSeed = 0x5DEECE66DLL ^ 0x2545F4914F6CDD1DLL;
constexpr juce::int64 firstModDelaySeed = 0x2545F4914F6CDD1DLL;
// Odd, so a counter passes through all 2^64 values before one repeats.
constexpr auto seedStep = (juce::int64) 0x9E3779B97F4A7C15ULL;

juce::int64 drawStartSeed()
{
    // An exception leaving a static initialiser would end the process, so it is caught here.
    try
    {
        std::random_device source;
        const auto high = (juce::uint64) source();
        const auto low = (juce::uint64) source();
        return (juce::int64) ((high << 32) ^ low);
    }
    catch (...)
    {
        // No random source: the clock still differs from process to process.
        return firstSeed ^ juce::Time::getHighResolutionTicks();
    }
}

// Drawn once, at load time, off the audio thread.
std::atomic<juce::int64> seedCounter { drawStartSeed() };
std::atomic<juce::int64> modDelaySeedCounter { drawStartSeed() };
} // namespace

juce::int64 nextRandomSeed() noexcept
{
    // Returns the value before the step: after a restart the first seed is firstSeed itself.
    // Atomic addition wraps, even on a signed type.
    return seedCounter.fetch_add (seedStep, std::memory_order_relaxed);
}

juce::int64 nextModDelaySeed() noexcept
{
    return modDelaySeedCounter.fetch_add (seedStep, std::memory_order_relaxed);
}

void restartRandomSeeds() noexcept
{
    seedCounter.store (firstSeed, std::memory_order_relaxed);
    modDelaySeedCounter.store (firstModDelaySeed, std::memory_order_relaxed);
}
} // namespace vxdsp
