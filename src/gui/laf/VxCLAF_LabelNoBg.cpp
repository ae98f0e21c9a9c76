/*
 * Paints an optional panel and then the fitted text, filling nothing else, so whatever lies behind
 * the label shows through where neither covers it. Settings are read from the label on each paint.
 */
#include "gui/laf/VxCLAF_LabelNoBg.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_LabelNoBg::VxCLAF_LabelNoBg() = default;

void VxCLAF_LabelNoBg::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (VxStyleProperties::readFlag (label, "bgpanel") >= 1)
    {
        juce::Path panel;
        // Rounds the top left and bottom right corners only.
        panel.addRoundedRectangle (0.0f, 0.0f, (float) label.getWidth(), (float) label.getHeight(), 2.0f, 2.0f,
                                   true, false, false, true);
        g.setColour (VxStyleProperties::readColour (label, "bgpanelcolor", "0xff000000"));
        g.fillPath (panel);
    }

    fillFittedText (g, label.getText(), VxStyleProperties::readFont (label, "Medium", 0.6),
                    label.getLocalBounds().toFloat(), label.getJustificationType(), 0.5f,
                    label.findColour (juce::Label::textColourId));
}
