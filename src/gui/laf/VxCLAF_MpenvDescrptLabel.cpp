/*
 * Paints two fixed hint lines in a label split into an upper and a lower row. Both share one font,
 * sized from the upper row, along with the label's justification and text colour.
 */
#include "gui/laf/VxCLAF_MpenvDescrptLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_MpenvDescrptLabel::VxCLAF_MpenvDescrptLabel() = default;

void VxCLAF_MpenvDescrptLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int h = label.getHeight();
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // An odd pixel goes to the upper row: a height of 25 gives a lower row of 12 and an upper one
    // of 13.
    const int lower = lowerRowHeight (h);
    const auto face = VxStyleProperties::readText (label, "fontface", "Medium");
    const auto size = VxStyleProperties::readNumber (label, "fontsize", 0.6);
    const auto font = makeFont (face, (float) ((h - lower) * size));
    const auto colour = label.findColour (juce::Label::textColourId);

    auto area = label.getLocalBounds().toFloat();
    // removeFromTop also shrinks area, which afterwards is the lower row, so this must come before
    // the second line is drawn.
    const auto upper = area.removeFromTop ((float) (h - lower));
    fillFittedText (g, "(Right) click a blank = adds a break point", font, upper, label.getJustificationType(), 0.5f, colour);
    fillFittedText (g, "Right click a control point = break > curve > delete", font, area,
                    label.getJustificationType(), 0.5f, colour);
}

int VxCLAF_MpenvDescrptLabel::lowerRowHeight (int height)
{
    return juce::jmin (height, (int) (0.5f * (float) height));
}
