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

    // Called before the values of each state. The texts are kept from the
    // second state on: a host that reads an instance's state once (as many do
    // when they load it) leaves it without the rows.
    void beginState() noexcept;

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

    int rows = 0;
    int statesBegun = 0;
    std::vector<Entry> entries;
    juce::String uncached;
};
