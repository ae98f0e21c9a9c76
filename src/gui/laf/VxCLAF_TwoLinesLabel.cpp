/*
 * Fills a label and draws its text on a single line, sized from the label's height.
 */
#include "gui/laf/VxCLAF_TwoLinesLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_TwoLinesLabel::VxCLAF_TwoLinesLabel() = default;

void VxCLAF_TwoLinesLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId, false));
    g.setColour (label.findColour (juce::Label::textColourId, false));
    // With 0.47 and a height of 30 the font is 14.1 high.
    g.setFont (makeFont ("Medium", (float) (VxStyleProperties::readNumber (label, "fontsize", 0.47) * label.getHeight())));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
