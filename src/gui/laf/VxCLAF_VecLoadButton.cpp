/*
 * Draws a push button in two passes: fill, body and outline first, then a fixed word that takes
 * the place of the button's own caption. Both passes follow the pressed state rather than the
 * toggle state.
 */
#include "gui/laf/VxCLAF_VecLoadButton.h"

#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_VecLoadButton::VxCLAF_VecLoadButton() = default;
VxCLAF_VecLoadButton::~VxCLAF_VecLoadButton() = default;

void VxCLAF_VecLoadButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool down)
{
    const bool enabled = button.isEnabled();
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff000000"));

    // The half-pixel inset leaves room for the outline, and the same rectangle serves body and
    // outline so that they stay aligned.
    const auto r = VxButtonDrawing::clamped (0.5f, 0.5f, (float) button.getWidth() - 1.0f, (float) button.getHeight() - 1.0f);
    g.setColour (VxButtonDrawing::bodyColour (button, down && enabled));
    g.fillRect (r);

    // Exactly one outline is drawn: 1.5 thick for an enabled button under the pointer, otherwise
    // 1.0 thick, which includes a disabled button that is hovered.
    if (highlighted && enabled)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
        g.drawRect (r, 1.5f);
    }
    else
    {
        g.setColour (VxStyleProperties::readColour (button, "outlinecolor", "0xff000000"));
        g.drawRect (r, 1.0f);
    }
}

void VxCLAF_VecLoadButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    const int w = button.getWidth(), h = button.getHeight();
    // The size follows the full button height, not the inset body: 0.9 at h = 20 gives 18.
    const float p = (float) VxStyleProperties::readNumber (button, "fontsizefactor", 0.9) * (float) h;
    VxButtonDrawing::drawPlainHeightText (g, "Load", "Medium", p, { 0, 0, w, h },
                                          VxButtonDrawing::textColour (button, down));
}
