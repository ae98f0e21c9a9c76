#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Flat number box of the note-echo step shifts; reads "fontsize".
class VxCLAF_NoteEchoNumbBox : public VxCLAF_Base
{
public:
    VxCLAF_NoteEchoNumbBox();
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_NoteEchoNumbBox)
};
