/*
 * Fills a label's background and draws its text on a single line, with a font height that scales
 * with the label and glyphs squeezed to half width at most.
 */
#include "gui/laf/VxCLAF_FxUnitLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_FxUnitLabel::VxCLAF_FxUnitLabel() = default;

void VxCLAF_FxUnitLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId, false));
    g.setColour (label.findColour (juce::Label::textColourId, false));
    g.setFont (makeFont ("Medium", (float) (VxStyleProperties::readNumber (label, "fontsize", 0.8) * label.getHeight())));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
