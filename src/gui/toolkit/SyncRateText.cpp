/*
 * Picks a note value from a table by cutting 0..1 into equal steps, then adds the suffix of the
 * type.
 */
#include "gui/toolkit/SyncRateText.h"

#include <cmath>

namespace
{
juce::String syncText (int type, double x, double scale, int count)
{
    static const char* const names[] = { "1/128", "1/64", "1/32", "1/16", "1/8", "1/4",
                                         "1/2", "1/1", "2/1", "4/1", "8/1" };
    juce::String base;
    // The scale stays just below count so that x = 1 still hits the last entry: 7.9999 floors to
    // 7. With x = 0.5 the index is 3, "1/16".
    const double k = std::floor (x * scale);
    if (k >= 0.0 && k < (double) count)
        base = names[(int) k];

    const char* suffix = type == 1 ? "T" : type == 2 ? "D" : "";
    return base + suffix;
}
} // namespace

juce::String syncRateToText (int type, double x)
{
    return syncText (type, x, 7.9999, 8);
}

juce::String syncRateToTextLong (int type, double x)
{
    return syncText (type, x, 10.9999, 11);
}
