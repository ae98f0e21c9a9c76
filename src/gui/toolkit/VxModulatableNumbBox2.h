#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/tables/SharedCurveTables.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_ModKnob.h"
#include "gui/laf/VxCLAF_RackFxNumbBox.h"
#include "gui/laf/VxCLAF_FtypeButton.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/FxModKnob.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The number box of the audio-effect units with its two modulation slots,
// side by side or stacked, and an optional curve button that switches a
// dry/wet parameter between a linear and an exponential law.
class VxModulatableNumbBox2 : public VxGuiBase
{
public:
    VxModulatableNumbBox2 (const juce::String& name, bool stacked, float boxWidthFactor);
    ~VxModulatableNumbBox2() override;

    void resized() override;
    void applyColourTheme() override;
    void updateLayout() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    void addExpCurveButton();
    // 0 the box, 1 and 2 the slots' amounts, 3 and 4 the slots' sources.
    void setControlValue (int which, float value);
    void initialise (float value);
    void setBackgroundColour (juce::Colour colour);
    void setOutlineColour (juce::Colour colour);

    // The "dry / wet" text of a box value 0..1, linear or on the exponential law.
    juce::String dryWetText (double value) const;

    juce::SharedResourcePointer<VxCLAF_RackFxNumbBox> numbBoxLook;
    juce::SharedResourcePointer<VxCLAF_ModKnob> slotLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_FtypeButton> curveButtonLook;
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> dryWetCurves;
    juce::Label caption;
    FxKnob mainKnob { juce::Slider::NoTextBox };
    FxModKnob slots[2];
    std::unique_ptr<juce::TextButton> curveButton;
    float boxWidthFactor;
    bool stacked;
    bool hasCurveButton = false;
    juce::String name;
    juce::Colour backgroundColour { 0xff202020 };
    std::unique_ptr<VxSliderAttachment> mainAttachment;
    std::unique_ptr<VxButtonAttachment> curveAttachment;

private:
    void setupNumbBox2Knob();
    void setMainKnobColours (juce::Colour text);
    void installDryWetText();

    juce::Rectangle<int> captionBounds, boxBounds, buttonBounds, slotBounds[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxModulatableNumbBox2)
};
