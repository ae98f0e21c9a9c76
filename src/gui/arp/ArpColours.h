#pragma once

#include "gui/laf/GuiColourPalette.h"

// Colour arithmetic of the arpeggiator panels: the unit colour (role 24 for
// unit 1, role 25 for unit 2) and channel-wise brightening and darkening.
class ArpColours
{
public:
    static juce::Colour unitColour (const GuiColourPalette& palette, int unitIndex, int theme)
    {
        return palette.getColour (unitIndex == 0 ? 24 : 25, theme);
    }

    // c -> 255 - (255 - c) / (1 + a), truncated; alpha kept.
    static juce::Colour brighter (juce::Colour c, float a)
    {
        auto ch = [a] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) / (1.0f + a)); };
        return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
    }

    // c -> c / (1 + a), truncated; alpha kept.
    static juce::Colour darker (juce::Colour c, float a)
    {
        auto ch = [a] (juce::uint8 v) { return (juce::uint8) (int) ((float) v / (1.0f + a)); };
        return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
    }
};
