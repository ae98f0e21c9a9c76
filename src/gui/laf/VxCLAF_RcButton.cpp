/*
 * Paints a die icon, fitted into a doubly inset area, entirely in the background pass. The enabled
 * state chooses between a filled and an outlined icon, and the held state chooses its colour. The
 * source path stays unchanged; a fitted result is made for each paint.
 */
#include "gui/laf/VxCLAF_RcButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"

VxCLAF_RcButton::VxCLAF_RcButton() : icon (ControlIconPaths::die()) {}
VxCLAF_RcButton::~VxCLAF_RcButton() = default;

void VxCLAF_RcButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                            bool highlighted, bool)
{
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    const bool enabled = b.isEnabled();
    // The outer margin is 8 % of the height but at least 1 pixel, which applies below a height of
    // 12.5.
    const float d1 = juce::jmax (0.08f * H, 1.0f);
    const auto r1 = VxButtonDrawing::clamped (d1, d1, W - 2.0f * d1, H - 2.0f * d1);
    const float d2 = 0.05f * r1.getHeight();
    // Rounding puts the icon area on whole pixels. For 40 x 30, d1 is 2.4 and d2 is 1.26, so the
    // area starts at 4 and measures 33 x 23.
    const auto r2 = VxButtonDrawing::clamped ((float) juce::roundToInt (d1 + d2), (float) juce::roundToInt (d1 + d2),
                                              (float) juce::roundToInt (juce::jmax (0.0f, r1.getWidth() - 2.0f * d2)),
                                              (float) juce::roundToInt (juce::jmax (0.0f, r1.getHeight() - 2.0f * d2)));
    const bool held = b.getState() == juce::Button::buttonDown;
    const auto colour = VxButtonDrawing::textColour (b, held);

    const auto fitted = ControlIconPaths::fittedInto (icon, r2);
    // An empty path has nothing to paint, but the hover frame below is still drawn.
    if (! fitted.isEmpty())
    {
        g.setColour (colour);
        if (enabled)
            g.fillPath (fitted);
        else
            g.strokePath (fitted, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    if (highlighted && enabled)
    {
        g.setColour (b.findColour (juce::TextButton::textColourOffId).withAlpha ((juce::uint8) 128));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), 1.0f);
    }
}

// Empty so that the button's text does not appear over the die.
void VxCLAF_RcButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
