/*
 * Draws the arrow in a single background pass: chevronFor turns the button's text into a path,
 * iconArea gives the space, and VxButtonDrawing::fillIcon fits and fills it. No background is
 * painted, so whatever lies behind the button stays visible.
 */
#include "gui/laf/VxCLAF_ArrowButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/UtilityIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"

VxCLAF_ArrowButton::VxCLAF_ArrowButton() = default;
VxCLAF_ArrowButton::~VxCLAF_ArrowButton() = default;

juce::Rectangle<float> VxCLAF_ArrowButton::iconArea (float w, float h)
{
    // The margins of all three steps depend on height alone. A 40 x 40 button loses 3.2 and then
    // 1.68 per side, and finally 15 % at top and bottom, leaving about 30.2 x 21.2.
    const auto a1 = juce::Rectangle<float> (0.0f, 0.0f, w, h).reduced (juce::jmax (0.08f * h, 1.0f));
    const auto a2 = a1.reduced (0.05f * a1.getHeight());
    return a2.reduced (0.0f, 0.15f * a2.getHeight());
}

juce::Path VxCLAF_ArrowButton::chevronFor (const juce::String& text)
{
    if (text == "<")
        return ControlIconPaths::leftChevron();
    if (text == ">")
        return ControlIconPaths::rightChevron();
    if (text == "up")
        return UtilityIconPaths::upChevron();
    if (text == "down")
        return UtilityIconPaths::downChevron();
    return {};
}

void VxCLAF_ArrowButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // The on colour follows the mouse button being held, not the toggle state. Setting alpha
    // replaces the one the colour came with.
    const auto colour = VxButtonDrawing::textColour (button, button.isDown())
                            .withAlpha ((juce::uint8) (button.isEnabled() ? 255 : 76));
    VxButtonDrawing::fillIcon (g, chevronFor (button.getButtonText()), iconArea (w, h), colour);

    // The frame keeps the off colour even while pressed, and the enabled state is not consulted
    // here.
    if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::textColourOffId).withAlpha ((juce::uint8) 128));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
    }
}

// Empty because the text only selects the chevron and must not appear as words.
void VxCLAF_ArrowButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
