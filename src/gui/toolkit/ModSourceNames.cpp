/*
 * Holds the fixed list whose positions turn a dropped name into a source number: "LFO1" is at
 * index 7, which FxModKnob stores as source 8.
 */
#include "gui/toolkit/ModSourceNames.h"

ModSourceNames::ModSourceNames()
    : names ({ "PB", "MW", "PS", "V", "KT", "A", "R", "LFO1", "LFO2", "SAH", "SEQMENV1", "SEQMENV2",
               "SEQMENV3", "ENV1", "ENV2", "ENV3", "ENV4", "MATH1", "MATH2", "MACRO1", "MACRO2", "MACRO3",
               "MACRO4" })
{
    jassert (names.size() == numSources);
}

juce::String ModSourceNames::operator[] (int index) const
{
    return names[index];
}

int ModSourceNames::indexOf (const juce::String& name) const
{
    if (name.isEmpty())
        return -1;
    return names.indexOf (name, false);
}
