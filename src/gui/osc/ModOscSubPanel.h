#pragma once

#include "gui/osc/SubOscStripBase.h"

// The sub-oscillator strip of the Mod OSC panel.
class ModOscSubPanel : public SubOscStripBase
{
public:
    ModOscSubPanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModOscSubPanel)
};
