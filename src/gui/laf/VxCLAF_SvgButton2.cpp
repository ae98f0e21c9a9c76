/*
 * Draws an icon button with a rounded outline, from paths built once in the constructor and stored
 * by Icon value. For each paint, iconFor turns the button's property and toggle state into a path,
 * which is fitted, scaled and filled. The outline comes after the icon, and so does the cover of a
 * pressed button.
 */
#include "gui/laf/VxCLAF_SvgButton2.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_SvgButton2::VxCLAF_SvgButton2()
{
    // A new icon needs an enum entry before numIcons, which sizes the array, a path here and a
    // name in iconFor.
    icons[powerIcon] = ControlIconPaths::power();
    icons[rightTriangleIcon] = ControlIconPaths::rightTriangle();
    icons[downTriangleIcon] = ControlIconPaths::downTriangle();
    icons[menuIcon] = ControlIconPaths::menu();
    icons[pencilIcon] = ControlIconPaths::pencil();
    icons[reloadIcon] = ControlIconPaths::reload();
    icons[trashIcon] = ControlIconPaths::trash();
}

VxCLAF_SvgButton2::~VxCLAF_SvgButton2() = default;

// Returns a copy, so the caller can transform it without changing the stored path.
juce::Path VxCLAF_SvgButton2::iconFor (const juce::String& name, bool on) const
{
    if (name == "power")
        return icons[powerIcon];
    if (name == "minimize")
        return icons[on ? downTriangleIcon : rightTriangleIcon];
    if (name == "menu")
        return icons[menuIcon];
    if (name == "edit")
        return icons[pencilIcon];
    if (name == "reload")
        return icons[reloadIcon];
    if (name == "trash")
        return icons[trashIcon];
    return {};
}

void VxCLAF_SvgButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool down)
{
    // The frame sits 1 px inside the button: the 2 px hover stroke, centred on its edge, then
    // reaches just to the button's border.
    const float W = juce::jmax (0.0f, (float) button.getWidth() - 2.0f);
    const float H = juce::jmax (0.0f, (float) button.getHeight() - 2.0f);
    const float m = 0.01f * H;
    // A 22 px high button has H = 20 and m = 0.2, so the icon area starts at 1.2 and is 19.6 high.
    const auto area = VxButtonDrawing::clamped (1.0f + m, 1.0f + m, W - 2.0f * m, H - 2.0f * m);
    const bool on = button.getToggleState();

    auto icon = ControlIconPaths::fittedInto (iconFor (VxStyleProperties::readText (button, "svgname", {}), on), area);
    if (! icon.isEmpty())
    {
        const float s = (float) VxStyleProperties::readNumber (button, "scale", 1.0);
        const auto c = area.getCentre();
        // The offsets keep the centre fixed while scaling: with s = 0.5 and c.x = 12, x = 2 moves
        // to 7.
        icon.applyTransform (juce::AffineTransform (s, 0.0f, (1.0f - s) * c.x, 0.0f, s, (1.0f - s) * c.y));
        g.setColour (VxButtonDrawing::textColour (button, on));
        g.fillPath (icon);
    }

    auto outline = button.findColour (juce::TextButton::textColourOffId);
    if (! highlighted)
        outline = outline.darker (0.3f);
    const juce::Rectangle<float> frame (1.0f, 1.0f, W, H);
    g.setColour (outline);
    g.drawRoundedRectangle (frame, 1.0f, highlighted ? 2.0f : 1.0f);
    // The outline colour is still set, so the pressed cover matches the frame.
    if (down)
        g.fillRoundedRectangle (frame, 1.0f);
}

void VxCLAF_SvgButton2::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
