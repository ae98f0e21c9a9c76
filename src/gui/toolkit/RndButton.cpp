/*
 * Notes the mouse button before JUCE calls the click listeners.
 */
#include "gui/toolkit/RndButton.h"

RndButton::RndButton() : juce::TextButton (juce::String()) {}

void RndButton::clicked (const juce::ModifierKeys& modifiers)
{
    rightClicked = modifiers.isRightButtonDown();
}
