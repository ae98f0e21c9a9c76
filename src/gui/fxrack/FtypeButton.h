#pragma once

#include "gui/fxrack/ModeSelectorButtons.h"

// The SVF unit's filter-type selector: LP, BP, HP. Each click asks the
// unit's response display for the latest coefficients.
class FtypeButton : public ModeSelectorButtons
{
public:
    FtypeButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FtypeButton)
};
