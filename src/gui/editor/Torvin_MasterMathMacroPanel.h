#pragma once

#include "gui/editor/Torvin_MasterPanel.h"
#include "gui/modsrc/Torvin_MacroPanel.h"
#include "gui/modsrc/Torvin_MathPanel.h"
#include "gui/toolkit/VxGuiBase.h"

// The amp section's page holder: the math page, the macro page and the master
// page on top of each other; the selector shows one at a time.
class Torvin_MasterMathMacroPanel : public VxGuiBase
{
public:
    explicit Torvin_MasterMathMacroPanel (juce::ValueTree uiStateTree);

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    ~Torvin_MasterMathMacroPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    Torvin_MathPanel mathPage;
    Torvin_MacroPanel macroPage;
    Torvin_MasterPanel masterPage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MasterMathMacroPanel)
};
