/*
 * Draws a label as a small display: background, component name and text, then a translucent pane
 * over both. The order matters, because the pane is meant to tint the texts as well as the
 * background.
 */
#include "gui/laf/VxCLAF_ValDispLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_ValDispLabel::VxCLAF_ValDispLabel() = default;

void VxCLAF_ValDispLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int w = label.getWidth(), h = label.getHeight();
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const int m = margin (w);
    const juce::Rectangle<float> area ((float) m, 1.0f, (float) juce::jmax (0, w - 2 * m), (float) juce::jmax (0, h - 2));
    const auto size = (float) VxStyleProperties::readNumber (label, "fontsize", 0.7);
    const auto colour = label.findColour (juce::Label::textColourId);

    // Both texts are given the whole area and are kept apart by their justification alone.
    if (! area.isEmpty())
    {
        drawFittedText (g, label.getName(), "Medium", area, size, colour, juce::Justification::centredLeft);
        drawFittedText (g, label.getText(), "Medium", area, size, colour, juce::Justification::centredRight);
    }

    // The pane ignores the text margin and stays one pixel inside the label on every side.
    const juce::Rectangle<float> glass (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2));
    g.setColour (juce::Colour (0x23ffffff));
    g.fillRect (glass);
    g.setColour (juce::Colour (0x28ffffff));
    g.drawRect (glass, 0.5f);
}

juce::Font VxCLAF_ValDispLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}

// A width of 200 gives 7.6, cut to 7; a width of 50 gives 1, raised to 3.
int VxCLAF_ValDispLabel::margin (int width)
{
    return juce::jmax (3, (int) (0.038f * (float) width));
}
