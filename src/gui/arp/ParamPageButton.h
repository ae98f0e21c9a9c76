#pragma once

#include "gui/arp/ArpChoiceButton.h"
#include "gui/laf/VxCLAF_ParamPageButton.h"

// Radio buttons over a hidden slider: the step page selector (Velo, Gate, Oct, Prob, Mod) of an arpeggiator unit.
class ParamPageButton : public ArpChoiceButton
{
public:
    explicit ParamPageButton (int unitIndex);

    // The page tabs keep the arpeggiator's dark face (role 42) with their own
    // light greys, not the unit colours of the other selectors.
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;

    juce::SharedResourcePointer<VxCLAF_ParamPageButton> look;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamPageButton)
};
