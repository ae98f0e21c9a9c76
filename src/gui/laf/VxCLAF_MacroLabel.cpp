/*
 * Draws a macro name as centred text inside a fixed grey outline, without filling the background.
 */
#include "gui/laf/VxCLAF_MacroLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_MacroLabel::VxCLAF_MacroLabel() = default;

void VxCLAF_MacroLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int w = label.getWidth(), h = label.getHeight();
    g.setColour (juce::Colour (0xff808080));
    // The half-pixel inset keeps the whole thin line inside the label's bounds.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) (w - 1), (float) (h - 1), 1.0f, 0.5f);

    // A label with no area gets no text.
    if (w > 0 && h > 0)
        drawFittedText (g, label.getText(), "Medium", label.getLocalBounds().toFloat(),
                        (float) VxStyleProperties::readNumber (label, "fontsize", 0.65),
                        label.findColour (juce::Label::textColourId), juce::Justification::centred);
}
