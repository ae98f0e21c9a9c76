#pragma once

#include "gui/toolkit/OneShotCallback.h"

#include "gui/editor/Torvin_BottomPanel.h"
#include "gui/editor/Torvin_TooltipPanel.h"
#include "gui/editor/Torvin_UpperPanel.h"
#include "gui/editor/VxBgComp.h"
#include "gui/editor/VxSeqCollection2_MenuPanel.h"
#include "gui/modsrc/Torvin_BtmModPanel.h"
#include "gui/modsrc/Torvin_ModSrcPanel.h"
#include "gui/presets/VxPresetManager2.h"
#include "gui/toolkit/VxGuiBase.h"

class TorvinAudioProcessor;

// The whole content of the editor, laid out at the design size: header,
// upper panel, modulation strip, bottom panel and tooltip strip, with the
// preset browser and the bottom-right modulation panel shown on demand.
class Torvin_MainPanel : public VxGuiBase
{
public:
    static constexpr int startupRestoreDelayMs = 200;

    Torvin_MainPanel (TorvinAudioProcessor& processor, const juce::String& presetLocation);
    ~Torvin_MainPanel() override;

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    // A new preset folder: an open browser lists it at once, a hidden one when it next shows.
    void valueChanged (juce::Value& value) override;

    // Follows the header's "Browser" toggle.
    void updatePresetBrowserVisibility();
    void showBottomModPanel (int page);
    void hideBottomModPanel();
    bool isBottomModPanelShown() const noexcept { return bottomModPanelShown; }
    // Brings every panel back in line after "Initialize All Param Values".
    void resetAfterInit();
    // Shows the bottom-right panel when the UI state says it was open.
    void restoreBottomModPanel();

    juce::Rectangle<int> getPresetBrowserBounds() const noexcept { return presetBrowserBounds; }
    const juce::Path& getContentPath() const noexcept { return contentPath; }
    const juce::DropShadower* getBottomShadower() const noexcept { return bottomShadower.get(); }

    VxBgComp background;
    juce::DrawableComposite backgroundLayer;
    juce::DrawablePath contentFill;
    Torvin_UpperPanel upperPanel;
    Torvin_BottomPanel bottomPanel;
    Torvin_ModSrcPanel modSrcPanel;
    Torvin_TooltipPanel tooltipPanel;
    VxSeqCollection2_MenuPanel header;
    VxPresetManager2 presetBrowser;
    // The modulator pages beside the keyboard, made the first time they are
    // needed (shown, or reset by "Initialize" or a preset load).
    Torvin_BtmModPanel& bottomModPanel();
    Torvin_BtmModPanel* findBottomModPanel() const noexcept { return bottomModPanelStorage.get(); }

    juce::String presetFolder;

private:
    void rebuildBackground();

    TorvinAudioProcessor& torvin;
    std::unique_ptr<Torvin_BtmModPanel> bottomModPanelStorage;

    bool bottomModPanelShown = false;
    std::unique_ptr<juce::DropShadower> bottomShadower;
    juce::Rectangle<int> presetBrowserBounds;
    juce::Path contentPath;
    const juce::Identifier bottomModPanelId { "btmmodpanel" };
    juce::ValueTree uiStateTree;
    juce::Value presetLocationValue;

    // Declared last: a pending call ends before the members it uses.
    OneShotCallback restoreLater;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MainPanel)
};
