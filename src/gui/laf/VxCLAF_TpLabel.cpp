/*
 * Fills a label and draws its value as a signed whole number, with drawLabel handling the painting
 * and readoutText the wording.
 */
#include "gui/laf/VxCLAF_TpLabel.h"

#include "gui/laf/VxStyleProperties.h"

#include <cmath>

VxCLAF_TpLabel::VxCLAF_TpLabel() = default;

void VxCLAF_TpLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId, false));
    g.setColour (label.findColour (juce::Label::textColourId, false));
    g.setFont (makeFont ("SemiBold", 0.62f * (float) label.getHeight()));
    g.drawFittedText (readoutText (label.getTextValue().toString(), " st"), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}

juce::String VxCLAF_TpLabel::readoutText (const juce::String& value, const juce::String& suffix)
{
    // Floor rounds downwards, not towards zero: 2.7 gives "+2" and -2.5 gives "-3". Text that is
    // not a number parses as 0.
    const double v = value.getDoubleValue();
    return (v > 0.0 ? "+" : "") + juce::String ((juce::int64) std::floor (v)) + suffix;
}
