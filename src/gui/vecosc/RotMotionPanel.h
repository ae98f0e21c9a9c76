/*
 * Declares a panel of labels, knobs and buttons, with attachment objects that tie some of them to
 * processor parameters. The member order matters: shared looks come first, then the controls that
 * use them, then the attachments.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_PowerButton.h"
#include "gui/laf/VxCLAF_RotDirButton.h"
#include "gui/laf/VxCLAF_VecXyNumbBox.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/vecosc/RotKnob.h"
#include "gui/vecosc/RotDirButton.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

// Rotary motion of the vector mixing point: on/off, direction, start phase,
// speed with its multiplier, and width.
class RotMotionPanel : public VxGuiBase
{
public:
    RotMotionPanel();
    ~RotMotionPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void updateEnabledState();
    void resetToDefaults();
    void resized() override;
    void applyColourTheme() override;

    // Static, so a caller needs no panel instance to turn a value into its text.
    static juce::String phaseText (double v);
    static juce::String multiplierText (double v);

    static constexpr juce::uint32 backgroundColour = 0xff262626;

    // Members are destroyed in reverse order, so these shared looks are released after the
    // controls below.
    juce::SharedResourcePointer<VxCLAF_PowerButton> powerLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_VecXyNumbBox> boxLook;
    juce::Label caption, speedCaption, widthCaption, phaseCaption;
    MappableButton powerSwitch;
    RotDirButton direction;
    RotKnob speed { true };
    FxKnob speedMultiplier;
    RotKnob width { false };
    FxKnob phase;
    // Declared after the controls so that the attachments are destroyed before the button and
    // knobs they refer to.
    std::unique_ptr<VxButtonAttachment> powerAttachment;
    std::unique_ptr<VxSliderAttachment> phaseAttachment, multiplierAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotMotionPanel)
};
