/*
 * Ties a main knob, its slots, the shared looks and the computed bounds into one component, with
 * nearly all members public. An owner builds it with a slot count, picks labelMode and
 * arrangement, attaches it by parameter id and lets resized place the parts. The mode fields are
 * plain data: a change shows only after the next layout pass.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/tables/SharedSCurveTables.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/laf/VxCLAF_Knob2.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_ModKnob.h"
#include "gui/laf/VxCLAF_OscWaveButton.h"
#include "gui/laf/VxCLAF_PwHoriSlider.h"
#include "gui/laf/VxCLAF_WaveMorphSlider.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/FxModKnob.h"
#include "gui/toolkit/VxModSlotOwner.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The control of a modulatable parameter: a main knob (or horizontal slider)
// bound to the parameter and two or three modulation slots, whose depths the
// main control draws as rings or tracks.
class VxModulatableKnob : public juce::Component,
                          public VxModSlotOwner
{
public:
    explicit VxModulatableKnob (int slotCount);
    ~VxModulatableKnob() override;

    void enablementChanged() override;
    void resized() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    void initialise (float value);
    void setValue (float value);
    void setBackgroundColour (juce::Colour colour);
    void setTextColour (juce::Colour colour);
    void setOutlineColour (juce::Colour colour);
    void setCaption (const juce::String& text);
    void setTooltip (const juce::String& text);
    void setCaptionFontSize (double fraction);
    double setCentreRange (double centre, double halfRange);
    void setValuePopupEnabled (bool on);

    void setSlotAppearance (int slotIndex, juce::Colour colour, int polarity) override;
    void setSlotDepthDisplay (int slotIndex, double depth) override;

    // Bounds of the main control and the slots for the current size.
    void computeLayout();

    juce::SharedResourcePointer<GuiColourPalette> palette;
    // The looks are declared ahead of the controls, so they are destroyed after them.
    juce::SharedResourcePointer<VxCLAF_Knob2> knobLook;
    juce::SharedResourcePointer<VxCLAF_ModKnob> slotLook;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> curves;
    juce::SharedResourcePointer<VxCLAF_WaveMorphSlider> morphSliderLook;
    juce::SharedResourcePointer<VxCLAF_PwHoriSlider> pwSliderLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_OscWaveButton> buttonLook;
    // 0 stacks the knob over the slots, 1 puts the slots on the right, 2 on the left, 3 in the top
    // corners. Read only when labelMode is neither 0 nor 1.
    int arrangement = 0;
    int slotCount;
    // 0 gives a wide knob over two slots, 1 adds the label between them; the default -1 hands the
    // layout to arrangement.
    int labelMode = -1;
    juce::Label label;
    juce::Rectangle<int> knobArea;
    // Rebuilt on each computeLayout; may hold fewer entries than there are slots.
    juce::Array<juce::Rectangle<int>> slotAreas;
    FxKnob mainKnob { juce::Slider::NoTextBox };
    FxModKnob slots[3];
    juce::Colour backgroundColour { 0xff202020 };
    double velocityOffset = 0.033;
    std::unique_ptr<VxSliderAttachment> mainAttachment;

private:
    void setupMainKnob();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxModulatableKnob)
};
