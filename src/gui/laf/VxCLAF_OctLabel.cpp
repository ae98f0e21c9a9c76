/*
 * Paints a label's value with an " oct" suffix, leaving the formatting to
 * VxCLAF_TpLabel::readoutText.
 */
#include "gui/laf/VxCLAF_OctLabel.h"

#include "gui/laf/VxCLAF_TpLabel.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_OctLabel::VxCLAF_OctLabel() = default;

void VxCLAF_OctLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId, false));
    g.setColour (label.findColour (juce::Label::textColourId, false));
    g.setFont (makeFont ("SemiBold", 0.62f * (float) label.getHeight()));
    // Kept to one line, which may be squeezed to half its width before it is shortened.
    g.drawFittedText (VxCLAF_TpLabel::readoutText (label.getTextValue().toString(), " oct"), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
