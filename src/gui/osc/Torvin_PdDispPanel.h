#pragma once

#include "gui/laf/VxCLAF_Label.h"
#include "gui/osc/PdDispSelectButton.h"
#include "gui/osc/PdOscDisp.h"

// "Osc Disp": the PD curve of the oscillator chosen below it. The choice is
// kept in the "uistate" tree as "pddisposcindex".
class Torvin_PdDispPanel : public VxGuiBase
{
public:
    Torvin_PdDispPanel (OscData* data, juce::ValueTree uiState);
    ~Torvin_PdDispPanel() override;

    void selectDisplayedOsc();
    void resized() override;
    void applyColourTheme() override;

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::Label caption;
    PdOscDisp view;
    PdDispSelectButton selector;
    juce::ValueTree tree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_PdDispPanel)
};
