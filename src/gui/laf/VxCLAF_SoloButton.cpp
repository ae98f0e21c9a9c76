/*
 * Draws a toggle as a rounded plate with a letter that becomes a path once, in the constructor,
 * and is placed in the button at paint time. The on state fills the plate, the off state only
 * outlines it, and hovering brightens either.
 */
#include "gui/laf/VxCLAF_SoloButton.h"

#include "gui/laf/VxButtonDrawing.h"

VxCLAF_SoloButton::VxCLAF_SoloButton()
{
    createFittedTextPath (icon, "S", "Medium", { 0.0f, 0.0f, 100.0f, 100.0f }, 0.99f, juce::Justification::centred);
}

VxCLAF_SoloButton::~VxCLAF_SoloButton() = default;

void VxCLAF_SoloButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool)
{
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));
    // A 1 px stroke reaches 0.5 px to each side of its edge, so the half-pixel inset keeps the
    // outline inside the button.
    const auto q = VxButtonDrawing::clamped (0.5f, 0.5f, W - 1.0f, H - 1.0f);
    const float bright = highlighted ? 0.5f : 0.0f;
    if (b.getToggleState())
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId).brighter (bright));
        g.fillRoundedRectangle (q, 2.0f);
    }
    else
    {
        g.setColour (b.findColour (juce::TextButton::textColourOffId).brighter (bright));
        g.drawRoundedRectangle (q, 2.0f, 1.0f);
    }
}

void VxCLAF_SoloButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    // On a 40 x 20 button the letter's box starts at 4, 4 and measures 32 x 12.
    VxButtonDrawing::fillIcon (g, icon, VxButtonDrawing::clamped (0.2f * H, 0.2f * H, W - 0.4f * H, 0.6f * H),
                               VxButtonDrawing::textColour (b, b.getToggleState()));
}
