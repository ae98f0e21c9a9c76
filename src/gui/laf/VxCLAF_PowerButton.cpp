/*
 * Paints a power icon in two passes: the background lays down the fills and the hover frame, and
 * the text pass puts the icon on top in a colour that follows the toggle state.
 */
#include "gui/laf/VxCLAF_PowerButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_PowerButton::VxCLAF_PowerButton() : icon (ControlIconPaths::power()) {}
VxCLAF_PowerButton::~VxCLAF_PowerButton() = default;

void VxCLAF_PowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));
    // The default has zero alpha, so the layer is skipped unless the property supplies a visible
    // colour.
    const auto layer = VxStyleProperties::readColour (b, "bglayercolor", "0x00202020");
    if (layer.getAlpha() > 0)
        g.fillAll (layer);
    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::textColourOnId));
        g.drawRect (b.getLocalBounds().toFloat(), 1.0f);
    }
}

void VxCLAF_PowerButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const float W = (float) b.getWidth(), H = (float) b.getHeight();
    // The margin is 7 % of the height on all sides, horizontally too: 30 x 20 gives 1.4 and an
    // icon area of 27.2 x 17.2.
    VxButtonDrawing::fillIcon (g, icon, VxButtonDrawing::clamped (0.07f * H, 0.07f * H, W - 0.14f * H, 0.86f * H),
                               VxButtonDrawing::textColour (b, b.getToggleState()));
}
