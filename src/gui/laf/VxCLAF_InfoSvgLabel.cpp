/*
 * Builds a vector symbol once in the constructor and scales it into the label at each paint; the
 * label's text is not drawn.
 */
#include "gui/laf/VxCLAF_InfoSvgLabel.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_InfoSvgLabel::VxCLAF_InfoSvgLabel()
{
    // A round information symbol: a ring with a dot and a stem cut out.
    icon.addEllipse (0.0f, 0.0f, 924.0f, 923.0f);
    icon.addEllipse (412.0f, 190.0f, 100.0f, 100.0f);
    icon.addRoundedRectangle (412.0f, 360.0f, 100.0f, 370.0f, 20.0f);
    // Even-odd filling turns the dot and stem into holes, since they lie inside the disc and are
    // crossed twice.
    icon.setUsingNonZeroWinding (false);
}

void VxCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int w = label.getWidth(), h = label.getHeight();
    const juce::Rectangle<float> area (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2));
    if (area.isEmpty() || icon.isEmpty())
        return;

    g.setColour (label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 0xe6));
    // The flag keeps the proportions, so the disc stays round in a wide label.
    g.fillPath (icon, icon.getTransformToScaleToFit (area, true));
}
