/*
 * Paints a label in layers, back to front: a fill of the whole background, an optional panel, then
 * the fitted text. The flag, panel colour and font are read from the label on each paint, so this
 * class holds no state of its own.
 */
#include "gui/laf/VxCLAF_Label.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_Label::VxCLAF_Label() = default;

void VxCLAF_Label::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (VxStyleProperties::readFlag (label, "bgpanel") >= 1)
    {
        // The four flags run top left, top right, bottom left, bottom right, so only the top left
        // and bottom right corners are rounded.
        juce::Path panel;
        panel.addRoundedRectangle (0.0f, 0.0f, (float) label.getWidth(), (float) label.getHeight(), 2.0f, 2.0f,
                                   true, false, false, true);
        g.setColour (VxStyleProperties::readColour (label, "bgpanelcolor", "0xff000000"));
        g.fillPath (panel);
    }

    // The text sits on the pixel grid, so small captions' thin strokes show their colour.
    fillFittedText (g, label.getText(), labelFont (label), label.getLocalBounds().toFloat(),
                    label.getJustificationType(), 0.5f, label.findColour (juce::Label::textColourId), true);
}

juce::Font VxCLAF_Label::labelFont (const juce::Label& label)
{
    return VxStyleProperties::readFont (label, "Medium", 0.6);
}
