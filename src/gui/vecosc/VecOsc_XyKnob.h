/*
 * Declares a number box for one axis of the mixing point, which gets its axis only when a
 * parameter is attached.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_VecXyNumbBox.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxPairOfModKnobs.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The X or the Y number box of the vector mixing point with its two
// modulation slots.
class VecOsc_XyKnob : public VxGuiBase
{
public:
    VecOsc_XyKnob();
    ~VecOsc_XyKnob() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& name, const juce::String& id);
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool) override {}

    // "-100" .. "0" .. "+100".
    static juce::String valueText (double v);

    // Declared before the knob that uses it, and the attachment after it: members are destroyed in
    // reverse order, so the look outlives the knob and the attachment goes first.
    juce::SharedResourcePointer<VxCLAF_VecXyNumbBox> look;
    FxKnob knob;
    VxPairOfModKnobs slots;
    std::unique_ptr<VxSliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_XyKnob)
};
