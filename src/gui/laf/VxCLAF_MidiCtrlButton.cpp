/*
 * Draws the shared plain background and then a keyboard icon; the button text and toggle state are
 * not consulted here to choose the icon.
 */
#include "gui/laf/VxCLAF_MidiCtrlButton.h"

#include "gui/laf/VxMidiFxIcons.h"

VxCLAF_MidiCtrlButton::VxCLAF_MidiCtrlButton() = default;

void VxCLAF_MidiCtrlButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                  bool isHighlighted, bool)
{
    VxMidiFxIcons::drawPlainBackground (g, button, isHighlighted);
}

void VxCLAF_MidiCtrlButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    VxMidiFxIcons::drawIconInButton (g, button, VxMidiFxIcons::keyboard());
}
