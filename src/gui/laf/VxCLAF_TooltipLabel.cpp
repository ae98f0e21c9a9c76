/*
 * Draws a label's text alone, without filling the background, in the label's text colour at alpha
 * 0xb2, about 70 per cent.
 */
#include "gui/laf/VxCLAF_TooltipLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_TooltipLabel::VxCLAF_TooltipLabel() = default;

void VxCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int w = label.getWidth(), h = label.getHeight();
    // The 10.0 only builds the font, since withPointHeight then sets the size: h = 20 gives 15
    // points.
    const auto font = makeFont ("Medium", 10.0f).withPointHeight ((float) juce::roundToInt (0.75f * (float) h));
    const juce::Rectangle<float> area (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2));
    fillFittedText (g, label.getText(), font, area, label.getJustificationType(), 0.1f,
                    label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 0xb2));
}

juce::Font VxCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
