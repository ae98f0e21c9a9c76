/*
 * Paints a rounded button in two passes, the body through VxButtonDrawing and then either an icon
 * or fitted text. The toggle state picks the content colour, while the button's properties choose
 * its kind and size.
 */
#include "gui/laf/VxCLAF_FlatButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_FlatButton::VxCLAF_FlatButton() = default;
VxCLAF_FlatButton::~VxCLAF_FlatButton() = default;

void VxCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool)
{
    VxButtonDrawing::drawRoundedBackground (g, button, highlighted, 0.5f);
}

void VxCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A disabled button shows its background alone.
    if (! button.isEnabled())
        return;

    const int w = button.getWidth();
    const int h = button.getHeight();
    const auto colour = VxButtonDrawing::textColour (button, button.getToggleState());

    if (VxStyleProperties::readFlag (button, "issvg") == 1)
    {
        auto area = juce::Rectangle<int> (0, 0, w, h).reduced ((int) (0.06 * h)).toFloat();
        const auto type = VxStyleProperties::readText (button, "svgtype", {});
        // Stays empty for a type that matches neither name.
        juce::Path icon;
        if (type == "metoronome")
        {
            icon = ControlIconPaths::metronome();
        }
        else if (type == "onoff")
        {
            icon = ControlIconPaths::power();
            // The power icon gets a further tenth off each side: a 40 px square is first reduced
            // to 36, then to 28.8.
            area = area.reduced (area.getWidth() * 0.1f, area.getHeight() * 0.1f);
        }
        VxButtonDrawing::fillIcon (g, icon, area, colour);
        return;
    }

    // The inset follows the height and is cut to whole pixels: 2 px at h = 25.
    const auto area = juce::Rectangle<int> (0, 0, w, h).reduced ((int) (0.1 * h)).toFloat();
    drawFittedText (g, button.getButtonText(), VxStyleProperties::readText (button, "fontface", "Medium"), area,
                    (float) VxStyleProperties::readNumber (button, "fontsize", 0.8), colour,
                    juce::Justification::centred);
}
