#pragma once

#include "gui/toolkit/IndexSelectorButtons.h"

// Octave selector of an oscillator: five flat radio buttons "-2" .. "+2" that
// set an index 0..4 of one parameter through a hidden slider.
class OscOctButton : public IndexSelectorButtons<5>
{
public:
    OscOctButton();

    void resized() override;
    void applyColourTheme() override;
    // Each channel v becomes (int) (255 - (255 - v) * f); alpha kept.

    juce::StringArray labels { "-2", "-1", "0", "+1", "+2" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscOctButton)
};
