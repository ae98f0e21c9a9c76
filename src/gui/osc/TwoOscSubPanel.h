#pragma once

#include "gui/osc/SubOscStripBase.h"

// The sub-oscillator strip of the 2OSC + SUB panel.
class TwoOscSubPanel : public SubOscStripBase
{
public:
    TwoOscSubPanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoOscSubPanel)
};
