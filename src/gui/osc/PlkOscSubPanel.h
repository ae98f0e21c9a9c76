#pragma once

#include "gui/osc/SubOscStripBase.h"

// The sub-oscillator strip of the Pluck OSC panel.
class PlkOscSubPanel : public SubOscStripBase
{
public:
    PlkOscSubPanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlkOscSubPanel)
};
