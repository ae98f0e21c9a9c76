#pragma once

#include "gui/laf/VxCLAF_MacroLabel.h"
#include "gui/modsrc/MacroButtonUnitPanel.h"
#include "gui/modsrc/MacroKnobUnitPanel.h"

// The four macros as columns: knobs for macro 1 and 2, buttons for macro 3
// and 4, each with a drag handle and an editable name stored in the
// editor-state tree.
class Torvin_MacroPanel : public VxGuiBase
{
public:
    static constexpr const char* unnamed = "-----";

    explicit Torvin_MacroPanel (juce::ValueTree uiState);
    ~Torvin_MacroPanel() override;

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // Names and button modes from the editor-state tree.
    void refreshFromState();
    // The four labels read "-----"; the tree is left alone.
    void resetNameLabels();

    MacroKnobUnitPanel knobUnits[2] { MacroKnobUnitPanel (0), MacroKnobUnitPanel (1) };
    MacroButtonUnitPanel buttonUnit3, buttonUnit4;
    juce::Label labels[4];

private:
    juce::SharedResourcePointer<VxCLAF_MacroLabel> labelLook;
    juce::ValueTree uiStateTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MacroPanel)
};
