/*
 * Turns the rack's order text into a list of type numbers and passes it from the writer to the
 * audio thread. setOrderText parses and stores under the lock and raises pending only if the list
 * itself differs; tryTakeWantedTypes takes the list without waiting.
 */
#include "engine/fx/host/FxRackOrder.h"

#include "dsp/kernels/LeadingInteger.h"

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

    // Only rack types, each once: the audio thread copies this list into
    // storage reserved for every type, so it may never grow beyond that.
    for (const auto& token : tokens)
    {
        // The last digit is dropped: 157 gives type 15, 99 gives 9 and is refused, 349 still
        // counts as 34.
        const int type = vxdsp::leadingInteger (token) / 10;
        if (type >= 10 && type <= 34)
            types.addIfNotAlreadyThere (type);
    }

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

bool FxRackOrder::tryTakeWantedTypes (juce::Array<int>& dest)
{
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked())
        return false;

    // Cleared under the lock that setOrderText holds, so a newer order cannot lose its flag.
    pending = false;
    dest.clearQuick();
    dest.addArray (wantedTypes);
    return true;
}
