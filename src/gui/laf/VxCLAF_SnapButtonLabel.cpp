/*
 * Paints a label as a flat fill with one line of text that may shrink to half its width.
 */
#include "gui/laf/VxCLAF_SnapButtonLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_SnapButtonLabel::VxCLAF_SnapButtonLabel() = default;

void VxCLAF_SnapButtonLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId, false));
    g.setColour (label.findColour (juce::Label::textColourId, false));
    // withPointHeight replaces the 10.0f, so only the label height sets the size.
    g.setFont (makeFont ("Medium", 10.0f).withPointHeight (0.7f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
