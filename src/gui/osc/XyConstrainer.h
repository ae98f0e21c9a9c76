#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps a handle's centre inside `limits` (the handle's height stands for
// both of its sizes).
class XyConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limitsOfParent, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    juce::Rectangle<int> limits;
};
