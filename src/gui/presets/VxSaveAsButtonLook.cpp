/*
 * Picks between two ways of drawing a button's text: an enabled button goes to the base dialog
 * look, while a disabled one is drawn here with its text colour faded.
 */
#include "gui/presets/VxSaveAsButtonLook.h"

#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxSaveAsButtonLook::VxSaveAsButtonLook() = default;
VxSaveAsButtonLook::~VxSaveAsButtonLook() = default;

void VxSaveAsButtonLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    if (button.isEnabled())
    {
        VxCLAF_AlertWndwButton::drawButtonText (g, button, highlighted, down);
        return;
    }

    const auto area = juce::Rectangle<int> (0, 0, button.getWidth(), button.getHeight()).reduced ((int) (0.1 * button.getHeight()));
    // The text size follows the inset height: a 40 px high button loses 4 px on each side, and 32
    // px times the default 0.7 gives 22.4 points.
    const float p = (float) VxStyleProperties::readNumber (button, "fontsize", 0.7) * (float) area.getHeight();
    const auto colour = VxButtonDrawing::textColour (button, false);
    VxButtonDrawing::drawPointHeightText (g, button.getButtonText(),
                                          VxStyleProperties::readText (button, "fontface", "Medium"), p, area,
                                          colour.withMultipliedAlpha (disabledTextAlpha));
}
