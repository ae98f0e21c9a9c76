#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button that tells its owner, inside the click handler, whether the click
// was made with the right mouse button.
class RndButton : public juce::TextButton
{
public:
    RndButton();

    bool rightClicked = false;

protected:
    void clicked (const juce::ModifierKeys& modifiers) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RndButton)
};
