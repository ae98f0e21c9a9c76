#pragma once

#include "gui/fxrack/ModeSelectorButtons.h"

// The overdrive/distortion unit's mode selector: OD, Dist.
class OdDistModeButton : public ModeSelectorButtons
{
public:
    OdDistModeButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OdDistModeButton)
};
