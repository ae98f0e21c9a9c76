#pragma once

#include "gui/fxrack/ModeSelectorButtons.h"

// The lo-fi unit's bit-crusher mode selector: 1, 2, 3.
class LofiButton : public ModeSelectorButtons
{
public:
    LofiButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LofiButton)
};
