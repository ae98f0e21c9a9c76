/*
 * Draws a label as text on a filled ellipse, over a fill that stays visible in the corners.
 */
#include "gui/laf/VxCLAF_VecUnitLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_VecUnitLabel::VxCLAF_VecUnitLabel() = default;

void VxCLAF_VecUnitLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int w = label.getWidth(), h = label.getHeight();
    g.fillAll (VxStyleProperties::readColour (label, "bgcolor", "0xff202020"));

    // The disc is a true circle only in a square label: 40 by 20 gives an ellipse of 38 by 18. The
    // same rectangle bounds the text.
    const juce::Rectangle<float> inner (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2));
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillEllipse (inner);

    const auto face = VxStyleProperties::readText (label, "fontface", "Bold");
    const auto size = VxStyleProperties::readNumber (label, "fontsize", 0.8);
    // The size is a share of the inner height, so a label 20 high at 0.8 gets a font of 14.4.
    fillFittedText (g, label.getText(), makeFont (face, (float) (inner.getHeight() * size)), inner,
                    label.getJustificationType(), 0.5f, label.findColour (juce::Label::textColourId));
}
