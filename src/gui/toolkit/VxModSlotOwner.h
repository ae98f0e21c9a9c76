#pragma once

#include <juce_graphics/juce_graphics.h>

// What a modulation slot tells the modulatable knob that owns it: the colour
// and polarity of its source, and the depth to draw as a ring.
class VxModSlotOwner
{
public:
    virtual ~VxModSlotOwner() = default;

    virtual void setSlotAppearance (int slotIndex, juce::Colour colour, int polarity) = 0;
    virtual void setSlotDepthDisplay (int slotIndex, double depth) = 0;
};
