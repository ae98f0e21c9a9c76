/*
 * Fills a label's background and draws its text on one line at a fixed share of the label's
 * height, narrowing it to half width if needed.
 */
#include "gui/laf/VxCLAF_HarmNumbLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_HarmNumbLabel::VxCLAF_HarmNumbLabel() = default;

void VxCLAF_HarmNumbLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId, false));
    g.setColour (label.findColour (juce::Label::textColourId, false));
    g.setFont (makeFont ("Medium", 0.62f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
