#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Flat number box of the note-echo step shifts; reads "fontsize".
class VxCLAF_NoteEchoNumbBox : public VxCLAF_Base
{
public:
    VxCLAF_NoteEchoNumbBox();
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The whole drawing with the hover state given (drawRotarySlider passes
    // the slider's own).
    void drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_NoteEchoNumbBox)
};
