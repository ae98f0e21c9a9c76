#pragma once

#include <juce_graphics/juce_graphics.h>

// Control and drag-handle rectangles of a macro unit panel of w x h.
struct MacroUnitLayout
{
    juce::Rectangle<int> control, handle;

    static MacroUnitLayout compute (int w, int h);
};
