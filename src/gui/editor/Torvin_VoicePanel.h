#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/MasterBoxPanel.h"
#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

// Voice mode (Poly, Mono, Legato) and the number of voices, two drop-down
// lists in a framed box. The voice count shows only in Poly mode.
class Torvin_VoicePanel : public MasterBoxPanel
{
public:
    Torvin_VoicePanel();
    ~Torvin_VoicePanel() override;

    void resized() override;
    void applyColourTheme() override;
    // Binds "synth_voicemode" and "synth_voicenumb".
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::Label modeCaption, voiceCaption;
    VxComboBox modeBox, voiceBox;

private:
    void setupComboBox (VxComboBox& box, const juce::String& tooltip);

    juce::OwnedArray<VxComboBoxAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_VoicePanel)
};
