#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_LabelNoBg.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxGuiBase.h"

// Voice mode (Poly, Mono, Legato) and the number of voices, two drop-down
// lists in a framed box. The voice count shows only in Poly mode.
class Torvin_VoicePanel : public VxGuiBase
{
public:
    Torvin_VoicePanel();
    ~Torvin_VoicePanel() override;

    void resized() override;
    void applyColourTheme() override;
    // Binds "synth_voicemode" and "synth_voicenumb".
    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void updateBox();

    const juce::Path& getBoxPath() const noexcept { return boxPath; }

    juce::SharedResourcePointer<VxCLAF_LabelNoBg> labelLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::Label modeCaption, voiceCaption;
    VxComboBox modeBox, voiceBox;
    juce::DrawableComposite boxDrawable;
    juce::DrawablePath boxFill, boxOutline;
    juce::uint32 boxFillColour = 0, boxOutlineColour = 0xff000000;

private:
    void setupLabel (juce::Label& caption, const juce::String& text);
    void setupComboBox (VxComboBox& box, const juce::String& tooltip);

    juce::Path boxPath;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_VoicePanel)
};
