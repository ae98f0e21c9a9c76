#pragma once

#include "gui/osc/SubOscStripBase.h"

// The sub-oscillator strip of the PD OSC panel.
class PdOscOsc3Panel : public SubOscStripBase
{
public:
    PdOscOsc3Panel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdOscOsc3Panel)
};
