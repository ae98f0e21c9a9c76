#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Left/right switch with fixed texts in a fixed face, both halves filled.
class FixedChoicePair
{
public:
    static void draw (juce::Graphics& g, juce::Button& b, bool highlighted, const juce::String& face, float k,
                      const juce::String& leftText, const juce::String& rightText);
};
