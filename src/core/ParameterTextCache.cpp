/*
 * Converts a row's value to text again only when its bits have changed. Until beginState has run
 * twice, or for a row out of range, textOf fills one shared string, which the next such call
 * overwrites.
 */
#include "core/ParameterTextCache.h"

#include <cstring>

ParameterTextCache::ParameterTextCache (int numRows) : rows (juce::jmax (0, numRows)) {}

juce::String ParameterTextCache::textOf (float value)
{
    return juce::var ((double) value).toString();
}

void ParameterTextCache::beginState() noexcept
{
    if (statesBegun < 2)
        ++statesBegun;
}

const juce::String& ParameterTextCache::textOf (int row, float value)
{
    if (row < 0 || row >= rows || statesBegun < 2)
    {
        uncached = textOf (value);
        return uncached;
    }

    // Keyed by the bits, so that values the comparison calls equal (0 and -0)
    // keep texts of their own.
    juce::uint32 bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));

    // Sized once and never again, so references to cached texts stay valid.
    if (entries.empty())
        entries.resize ((size_t) rows);

    auto& entry = entries[(size_t) row];
    if (! entry.filled || entry.bits != bits)
    {
        entry.text = textOf (value);
        entry.bits = bits;
        entry.filled = true;
    }
    return entry.text;
}
