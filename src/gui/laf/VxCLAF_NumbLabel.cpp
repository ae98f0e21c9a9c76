/*
 * Paints a label as text over an ellipse outline, on a fill taken from the "bgcolor" property. The
 * label's own background colour is used for the outline, not for the fill.
 */
#include "gui/laf/VxCLAF_NumbLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_NumbLabel::VxCLAF_NumbLabel() = default;

void VxCLAF_NumbLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int w = label.getWidth(), h = label.getHeight();
    g.fillAll (VxStyleProperties::readColour (label, "bgcolor", "0xff202020"));

    g.setColour (label.findColour (juce::Label::backgroundColourId));
    // A 20 x 20 label gets an ellipse 18 across; jmax stops the size from going negative on tiny
    // labels.
    g.drawEllipse (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2), 1.0f);

    fillFittedText (g, label.getText(), VxStyleProperties::readFont (label, "SemiBold", 0.95),
                    label.getLocalBounds().toFloat(), label.getJustificationType(), 0.5f,
                    label.findColour (juce::Label::textColourId));
}
