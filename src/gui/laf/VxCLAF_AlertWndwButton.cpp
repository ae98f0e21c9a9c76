/*
 * Paints a dialog button in two passes: the shared rounded background, then either an icon or the
 * caption. The "issvg" property picks between them, and "svgtype", "fontface" and "fontsize"
 * refine the choice. A disabled button keeps its background but gets neither icon nor text.
 */
#include "gui/laf/VxCLAF_AlertWndwButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_AlertWndwButton::VxCLAF_AlertWndwButton() = default;
VxCLAF_AlertWndwButton::~VxCLAF_AlertWndwButton() = default;

void VxCLAF_AlertWndwButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool highlighted, bool)
{
    VxButtonDrawing::drawRoundedBackground (g, button, highlighted, 1.0f);
}

void VxCLAF_AlertWndwButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    if (! button.isEnabled())
        return;

    const int w = button.getWidth();
    const int h = button.getHeight();
    const auto colour = VxButtonDrawing::textColour (button, button.getToggleState());

    if (VxStyleProperties::readFlag (button, "issvg") == 1)
    {
        // The value is compared exactly as spelled here. Any other type draws nothing, and the
        // caption is not used in its place.
        if (VxStyleProperties::readText (button, "svgtype", {}) == "metoronome")
            VxButtonDrawing::fillIcon (g, ControlIconPaths::metronome(),
                                       juce::Rectangle<int> (0, 0, w, h).reduced ((int) (0.06 * h)).toFloat(), colour);
        return;
    }

    const auto area = juce::Rectangle<int> (0, 0, w, h).reduced ((int) (0.1 * h));
    // "fontsize" is a share of the reduced height. At h = 24 the margin truncates to 2, the area
    // is 20 high and the default 0.7 gives 14 points, or 15.4 under the pointer; the area itself
    // does not grow.
    const float p = (float) VxStyleProperties::readNumber (button, "fontsize", 0.7) * (float) area.getHeight()
                    * (highlighted ? 1.1f : 1.0f);
    VxButtonDrawing::drawPointHeightText (g, button.getButtonText(),
                                          VxStyleProperties::readText (button, "fontface", "Medium"), p, area, colour);
}
