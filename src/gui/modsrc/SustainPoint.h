#pragma once

#include "gui/laf/GuiColourPalette.h"
#include "gui/modsrc/MpenvConstrainer.h"

// The envelope's sustain marker: a small arrow along the top edge that is
// dragged sideways; 100 ms after a move it writes the sustain position.
class SustainPoint : public juce::Component,
                     private juce::Timer
{
public:
    SustainPoint();
    ~SustainPoint() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Writes the marker's position into the editor's sustain slider.
    void commitPosition();

    MpenvConstrainer constrainer;

private:
    void timerCallback() override;

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::ComponentDragger dragger;
    juce::Path shapePath;
    juce::Colour markerColour { 0xFFDDDDDD };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SustainPoint)
};
