#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <limits>

namespace vxdsp
{

// The optional sign and leading decimal digits of an order-text token; 0
// without digits. Saturates instead of overflowing on absurdly long numbers.
inline int leadingInteger (const juce::String& token) noexcept
{
    auto p = token.getCharPointer();
    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    int64_t value = 0;

    while (p.isDigit())
    {
        value = juce::jmin ((int64_t) std::numeric_limits<int>::max(), value * 10 + (int64_t) (*p - '0'));
        ++p;
    }

    return (int) (negative ? -value : value);
}
} // namespace vxdsp
