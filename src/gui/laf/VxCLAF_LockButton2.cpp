/*
 * Draws the shared plain background, then one icon picked by the button text and, for the padlock,
 * by the toggle state.
 */
#include "gui/laf/VxCLAF_LockButton2.h"

#include "gui/laf/VxMidiFxIcons.h"

VxCLAF_LockButton2::VxCLAF_LockButton2() = default;

void VxCLAF_LockButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                  bool isHighlighted, bool)
{
    VxMidiFxIcons::drawPlainBackground (g, button, isHighlighted);
}

void VxCLAF_LockButton2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Needs exactly "Lock"; other texts, an empty one included, give the plug whether the button
    // is on or off.
    VxMidiFxIcons::drawIconInButton (g, button, button.getButtonText() == "Lock"
                                          ? (button.getToggleState() ? VxMidiFxIcons::closedPadlock() : VxMidiFxIcons::openPadlock())
                                          : VxMidiFxIcons::plug());
}
