#pragma once

#include "gui/laf/GuiColourPalette.h"
#include "gui/modsrc/MpenvConstrainer.h"

class Torvin_MenvEnvDrawPanel;

// One point of the multi-point envelope: a break point (a corner, drawn as a
// dot) or a curve point (the control point of a bend, drawn as a cross). Its
// place is kept as fractions of the editor's size (top-left corner).
class EnvControlPoint : public juce::Component
{
public:
    explicit EnvControlPoint (Torvin_MenvEnvDrawPanel& owner);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool breakFlag = true;
    int pointType = MpenvConstrainer::middlePoint;
    MpenvConstrainer constrainer;
    float xFactor = 0.0f, yFactor = 1.0f;

private:
    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::Rectangle<float> inner;
    juce::Path crossPath;
    juce::Colour fillColour, edgeColour;
    Torvin_MenvEnvDrawPanel& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvControlPoint)
};
