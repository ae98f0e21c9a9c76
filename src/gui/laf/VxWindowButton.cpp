/*
 * Paints a title-bar button as a dot centred in a square as high as the button. The constructor
 * copies both shapes, so the caller's paths need not outlive it. Each paint looks up the enclosing
 * window's colour again and so follows a change of its scheme.
 */
#include "gui/laf/VxWindowButton.h"

VxWindowButton::VxWindowButton (const juce::String& name, juce::Colour c, const juce::Path& normal,
                                const juce::Path& toggled)
    : juce::Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{
}

void VxWindowButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The grey remains when there is no enclosing ResizableWindow or its look is not a
    // LookAndFeel_V4.
    auto background = juce::Colour (0xff808080);
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*> (&window->getLookAndFeel()))
            background = v4->getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground);
    g.fillAll (background);

    const float H = (float) getHeight();
    // For a 46 x 30 button the square starts at x = 8. The dot inside it is 18.6 px across and the
    // shape's area 9 px.
    const auto square = juce::Rectangle<float> ((float) ((getWidth() - getHeight()) / 2), 0.0f, H, H);

    g.setColour ((! isEnabled() || shouldDrawButtonAsDown) ? colour.withAlpha ((juce::uint8) 0x99) : colour);
    g.fillEllipse (square.reduced (H * 0.19f));

    // The shape shows only under the mouse.
    if (! shouldDrawButtonAsHighlighted)
        return;

    const auto& shape = getToggleState() ? toggledShape : normalShape;
    const auto area = square.reduced (H * 0.35f);
    if (area.isEmpty() || shape.isEmpty())
        return;

    // Each channel drops to 40 %, for example 200 to 80, while the alpha is kept.
    g.setColour (juce::Colour ((juce::uint8) (colour.getRed() * 0.4f), (juce::uint8) (colour.getGreen() * 0.4f),
                               (juce::uint8) (colour.getBlue() * 0.4f), colour.getAlpha()));
    g.fillPath (shape, shape.getTransformToScaleToFit (area, true));
}
