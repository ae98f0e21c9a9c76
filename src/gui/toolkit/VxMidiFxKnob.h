#pragma once

#include "gui/laf/VxCLAF_MidiFxKnob.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The knob of the MIDI-effect units: one FxKnob filling the component, drawn
// by the shared MIDI-effect knob look. Built on the unit panel base, but none
// of the header controls is laid out.
class VxMidiFxKnob : public VxMidiFxPanelBase
{
public:
    VxMidiFxKnob();
    ~VxMidiFxKnob() override;

    void enablementChanged() override {}
    void paint (juce::Graphics& g) override;
    void resized() override;
    void updateLayout() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    juce::SharedResourcePointer<VxCLAF_MidiFxKnob> knobLook;
    FxKnob knob;
    juce::Colour backgroundColour { 0xff202020 };
    std::unique_ptr<VxSliderAttachment> attachment;

private:
    juce::Rectangle<int> knobBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFxKnob)
};
