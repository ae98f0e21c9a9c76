#pragma once

#include <juce_core/juce_core.h>

#include <limits>

// The framework's Random::nextFloat() sequence inlined in a loop: the same
// 48-bit generator and the same mapping to 0..1, taking a Random's seed and
// handing it back.
struct PluckNoise
{
    juce::int64 seed;

    float nextFloat() noexcept
    {
        seed = (juce::int64) ((((juce::uint64) seed) * 0x5deece66dLL + 11) & 0xffffffffffffLL);
        const auto result = static_cast<float> (static_cast<juce::uint32> ((int) (seed >> 16)))
                            / (static_cast<float> (std::numeric_limits<juce::uint32>::max()) + 1.0f);
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }
};
