#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/Torvin_MasterTranspFinePanel.h"
#include "gui/editor/Torvin_VoicePanel.h"
#include "gui/laf/VxCLAF_Knob2.h"
#include "gui/laf/VxCLAF_MasterButton.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The master section: tune/fine and voice boxes, "Limit" and "Boost" in a
// well, and the master volume knob on the right.
class Torvin_MasterPanel : public VxGuiBase
{
public:
    Torvin_MasterPanel();
    ~Torvin_MasterPanel() override;

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    // Binds the tune/fine and voice boxes, "synth_mastervol", "synth_masterlim"
    // and "synth_masterboost".
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    // "-100" for 0, "0" for 0.5, "+100" for 1.
    static juce::String volumeText (double value);

    const juce::Rectangle<int>& getWellBounds() const noexcept { return wellBounds; }

    juce::SharedResourcePointer<VxCLAF_Knob2> knobLook;
    juce::SharedResourcePointer<VxCLAF_MasterButton> buttonLook;
    FxKnob volumeKnob;
    MappableButton limitButton, boostButton;
    Torvin_MasterTranspFinePanel transpFinePanel;
    Torvin_VoicePanel voicePanel;
    juce::DrawablePath wellFill, wellOutline;

private:
    void setupVolumeKnob();
    void setupToggleButton (MappableButton& button, const juce::String& text, const juce::String& tooltip);

    juce::Rectangle<int> wellBounds;
    std::unique_ptr<VxSliderAttachment> volumeAttachment;
    juce::OwnedArray<VxButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MasterPanel)
};
