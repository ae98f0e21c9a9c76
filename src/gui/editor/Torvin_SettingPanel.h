#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/MonoPolyButton.h"
#include "gui/editor/OscTuneRngButton.h"
#include "gui/laf/VxCLAF_ChoiseButton2.h"
#include "gui/laf/VxCLAF_FlatTextButton.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/toolkit/FocusCaretTextEditor.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxButtonAttachment.h"

// The SETTINGS page of the bottom panel: the plug-in's global preferences in
// captioned groups side by side. Controls bound to host parameters travel with
// the state; "Popup", "Top Bar", the modulation-panel switch and the author
// name are settings of this machine, written to the settings file.
class Torvin_SettingPanel : public VxGuiBase
{
public:
    static constexpr int authorSaveTimer = 0;
    static constexpr int authorSaveDelayMs = 300;

    explicit Torvin_SettingPanel (const juce::Value& defaultAuthor);
    ~Torvin_SettingPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void setTopBarValueDisplay (bool on);
    // 1 shows "Float Window" (and closes a shown bottom-right panel), any
    // other value "Bottom Right".
    void setModPanelPosition (int position);
    void buttonClicked (juce::Button* button) override;
    void refreshModSourceLabels();
    void timerCallback (int timerId) override;
    void updateBackground();

    const juce::Path& getOutlinePath() const noexcept { return outlinePath; }
    juce::Label* findCaption (const juce::String& text);

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_ChoiseButton2> choiceLook;
    juce::SharedResourcePointer<VxCLAF_FlatTextButton> flatLook;

    juce::DrawableComposite backgroundLayer;
    juce::DrawablePath backgroundFill, backgroundOutline;

    juce::Label modSourceCaption, monoModeCaption, modPanelCaption, tuneRangeCaption;
    juce::Label oscCaptions[3];
    juce::Label valueDisplayCaption, monoPolyCaption, midiOutCaption, authorCaption;

    OscTuneRngButton tuneRangeButtons[3];
    MonoPolyButton monoPolyButtons[4];

    juce::TextButton modSource1Switch, modSource2Switch, monoModeSwitch, modPanelSwitch;
    juce::TextButton popupButton { "Popup" }, topBarButton { "Top Bar" }, midiOutButton { "onoff" };
    FocusCaretTextEditor authorEditor;

private:
    // Runs `change` on the settings of the editor around the page and saves
    // them; false when there is no editor.
    template <typename Change>
    bool changeSettings (Change&& change);
    void setupLabel (juce::Label& caption, const juce::String& text);
    void setupChoiceButton (juce::TextButton& button, const juce::String& offText, const juce::String& onText,
                            const juce::String& tooltip);
    void setupFlatButton (juce::TextButton& button);
    void setupAuthorEditor (const juce::Value& defaultAuthor);
    void applyColours();
    juce::Array<juce::Label*> allCaptions();

    juce::Path outlinePath;
    juce::OwnedArray<VxButtonAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_SettingPanel)
};
