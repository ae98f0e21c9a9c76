#pragma once

#include <juce_core/juce_core.h>

// The 23 modulation source short names in source-number order from 1 ("PB"
// .. "MACRO4"): the drag-and-drop payload of the source tiles. Immutable;
// shared through juce::SharedResourcePointer.
class ModSourceNames
{
public:
    static constexpr int numSources = 23;

    ModSourceNames();

    // Name of source number index + 1; empty outside 0..22.
    juce::String operator[] (int index) const;
    // Index of a name (exact, case-sensitive), -1 when absent.
    int indexOf (const juce::String& name) const;
    int size() const noexcept { return names.size(); }

private:
    juce::StringArray names;

    JUCE_DECLARE_NON_COPYABLE (ModSourceNames)
};
