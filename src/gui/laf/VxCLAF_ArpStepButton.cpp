/*
 * Draws a step button wholly in the background pass: the flag-shaped face first, then an icon on
 * top. The button's text is a key and not a caption: "Slide" and "Lock" choose an icon, while
 * "OnOff" and unknown texts leave the bare face. The flag is built once in the constructor and
 * scaled to the button at each paint. Face and icon each take their on or off colour from the
 * toggle state.
 */
#include "gui/laf/VxCLAF_ArpStepButton.h"

#include "gui/laf/VxMidiFxIcons.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_ArpStepButton::VxCLAF_ArpStepButton()
{
    stepShape.startNewSubPath (0.0f, 0.0f);
    stepShape.lineTo (100.0f, 0.0f);
    stepShape.lineTo (100.0f, 30.0f);
    // The slanted cut at the lower right corner.
    stepShape.lineTo (85.0f, 50.0f);
    stepShape.lineTo (0.0f, 50.0f);
    stepShape.closeSubPath();
}

void VxCLAF_ArpStepButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                                 bool)
{
    const float w = (float) button.getWidth();
    const float h = (float) button.getHeight();
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));

    const juce::Rectangle<float> inner (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
    const bool on = button.getToggleState();
    const bool enabled = button.isEnabled();
    const auto face = button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId, false);

    if (! inner.isEmpty())
    {
        // A copy is transformed, since scaling the member itself would add up from one paint to
        // the next.
        auto shape = stepShape;
        // Width and height scale separately, so the flag fills the button at any proportion. A 62
        // x 32 button has a 60 x 30 inner area and a scale of 0.6 both ways, putting the cut from
        // (61, 19) to (52, 31).
        shape.applyTransform (juce::AffineTransform::scale (inner.getWidth() / 100.0f, inner.getHeight() / 50.0f)
                                  .translated (inner.getX(), inner.getY()));
        g.setColour (face);
        // A step that is on but disabled is only outlined, still in the on colour.
        if (on && enabled)
            g.fillPath (shape);
        else
            g.strokePath (shape, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    const auto text = button.getButtonText();
    if (text == "OnOff" || ! enabled)
        return;

    juce::Path icon;
    if (text == "Slide")
    {
        icon = VxMidiFxIcons::slideArrow();
        // Turned 135° clockwise before fitting, so the fit sees the bounds of the rotated arrow.
        icon.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi * 0.75f));
    }
    else if (text == "Lock")
        icon = on ? VxMidiFxIcons::closedPadlock() : VxMidiFxIcons::openPadlock();
    else
        return;

    // Truncated to whole pixels: an inner height of 30 gives j = 3, and the icon box starts at y =
    // 4 and is 24 high.
    const int j = (int) (0.13f * inner.getHeight());
    const juce::Rectangle<float> box (1.0f, (float) j + 1.0f, inner.getWidth(),
                                      juce::jmax (0.0f, inner.getHeight() - 2.0f * (float) j));
    VxMidiFxIcons::fillInto (g, icon, box,
                             button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId,
                                                false));
}

// Left empty so that the key text is not painted over the face.
void VxCLAF_ArpStepButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
