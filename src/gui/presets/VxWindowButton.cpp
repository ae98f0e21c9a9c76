/*
 * Draws a button as one of two vector shapes, chosen by its toggle state and centred in the
 * bounds.
 */
#include "gui/presets/VxWindowButton.h"

VxWindowButton::VxWindowButton (const juce::String& name, juce::Colour c, const juce::Path& normal,
                                const juce::Path& toggled)
    : juce::Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{
}

void VxWindowButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    g.setColour ((! isEnabled() || shouldDrawButtonAsDown) ? colour.withAlpha (0.6f) : colour);
    // The hover colour is set last, so it wins over the dimmed one when both apply.
    if (shouldDrawButtonAsHighlighted)
        g.setColour (colour.brighter (0.2f));

    const auto& shape = getToggleState() ? toggledShape : normalShape;
    // The shape's size depends on the height alone: 30 px gives a 30 px square, inset by 9 on each
    // side to 12.
    const auto square = juce::Rectangle<int> (getHeight(), getHeight()).withCentre (getLocalBounds().getCentre());
    const auto area = square.toFloat().reduced ((float) getHeight() * 0.3f);

    if (! area.isEmpty() && ! shape.isEmpty())
        g.fillPath (shape, shape.getTransformToScaleToFit (area, true));
}
