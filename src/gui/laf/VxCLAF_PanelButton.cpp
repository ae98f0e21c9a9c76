/*
 * Paints a text button as a rounded body with an outline, then the caption over it. The toggle
 * state picks the body and text colours, while hovering affects only the outline, which is drawn
 * in either case.
 */
#include "gui/laf/VxCLAF_PanelButton.h"

#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_PanelButton::VxCLAF_PanelButton() = default;
VxCLAF_PanelButton::~VxCLAF_PanelButton() = default;

void VxCLAF_PanelButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool)
{
    // The 1 pixel inset leaves room for the thicker hover outline, whose 1.5 stroke reaches 0.75
    // beyond this edge.
    const auto r = VxButtonDrawing::clamped (1.0f, 1.0f, (float) button.getWidth() - 2.0f * 1.0f,
                                             (float) button.getHeight() - 2.0f * 1.0f);
    g.setColour (VxButtonDrawing::bodyColour (button, button.getToggleState()));
    g.fillRoundedRectangle (r, 2.0f);

    if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
        g.drawRoundedRectangle (r, 2.0f, 1.5f);
    }
    else
    {
        g.setColour (juce::Colour (0xff000000));
        g.drawRoundedRectangle (r, 2.0f, 0.5f);
    }
}

void VxCLAF_PanelButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto colour = VxButtonDrawing::textColour (button, button.getToggleState());
    // The text height is a share of the full button height: 20 pixels at the default 0.6 gives 12.
    const float p = (float) VxStyleProperties::readNumber (button, "fontsize", 0.6) * (float) button.getHeight();
    VxButtonDrawing::drawPlainHeightText (g, button.getButtonText(), "Medium", p, button.getLocalBounds(), colour);
}
