/*
 * Paints a rounded face and the fitted text over it, with the font size tied to the label height;
 * the corners outside the rounding stay unpainted.
 */
#include "gui/laf/VxCLAF_MenuLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_MenuLabel::VxCLAF_MenuLabel() = default;

void VxCLAF_MenuLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (label.getLocalBounds().toFloat(), 3.0f);

    fillFittedText (g, label.getText(), makeFont ("SemiBold", 0.9f * (float) label.getHeight()),
                    label.getLocalBounds().toFloat(), label.getJustificationType(), 0.5f,
                    label.findColour (juce::Label::textColourId));
}
