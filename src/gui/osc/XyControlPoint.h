#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/osc/XyConstrainer.h"

class XyPanel;

// A round draggable handle. Its owning pad (the phase-shape pad or the vector
// mixing pad) moves it; presses and drags are handed to that pad.
class XyControlPoint : public juce::Component
{
public:
    XyControlPoint();

    void setColourScheme (int themeIndex);
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    juce::SharedResourcePointer<GuiColourPalette> palette;
    XyConstrainer constrainer;
    juce::Point<float> normalisedPosition { 0.0f, 1.0f };
    juce::Rectangle<float> dotArea;
    int colourScheme = 0;
    juce::Colour mainColour, outlineColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyControlPoint)
};
