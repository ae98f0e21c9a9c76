/*
 * Fills a label and draws two texts across it in one font: its own text on the left and the
 * "labeltext" property on the right.
 */
#include "gui/laf/VxCLAF_WaveLoaderLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_WaveLoaderLabel::VxCLAF_WaveLoaderLabel() = default;

void VxCLAF_WaveLoaderLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto font = VxStyleProperties::readFont (label, "Medium", 0.6);
    const auto colour = label.findColour (juce::Label::textColourId);
    const auto area = label.getLocalBounds().toFloat();

    // Alpha 0x73, about 45 per cent, keeps this text fainter than the one on the right, which is
    // drawn second and so lies on top where they meet.
    fillFittedText (g, label.getText(), font, area, juce::Justification::centredLeft, 0.5f,
                    colour.withAlpha ((juce::uint8) 0x73));
    fillFittedText (g, VxStyleProperties::readText (label, "labeltext", {}), font, area,
                    juce::Justification::centredRight, 0.5f, colour);
}
