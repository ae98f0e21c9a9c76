/*
 * Steps an atomic counter so that concurrent calls each get a different seed.
 */
#include "engine/fx/dsp/FxRandomSeed.h"

#include <atomic>

juce::int64 nextFxRandomSeed() noexcept
{
    static std::atomic<juce::int64> counter { 0x5DEECE66DLL ^ 0x2545F4914F6CDD1DLL };
    return counter.fetch_add (0x9E3779B97F4A7C15LL, std::memory_order_relaxed);
}
