#pragma once

#include <juce_graphics/juce_graphics.h>

// The shared layout of the tune/fine and voice boxes: a framed box with two
// captioned controls side by side. Integer arithmetic, products truncated.
struct MasterBoxLayout
{
    juce::Rectangle<int> box, caption1, caption2, control1, control2;

    static MasterBoxLayout compute (int width, int height);
};
