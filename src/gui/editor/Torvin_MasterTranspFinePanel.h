#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/MasterBoxPanel.h"
#include "gui/laf/VxCLAF_NumbBoxNoBg.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxSliderAttachment.h"

// Global tuning: "Tune" in semitones and "Fine" in cents, two number boxes in
// a framed box.
class Torvin_MasterTranspFinePanel : public MasterBoxPanel
{
public:
    Torvin_MasterTranspFinePanel();
    ~Torvin_MasterTranspFinePanel() override;

    void resized() override;
    void applyColourTheme() override;
    // Binds "synth_transp" and "synth_fine".
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    // "+3" for 3.7, "0" for 0, "-3" for -2.5.
    static juce::String valueText (double value);

    juce::SharedResourcePointer<VxCLAF_NumbBoxNoBg> numbBoxLook;
    juce::Label tuneCaption, fineCaption;
    FxKnob tuneBox, fineBox;

private:
    void setupNumberBox (FxKnob& box, const juce::String& tooltip);

    juce::OwnedArray<VxSliderAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MasterTranspFinePanel)
};
