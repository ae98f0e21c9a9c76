#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps an envelope point's centre inside its limits: the start point on the
// left edge, the end point on the right edge, a middle point between its
// neighbours; every point snaps onto the bottom edge when close to it.
class MpenvConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    enum PointType { startPoint = 0, endPoint = 1, middlePoint = 2 };

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limitsIgnored,
                      bool top, bool left, bool bottom, bool right) override;

    int pointType = middlePoint;
    juce::Rectangle<int> limits;
};
