/*
 * Declares a path point that holds its normalised position but leaves all moving to its panel.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/VxCLAF_Base.h"

// Only declared here, since the panel's header includes this one.
class VecOsc_PathPanel;

// One draggable numbered point of the vector path; forwards its mouse events
// to the path editor, which moves it.
class VecPathPoint : public juce::Component
{
public:
    explicit VecPathPoint (VecOsc_PathPanel* owner);
    ~VecPathPoint() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void paint (juce::Graphics& g) override;
    void resized() override;

    void setIndex (int i);

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    // Normalised position with y upwards. The panel writes it and derives the component's bounds
    // from it; setting it alone moves nothing on screen.
    float x = 0.5f, y = 0.5f;
    juce::Rectangle<float> bounds;
    juce::Path numberPath;
    juce::Colour fillColour { 0xffc8c8c8 }, numberColour { 0xff505050 };
    // Not owned; the mouse handlers accept null.
    VecOsc_PathPanel* owner = nullptr;
    int index = 0;
    bool dragging = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecPathPoint)
};
