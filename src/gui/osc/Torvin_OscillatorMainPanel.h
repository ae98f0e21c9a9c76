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
// and below it the panel of the selected oscillator mode.
class Torvin_OscillatorMainPanel : public VxGuiBase
{
public:
    static constexpr int numModes = 6;
    static constexpr int vecOscMode = 4;
    static constexpr int layoutTimer = 0;

    Torvin_OscillatorMainPanel (SynthGlobalData* globalData, OscData* oscData, juce::ValueTree uiState,
                                juce::ValueTree waveSettings);
    ~Torvin_OscillatorMainPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void showSelectedOscType();
    // The panel of mode i (0..5); the Vec OSC mode shows its slot.
    juce::Component* typePanel (int mode);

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
    Torvin_OscPanel threeOscPanel;
    Torvin_2VcoPanel twoOscPanel;
    Torvin_ModOscPanel modOscPanel;
    Torvin_PdOscPanel pdOscPanel;
    VecOscPanelSlot vecOscSlot;
    Torvin_PlkOscPanel pluckPanel;
    juce::TextButton menuButton;
    std::unique_ptr<VxComboBoxAttachment> modeAttachment;

    // Reset of the Vec OSC mode's controls, supplied with the Vec OSC panel.
    std::function<void()> resetVecOscControls;
    OscData* oscData;
    juce::ValueTree waveSettingsTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_OscillatorMainPanel)
};
