/*
 * Paints a segment button in two steps, body and hover outline first and the caption over them.
 * The toggle state picks the colour in both steps, so body and text change together. Font face and
 * size are read from the button's properties at each paint.
 */
#include "gui/laf/VxCLAF_ModSelBtn.h"

#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_ModSelBtn::VxCLAF_ModSelBtn() = default;
VxCLAF_ModSelBtn::~VxCLAF_ModSelBtn() = default;

void VxCLAF_ModSelBtn::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool)
{
    // The inset of 0.5 is half the outline's thickness, so the 1 pixel stroke centred on this edge
    // ends at the button's bounds instead of being clipped.
    const auto r = VxButtonDrawing::clamped (0.5f, 0.5f, (float) button.getWidth() - 2.0f * 0.5f,
                                             (float) button.getHeight() - 2.0f * 0.5f);
    g.setColour (VxButtonDrawing::bodyColour (button, button.getToggleState()));
    g.fillRoundedRectangle (r, 4.0f);

    if (highlighted)
    {
        g.setColour (juce::Colour (0xffeeeeee));
        g.drawRoundedRectangle (r, 4.0f, 1.0f);
    }
}

void VxCLAF_ModSelBtn::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto colour = VxButtonDrawing::textColour (button, button.getToggleState());
    drawFittedText (g, button.getButtonText(), VxStyleProperties::readText (button, "fontface", "Medium"),
                    button.getLocalBounds().toFloat(), (float) VxStyleProperties::readNumber (button, "fontsize", 0.7),
                    colour, juce::Justification::centred);
}
