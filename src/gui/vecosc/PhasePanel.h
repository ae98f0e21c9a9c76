/*
 * Declares the phase control for one vector oscillator. Nothing is bound until attachParameters
 * names the unit, which also settles whether the link button takes part. The attachments are
 * declared last and so are destroyed before the controls they were built on.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/laf/VxCLAF_PhLinkButton.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The start phase of one vector oscillator; units 2 to 4 can link theirs to
// oscillator 1, which hides the phase box.
class PhasePanel : public VxGuiBase
{
public:
    PhasePanel();
    ~PhasePanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, int unit);
    void resized() override;
    void applyColourTheme() override;

    // Static, so the box's text function can call it without holding a pointer to the panel.
    static juce::String phaseText (double v);
    bool hasLink() const noexcept { return unitIndex >= 1; }

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_NumbBox> boxLook;
    juce::SharedResourcePointer<VxCLAF_PhLinkButton> linkLook;
    // Zero-based: 0 stands for vec_osc1, which has nothing to link to. Until attachParameters
    // runs, the panel therefore behaves like the first unit.
    int unitIndex = 0;
    juce::Label label;
    FxKnob phaseBox;
    MappableButton linkButton;
    std::unique_ptr<VxSliderAttachment> phaseAttachment;
    std::unique_ptr<VxButtonAttachment> linkAttachment;

private:
    void followLink();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhasePanel)
};
