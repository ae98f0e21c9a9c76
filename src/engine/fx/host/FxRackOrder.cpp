#include "engine/fx/host/FxRackOrder.h"

#include <limits>

namespace
{
// A token's optional sign and leading decimal digits; 0 without digits.
// Saturates instead of overflowing on absurdly long numbers.
int leadingInteger (const juce::String& token)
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
        value = value * 10 + (int64_t) (*p - '0');

        if (value > (int64_t) std::numeric_limits<int>::max())
        {
            value = (int64_t) std::numeric_limits<int>::max();
            while (p.isDigit())
                ++p;
            break;
        }

        ++p;
    }

    return (int) (negative ? -value : value);
}
} // namespace

FxRackOrder::FxRackOrder()
{
    wantedTypes.ensureStorageAllocated (40);
}

juce::Array<int> FxRackOrder::parseOrderText (const juce::String& text)
{
    juce::Array<int> types;

    if (text.length() <= 8)
        return types;

    juce::StringArray tokens;
    tokens.addTokens (text.substring (8), " \t\r\n", "");

    for (const auto& token : tokens)
        types.add (leadingInteger (token) / 10);

    return types;
}

void FxRackOrder::setOrderText (const juce::String& text)
{
    const juce::ScopedLock sl (lock);

    if (text == orderText)
        return;

    orderText = text;
    auto newTypes = parseOrderText (text);

    if (newTypes == wantedTypes)
        return;

    wantedTypes.swapWith (newTypes);
    pending = true;
}

juce::String FxRackOrder::getOrderText() const
{
    const juce::ScopedLock sl (lock);
    return orderText;
}

juce::Array<int> FxRackOrder::getWantedTypes() const
{
    const juce::ScopedLock sl (lock);
    return wantedTypes;
}
