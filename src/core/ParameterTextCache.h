#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The text a state writes for each parameter row's value, kept from one state
// to the next: few values change between two states, and turning a number into
// the framework's attribute text costs more than writing the rest of it. Not
// thread-safe: the owner serialises its callers.
class ParameterTextCache
{
public:
    explicit ParameterTextCache (int numRows);

    // What setAttribute (name, (double) value) writes for the value.
    const juce::String& textOf (int row, float value);

    static juce::String textOf (float value);

private:
    struct Entry
    {
        juce::uint32 bits = 0;
        bool filled = false;
        juce::String text;
    };

    // Filled in by the first state written: an instance never saved holds none.
    int rows = 0;
    std::vector<Entry> entries;
    juce::String uncached;
};
