#pragma once

#include "gui/toolkit/OneShotCallback.h"

#include "gui/laf/VxCLAF_LockButton2.h"

#include "gui/fxrack/VxRackFx_MainPanel.h"
#include "gui/editor/BottomWndwButton.h"
#include "gui/editor/KeyboardPbPortPanel.h"
#include "gui/editor/Torvin_SettingPanel.h"
#include "gui/editor/VxBgComp.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/midifx/VxMidiFX_MainPanel.h"

class TorvinAudioProcessor;

// The lower area of the window: one of four pages (keyboard, MIDI-effect
// rack, audio-effect rack, settings), chosen by the selector on the left
// through "bottomwndw_sel", with a Lock that keeps the page on preset loads.
class Torvin_BottomPanel : public VxGuiBase
{
public:

    static constexpr int pageReselectDelayMs = 100;

    explicit Torvin_BottomPanel (TorvinAudioProcessor& processor);
    ~Torvin_BottomPanel() override;

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void buttonClicked (juce::Button* button) override;

    // Shows the page the selector's value names.
    void showSelectedPage();
    void refreshAfterInit();
    void refreshAfterPresetLoad();
    // "Initialize": the pages go to the first page, racks emptied unless locked.
    void showFirstPage() { pages.setCurrentTabIndex (0); }
    void clearRacksUnlessLocked();
    // After an undo or redo step: racks re-plugged from their stored order.
    void rebuildRacksFromStoredOrder();

    // The keyboard page's wheels and compact form.
    void setPitchWheelPosition (float position) { keyboardPage.setPitchWheelPosition (position); }
    void setModWheelPosition (float position) { keyboardPage.setModWheelPosition (position); }
    void setCompactKeyboard (bool compact) { keyboardPage.setCompactKeyboard (compact); }

    const juce::Path& getPageShape() const noexcept { return pageShape; }

    juce::SharedResourcePointer<VxCLAF_LockButton2> lockLook;
    VxBgComp background;
    juce::DrawableComposite backgroundLayer;
    juce::DrawablePath shapeFill, shapeOutline;
    juce::TabbedComponent pages { juce::TabbedButtonBar::TabsAtTop };
    BottomWndwButton selector;
    juce::TextButton lockButton { "Lock" };
    KeyboardPbPortPanel keyboardPage;
    VxMidiFX_MainPanel midiFxRack;
    VxRackFx_MainPanel audioFxRack;
    juce::Viewport settingsViewport;
    std::unique_ptr<Torvin_SettingPanel> settingsPanel;

private:
    void rebuildBackground();
    void applyLockColours();
    void reselectPageLater();

    juce::Path pageShape;
    const juce::Identifier lockId { "bottompanel_lock" };
    juce::ValueTree uiStateTree;

    // Declared last: a pending call ends before the members it uses.
    OneShotCallback reselectLater;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_BottomPanel)
};
