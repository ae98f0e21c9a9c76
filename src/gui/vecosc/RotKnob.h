/*
 * Declares a modulatable number box used for both rotary speed and rotary width. The flag given at
 * construction decides how values are written out, and attachParameters supplies the parameter.
 * The look and the curve tables are shared, reference-counted objects, declared before the knob so
 * they outlive it.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/tables/SharedCurveTables.h"
#include "gui/laf/VxCLAF_VecXyNumbBox.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxPairOfModKnobs.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The rotary speed or width: a number box with its two modulation slots.
class RotKnob : public VxGuiBase
{
public:
    explicit RotKnob (bool isSpeed);
    ~RotKnob() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool) override {}

    juce::String speedText (double v) const;
    static juce::String widthText (double v);

    juce::SharedResourcePointer<VxCLAF_VecXyNumbBox> look;
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    // Const because attachParameters installs the text function that matches it.
    const bool isSpeed;
    FxKnob knob;
    VxPairOfModKnobs slots;
    std::unique_ptr<VxSliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotKnob)
};
