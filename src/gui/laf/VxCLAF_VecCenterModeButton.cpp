/*
 * Draws a toggle button in the two passes JUCE makes: the background pass paints the fill, body
 * and hover outline, and the text pass puts the caption on top. Both read the toggle state from
 * the button, so body and text change together.
 */
#include "gui/laf/VxCLAF_VecCenterModeButton.h"

#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_VecCenterModeButton::VxCLAF_VecCenterModeButton() = default;
VxCLAF_VecCenterModeButton::~VxCLAF_VecCenterModeButton() = default;

void VxCLAF_VecCenterModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool highlighted, bool)
{
    const bool enabled = button.isEnabled();
    // Filled before the size check, so even a button too small for a body gets its background.
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));

    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    if (w - 1.0f <= 0.0f || h - 1.0f <= 0.0f)
        return;
    // The half-pixel inset keeps the one-pixel hover stroke, which is centred on this path, inside
    // the button.
    const auto body = VxButtonDrawing::connectedBody (button, { 0.5f, 0.5f, w - 1.0f, h - 1.0f }, 2.0f);
    g.setColour (VxButtonDrawing::bodyColour (button, button.getToggleState() && enabled));
    g.fillPath (body);

    if (highlighted && enabled)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
        g.strokePath (body, juce::PathStrokeType (1.0f));
    }
}

void VxCLAF_VecCenterModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    // A disabled button keeps its unlit body but loses its text.
    if (! button.isEnabled())
        return;

    const int h = button.getHeight();
    const auto area = juce::Rectangle<int> (0, 0, button.getWidth(), h).reduced ((int) (0.1f * (float) h));
    // At h = 30 the area is reduced by 3 a side to 24 high, so 0.7 gives 16.8, or 18.48 under the
    // pointer.
    const float p = (float) VxStyleProperties::readNumber (button, "fontsize", 0.7) * (float) area.getHeight()
                    * (highlighted ? 1.1f : 1.0f);
    VxButtonDrawing::drawPointHeightText (g, button.getButtonText(), VxStyleProperties::readText (button, "fontface", "Medium"),
                                          p, area, VxButtonDrawing::textColour (button, button.getToggleState()));
}
