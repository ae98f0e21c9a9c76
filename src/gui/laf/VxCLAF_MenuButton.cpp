/*
 * Draws a menu icon over a flat fill, with a grey frame on hover. The background pass stores the
 * icon box in a member that the text pass reads, so it must run first for the same button, as a
 * JUCE text button's paint does. Buttons can share one instance only while each pair of passes
 * stays together.
 */
#include "gui/laf/VxCLAF_MenuButton.h"

#include "gui/laf/VxMidiFxIcons.h"

VxCLAF_MenuButton::VxCLAF_MenuButton() = default;

void VxCLAF_MenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool isHighlighted, bool)
{
    const float w = (float) button.getWidth();
    const float h = (float) button.getHeight();
    // The margin is 8% of the height but at least 1: height 50 gives 4, height 10 gives 1.
    const float m = juce::jmax (1.0f, 0.08f * h);
    lastBounds = { 0.0f, 0.0f, w, h };
    lastBoundsCopy = lastBounds;
    lastIconBox = { m, m, juce::jmax (0.0f, w - 2.0f * m), juce::jmax (0.0f, h - 2.0f * m) };

    g.fillAll (button.findColour (juce::TextButton::buttonColourId, false));
    if (isHighlighted)
    {
        g.setColour (juce::Colour (0xffaaaaaa));
        g.drawRect (lastBounds, 1.0f);
    }
}

void VxCLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Insets the icon again by 6% of the box height: a 42 high box loses 2.52 on each side.
    const float r = 0.06f * lastIconBox.getHeight();
    const juce::Rectangle<float> box (lastIconBox.getX() + r, lastIconBox.getY() + r,
                                      juce::jmax (0.0f, lastIconBox.getWidth() - 2.0f * r),
                                      juce::jmax (0.0f, lastIconBox.getHeight() - 2.0f * r));
    // The icon colour follows the mouse press, not the toggle state.
    const bool pressed = button.getState() == juce::Button::buttonDown;
    VxMidiFxIcons::fillInto (g, VxMidiFxIcons::menuBars(), box,
                             button.findColour (pressed ? juce::TextButton::textColourOnId
                                                        : juce::TextButton::textColourOffId,
                                                false));
}
