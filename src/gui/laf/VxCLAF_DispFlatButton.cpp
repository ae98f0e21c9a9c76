/*
 * Paints a flat button in two passes: body and frames first, then a text or an icon. Colours, font
 * and content kind are read from the button's properties at each paint, so a changed property
 * shows at the next repaint.
 */
#include "gui/laf/VxCLAF_DispFlatButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_DispFlatButton::VxCLAF_DispFlatButton() = default;
VxCLAF_DispFlatButton::~VxCLAF_DispFlatButton() = default;

void VxCLAF_DispFlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool highlighted, bool)
{
    // The 1 px margin is taken off both sides, and the limit keeps a tiny button from giving a
    // negative size.
    const auto b = juce::Rectangle<int> (1, 1, juce::jmax (0, button.getWidth() - 2),
                                         juce::jmax (0, button.getHeight() - 2));
    g.setColour (VxButtonDrawing::bodyColour (button, button.getToggleState()));
    g.fillRect (b);

    // The default is fully transparent, so a button without this property shows no outline.
    g.setColour (VxStyleProperties::readColour (button, "outlinecolor", "0x00000000"));
    g.drawRect (b.toFloat(), 1.0f);
    if (highlighted && button.isEnabled())
    {
        g.setColour (VxStyleProperties::readColour (button, "focuscolor", "0xffcccccc"));
        g.drawRect (b.toFloat(), 1.5f);
    }
}

void VxCLAF_DispFlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int w = button.getWidth();
    const int h = button.getHeight();
    // A disabled button takes the off text colour even while it is toggled on.
    const auto colour = VxButtonDrawing::textColour (button, button.getToggleState() && button.isEnabled());

    if (VxStyleProperties::readFlag (button, "issvg") == 1)
    {
        // The type must match letter for letter; with another one the button stays without icon
        // and text.
        if (VxStyleProperties::readText (button, "svgtype", {}) == "metoronome")
            VxButtonDrawing::fillIcon (g, ControlIconPaths::metronome(),
                                       juce::Rectangle<int> (0, 0, w, h).reduced ((int) (0.06 * h)).toFloat(), colour);
        return;
    }

    // At h = 24 the inset is cut from 2.4 to 2, which leaves 20 px and a default point height of
    // 14.
    const auto area = juce::Rectangle<int> (0, 0, w, h).reduced ((int) (0.1 * h));
    const float p = (float) VxStyleProperties::readNumber (button, "fontsize", 0.7) * (float) area.getHeight();
    // The small choice texts sit on the pixel grid, so their thin strokes show their colour.
    VxButtonDrawing::drawPointHeightText (g, button.getButtonText(),
                                          VxStyleProperties::readText (button, "fontface", "Medium"), p, area, colour, true);
}
