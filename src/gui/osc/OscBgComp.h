#pragma once

#include "gui/laf/GuiColourPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The oscillator section's background: the panel, the title band and the
// title "OSCILLATOR", kept as three cached drawables.
class OscBgComp : public juce::Component
{
public:
    explicit OscBgComp (juce::Colour colour);
    ~OscBgComp() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void rebuildDrawables();

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::Colour colour;
    int titleHeight = 10;
    int themeIndex = 0;
    juce::DrawablePath backgroundPath, bandPath, textPath;
    juce::DrawableComposite composite;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscBgComp)
};
