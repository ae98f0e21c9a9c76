#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

// A small bar display of a value 0..1: two bars growing from the middle to
// both sides, more opaque as the value rises.
class StereoMeter : public juce::Component
{
public:
    StereoMeter();
    ~StereoMeter() override;

    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void setLevel (float newLevel);
    void setColourTheme (int theme);

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::Rectangle<float> area;
    juce::Array<juce::Rectangle<float>> bars;
    float level = 0.0f;
    float centreX = 0.0f;
    int themeIndex = 0;
    juce::Colour backgroundColour;
    juce::Colour barColour;

private:
    void updateColours (int theme);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoMeter)
};
