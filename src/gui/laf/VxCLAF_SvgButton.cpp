/*
 * Draws a button as an icon chosen by a string property of the button, so one look object can
 * serve buttons with different icons. All painting happens in the background pass, and the text
 * pass is empty so that the caption is not drawn over the icon. styleMenuButton stores the
 * properties and colours that later paints read.
 */
#include "gui/laf/VxCLAF_SvgButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_SvgButton::VxCLAF_SvgButton() = default;
VxCLAF_SvgButton::~VxCLAF_SvgButton() = default;

void VxCLAF_SvgButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool highlighted, bool)
{
    const float w = (float) button.getWidth();
    const float h = (float) button.getHeight();
    const bool on = button.getToggleState();

    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const float m = 0.01f * h;
    const auto area = VxButtonDrawing::clamped (m, m, w - 2.0f * m, h - 2.0f * m);

    // Decoded per paint.
    const auto name = VxStyleProperties::readText (button, "svgname", {});
    // A name that matches no branch leaves the path empty; the button then shows its fill and,
    // under the pointer, the frame.
    juce::Path icon;
    if (name == "power")
        icon = ControlIconPaths::power();
    else if (name == "minimize")
        icon = on ? ControlIconPaths::downTriangle() : ControlIconPaths::rightTriangle();
    else if (name == "menu")
        icon = ControlIconPaths::menu();

    icon = ControlIconPaths::fittedInto (icon, area);
    if (! icon.isEmpty())
    {
        const float s = (float) VxStyleProperties::readNumber (button, "scale", 1.0);
        const auto c = area.getCentre();
        // Scales about the centre c instead of the origin: x becomes s * x + (1 - s) * c.x. With s
        // = 0.8 and c.x = 10, an edge at 0 moves to 2 and one at 20 to 18.
        icon.applyTransform (juce::AffineTransform (s, 0.0f, (1.0f - s) * c.x, 0.0f, s, (1.0f - s) * c.y));
        g.setColour (VxButtonDrawing::textColour (button, on));
        g.fillPath (icon);
    }

    if (highlighted)
    {
        g.setColour (juce::Colour (0xffaaaaaa));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
    }
}

void VxCLAF_SvgButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

void VxCLAF_SvgButton::styleMenuButton (juce::TextButton& button, juce::Colour fill)
{
    // The button does not own its look, so it must be detached or destroyed before this object is.
    button.setLookAndFeel (this);
    button.setTooltip ("Menu: ");
    setMenuColours (button, fill, fill.brighter (0.6f));
    button.getProperties().set ("svgname", "menu");
    VxStyleProperties::writeNumber (button, "scale", 0.8);
}

void VxCLAF_SvgButton::setMenuColours (juce::TextButton& button, juce::Colour fill, juce::Colour icon)
{
    button.setColour (juce::TextButton::buttonColourId, fill);
    // Both states get the same fill, so toggling such a button changes its icon colour only.
    button.setColour (juce::TextButton::buttonOnColourId, fill);
    button.setColour (juce::TextButton::textColourOffId, icon);
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
}
