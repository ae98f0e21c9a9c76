/*
 * Paints a small rounded switch, body first and caption second, with the toggle state choosing the
 * colours in both passes. Pressing changes nothing by itself, since both passes ignore the down
 * flag.
 */
#include "gui/laf/VxCLAF_PathIndivButton.h"

#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_PathIndivButton::VxCLAF_PathIndivButton() = default;
VxCLAF_PathIndivButton::~VxCLAF_PathIndivButton() = default;

void VxCLAF_PathIndivButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool highlighted, bool)
{
    const bool on = button.getToggleState();
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const float h = (float) button.getHeight();
    // The inset scales with the height on all four sides, so a 20 pixel high button loses 0.6 at
    // each edge.
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, (float) button.getWidth(), h).reduced (0.03f * h);
    g.setColour (VxButtonDrawing::bodyColour (button, on));
    g.fillRoundedRectangle (r, 2.0f);

    if (! on)
    {
        g.setColour (button.findColour (juce::TextButton::textColourOffId));
        g.drawRoundedRectangle (r, 2.0f, 0.5f);
    }
    // Drawn last and twice as wide as the off outline on the same rectangle, so the hover colour
    // covers it.
    if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
        g.drawRoundedRectangle (r, 2.0f, 1.0f);
    }
}

void VxCLAF_PathIndivButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawFittedText (g, button.getButtonText(), "SemiBold",
                    { 0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight() },
                    (float) VxStyleProperties::readNumber (button, "fontsize", 0.8),
                    VxButtonDrawing::textColour (button, button.getToggleState()), juce::Justification::centred);
}
