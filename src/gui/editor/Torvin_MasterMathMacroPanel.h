#pragma once

#include "gui/editor/Torvin_MasterPanel.h"
#include "gui/toolkit/VxGuiBase.h"

// The amp section's page holder: the math page, the macro page and the master
// page on top of each other; the selector shows one at a time. The math and
// macro pages are empty slots until their panels exist.
class Torvin_MasterMathMacroPanel : public VxGuiBase
{
public:
    Torvin_MasterMathMacroPanel();
    ~Torvin_MasterMathMacroPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    juce::Component mathPage, macroPage;
    Torvin_MasterPanel masterPage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MasterMathMacroPanel)
};
