/*
 * Draws a toggle in two independent passes: a rounded body with its hover outline, then the
 * caption. The toggle state selects both the body colour and the text colour, so both passes must
 * read it the same way to match.
 */
#include "gui/laf/VxCLAF_MasterButton.h"

#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_MasterButton::VxCLAF_MasterButton() = default;
VxCLAF_MasterButton::~VxCLAF_MasterButton() = default;

void VxCLAF_MasterButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool)
{
    const auto r = VxButtonDrawing::clamped (0.5f, 0.5f, (float) button.getWidth() - 2.0f * 0.5f,
                                             (float) button.getHeight() - 2.0f * 0.5f);
    g.setColour (VxButtonDrawing::bodyColour (button, button.getToggleState()));
    g.fillRoundedRectangle (r, 1.5f);

    if (highlighted)
    {
        // Forces full opacity, so the outline stays solid even if the on colour is translucent.
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha ((juce::uint8) 255));
        g.drawRoundedRectangle (r, 1.5f, 1.5f);
    }
}

void VxCLAF_MasterButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto colour = VxButtonDrawing::textColour (button, button.getToggleState());
    // Scales with the full button height: at 20 pixels the default 0.6 gives a text height of 12.
    const float p = (float) VxStyleProperties::readNumber (button, "fontsize", 0.6) * (float) button.getHeight();
    VxButtonDrawing::drawPlainHeightText (g, button.getButtonText(), "SemiBold", p, button.getLocalBounds(), colour);
}
