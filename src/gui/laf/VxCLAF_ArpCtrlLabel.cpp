/*
 * Fills the label's background, then draws its text in the label's own colour and justification,
 * skipping the text when the label has no width or height.
 */
#include "gui/laf/VxCLAF_ArpCtrlLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_ArpCtrlLabel::VxCLAF_ArpCtrlLabel() = default;

void VxCLAF_ArpCtrlLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId, false));
    if (label.getWidth() > 0 && label.getHeight() > 0)
        drawFittedText (g, label.getText(), "Medium", label.getLocalBounds().toFloat(), 0.655f,
                        label.findColour (juce::Label::textColourId, false), label.getJustificationType());
}
