#pragma once

#include "gui/fxrack/ModeSelectorButtons.h"

// The formant unit's vowel-character selector: 1, 2, 3.
class CharButton : public ModeSelectorButtons
{
public:
    CharButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CharButton)
};
