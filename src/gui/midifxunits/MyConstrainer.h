#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps a dragged curve point's centre inside the editor; the start and end
// points stay on the left and right edges.
class MyConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    int kind = 2;
};
