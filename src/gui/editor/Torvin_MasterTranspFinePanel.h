#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_LabelNoBg.h"
#include "gui/laf/VxCLAF_NumbBoxNoBg.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxGuiBase.h"

// Global tuning: "Tune" in semitones and "Fine" in cents, two number boxes in
// a framed box.
class Torvin_MasterTranspFinePanel : public VxGuiBase
{
public:
    Torvin_MasterTranspFinePanel();
    ~Torvin_MasterTranspFinePanel() override;

    void resized() override;
    void applyColourTheme() override;
    // Binds "synth_transp" and "synth_fine".
    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void updateBox();

    // "+3" for 3.7, "0" for 0, "-3" for -2.5.
    static juce::String valueText (double value);

    const juce::Path& getBoxPath() const noexcept { return boxPath; }

    juce::SharedResourcePointer<VxCLAF_LabelNoBg> labelLook;
    juce::SharedResourcePointer<VxCLAF_NumbBoxNoBg> numbBoxLook;
    juce::Label tuneCaption, fineCaption;
    FxKnob tuneBox, fineBox;
    juce::DrawableComposite boxDrawable;
    juce::DrawablePath boxFill, boxOutline;
    juce::uint32 boxFillColour = 0, boxOutlineColour = 0xff000000;

private:
    void setupLabel (juce::Label& caption, const juce::String& text);
    void setupNumberBox (FxKnob& box, const juce::String& tooltip);

    juce::Path boxPath;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MasterTranspFinePanel)
};
