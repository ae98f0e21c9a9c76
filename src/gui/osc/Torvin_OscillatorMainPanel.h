#pragma once

#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_SvgButton.h"
#include "gui/osc/OscBgComp.h"
#include "gui/osc/Torvin_2VcoPanel.h"
#include "gui/osc/Torvin_ModOscPanel.h"
#include "gui/osc/Torvin_OscPanel.h"
#include "gui/osc/Torvin_PdOscPanel.h"
#include "gui/osc/Torvin_PlkOscPanel.h"
#include "gui/osc/VecOscPanelSlot.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

// The OSCILLATOR section: title band with "Menu" and the "oscmode" selector,
// and below it the panel of the selected oscillator mode. A mode's panel is
// made and bound the first time the mode is shown (or asked for), then kept.
class Torvin_OscillatorMainPanel : public VxGuiBase
{
public:
    static constexpr int numModes = 6;
    static constexpr int vecOscMode = 4;
    static constexpr int pluckMode = 5;
    static constexpr int layoutTimer = 0;

    Torvin_OscillatorMainPanel (SynthGlobalData* globalData, OscData* oscData, juce::ValueTree uiState,
                                juce::ValueTree waveSettings);
    ~Torvin_OscillatorMainPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void showSelectedOscType();
    // The place of mode i (0..5) among the tabs: a slot showing the mode's
    // panel once made.
    juce::Component* typePanel (int mode);

    // The panels of the modes other than Vec OSC, made on first use.
    Torvin_2VcoPanel& twoOscPanel();
    Torvin_OscPanel& threeOscPanel();
    Torvin_ModOscPanel& modOscPanel();
    Torvin_PdOscPanel& pdOscPanel();
    Torvin_PlkOscPanel& pluckPanel();
    // The panel of a mode other than Vec OSC if it has been made.
    VxGuiBase* findModePanel (int mode) const;

    // Asked for the Vec OSC panel when its mode is first shown; the owner
    // makes it and puts it into vecOscSlot.
    std::function<void()> onVecOscModeShown;

    void timerCallback (int timerId) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void initialiseParameters() override;

    // Run after a mode change (once per burst, 50 ms after the last one), so
    // the owner can adapt the rest of its layout.
    std::function<void()> onOscillatorTypeChanged;

    juce::SharedResourcePointer<VxCLAF_FlatMenu> comboLook;
    juce::SharedResourcePointer<VxCLAF_SvgButton> menuLook;
    int titleHeight = 10;
    OscBgComp background;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    VxComboBox modeBox { "Selects the oscillator type" };
    VecOscPanelSlot modeSlots[numModes];
    VecOscPanelSlot& vecOscSlot { modeSlots[vecOscMode] };
    juce::TextButton menuButton;
    std::unique_ptr<VxComboBoxAttachment> modeAttachment;

    // Reset of the Vec OSC mode's controls, supplied with the Vec OSC panel.
    std::function<void()> resetVecOscControls;
    OscData* oscData;
    juce::ValueTree waveSettingsTree;

private:
    // Binds, colours and shows a panel just made for a mode.
    template <typename Panel>
    Panel& adopt (std::unique_ptr<Panel>& owner, std::unique_ptr<Panel> made, int mode);
    void makeModePanel (int mode);

    SynthGlobalData* globalData;
    juce::ValueTree uiState;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    bool valuePopups = false;
    std::unique_ptr<Torvin_2VcoPanel> twoOsc;
    std::unique_ptr<Torvin_OscPanel> threeOsc;
    std::unique_ptr<Torvin_ModOscPanel> modOsc;
    std::unique_ptr<Torvin_PdOscPanel> pdOsc;
    std::unique_ptr<Torvin_PlkOscPanel> pluckOsc;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_OscillatorMainPanel)
};
