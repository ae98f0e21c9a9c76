/*
 * Paints a flat text button in two passes: the first fills the button and frames it under the
 * pointer, the second puts the caption on top. Both read enablement and toggle state from the
 * button, so the look keeps nothing between paints.
 */
#include "gui/laf/VxCLAF_RootShiftButton.h"

VxCLAF_RootShiftButton::VxCLAF_RootShiftButton() = default;

void VxCLAF_RootShiftButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool isHighlighted, bool)
{
    const bool enabled = button.isEnabled();
    g.fillAll (button.findColour (button.getToggleState() && enabled ? juce::TextButton::buttonOnColourId
                                                                     : juce::TextButton::buttonColourId,
                                  false));
    if (isHighlighted && enabled)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId, false));
        g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
    }
}

void VxCLAF_RootShiftButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A disabled button keeps its plate in the off colour, even when toggled on, but shows no
    // caption.
    if (! button.isEnabled())
        return;
    auto colour = button.getToggleState() ? button.findColour (juce::TextButton::textColourOnId, false)
                                          : button.findColour (juce::TextButton::textColourOffId, false);
    if (! button.getToggleState() && button.isMouseOver())
        colour = colour.brighter (0.3f);
    g.setColour (colour);
    g.setFont (makeFont ("SemiBold", 0.41f * (float) button.getHeight()));
    // A long caption may wrap to two lines and be squeezed to 30 % of its width before it is cut
    // short.
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 2, 0.3f);
}
