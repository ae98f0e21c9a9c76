#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_MinMaxNumbBoxSlider.h"
#include "gui/laf/VxCLAF_RackFxNumbBox.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// A small number box of the MIDI-effect units: an FxKnob dragged like a knob
// that shows its value through its look, on a painted background.
class VxMidiFxNumbBox : public VxGuiBase
{
public:
    explicit VxMidiFxNumbBox (const juce::String& name);
    ~VxMidiFxNumbBox() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void updateLayout() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    // The number-box set-up shared with the modulatable number boxes: `owner`
    // holds the knob, `look` is the owner's number-box look.
    static void setupNumbBoxKnob (VxGuiBase& owner, FxKnob& knob, const juce::String& name, juce::LookAndFeel* look);

    juce::SharedResourcePointer<VxCLAF_RackFxNumbBox> numbBoxLook;
    juce::SharedResourcePointer<VxCLAF_MinMaxNumbBoxSlider> minMaxLook;
    FxKnob knob;
    bool compactLayout = true;
    juce::String boxName;
    juce::Colour backgroundColour { 0xff202020 };
    std::unique_ptr<VxSliderAttachment> attachment;

private:
    juce::Rectangle<int> knobBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFxNumbBox)
};
