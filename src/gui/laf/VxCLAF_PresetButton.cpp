/*
 * Paints buttons that can be joined into groups, with the caption deciding between an icon, plain
 * text and nothing. The constructor fills an array of paths indexed by the Icon enum, and the text
 * pass looks the caption up in it. The background pass shapes the body from the button's connected
 * edges and uses that one path for fill, hover fill and hover outline.
 */
#include "gui/laf/VxCLAF_PresetButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_PresetButton::VxCLAF_PresetButton()
{
    icons[leftChevronIcon] = ControlIconPaths::leftChevron();
    icons[rightChevronIcon] = ControlIconPaths::rightChevron();
    icons[undoIcon] = ControlIconPaths::undo();
    icons[redoIcon] = ControlIconPaths::redo();
    icons[menuIcon] = ControlIconPaths::menu();
}

VxCLAF_PresetButton::~VxCLAF_PresetButton() = default;

void VxCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool)
{
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();

    // A button joined on both sides gets half the side margin, which narrows the gaps in a row: at
    // width 40 the body is 39.5 wide instead of 39.
    const float d = left && right ? 0.25f : 0.5f;
    const float bw = (float) button.getWidth() - 2.0f * d;
    const float bh = (float) button.getHeight() - 1.0f;
    if (bw <= 0.0f || bh <= 0.0f)
        return;

    juce::Path body;
    // A corner is rounded only if neither of its two edges is connected; a button joined on the
    // left keeps just its right corners round.
    body.addRoundedRectangle (d, 0.5f, bw, bh, 4.0f, 4.0f, ! (left || top), ! (right || top), ! (left || bottom),
                              ! (right || bottom));

    const bool on = button.getToggleState();
    const bool enabled = button.isEnabled();
    auto fill = on ? button.findColour (juce::TextButton::buttonOnColourId)
                   : button.findColour (juce::TextButton::buttonColourId);
    if (on && ! enabled)
        fill = fill.darker (0.38f);
    g.setColour (fill);
    g.fillPath (body);

    // Fills the same body again over the normal fill, then outlines it. A disabled button gets no
    // hover reaction.
    if (highlighted && enabled)
    {
        g.setColour (on ? button.findColour (juce::TextButton::buttonOnColourId).darker (0.2f)
                        : button.findColour (juce::TextButton::buttonColourId).darker (0.55f));
        g.fillPath (body);
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
        g.strokePath (body, juce::PathStrokeType (1.4f));
    }
}

void VxCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int w = button.getWidth();
    const int h = button.getHeight();
    const bool on = button.getToggleState();

    // Matters for the plain text fallback below; the icons are paths and ignore the font.
    g.setFont (VxButtonDrawing::pointHeightFont ("Medium", 0.75f * (float) h));
    auto colour = button.findColour (button.getState() == juce::Button::buttonDown || on
                                         ? juce::TextButton::textColourOnId
                                         : juce::TextButton::textColourOffId)
                      .withAlpha ((juce::uint8) (button.isEnabled() ? 255 : 76));
    // The toggled state takes its colour from the "svgoncolor" property, for plain text as well as
    // for icons.
    if (on)
        colour = VxStyleProperties::readColour (button, "svgoncolor", "0xff616263");

    const auto text = button.getButtonText();
    if (text == "Bottom")
        return;

    // The value -1 marks a caption without an icon and must be handled before the array is
    // indexed.
    int icon = -1;
    if (text == "<")
        icon = leftChevronIcon;
    else if (text == ">")
        icon = rightChevronIcon;
    else if (text == "Undo")
        icon = undoIcon;
    else if (text == "Redo")
        icon = redoIcon;
    else if (text == "Menu")
        icon = menuIcon;

    if (icon < 0)
    {
        g.setColour (colour);
        // One line, squeezed horizontally down to 30 % if needed to fit.
        g.drawFittedText (text, 0, 0, w, h, juce::Justification::centred, 1, 0.3f);
        return;
    }

    // Undo and redo get a smaller vertical margin and so appear larger: at height 20 their area is
    // 14 high, the others' 10.
    const float k = (icon == undoIcon || icon == redoIcon) ? 0.15f : 0.25f;
    const int v = (int) (k * (float) h);
    VxButtonDrawing::fillIcon (g, icons[(size_t) icon],
                               VxButtonDrawing::clamped (0.0f, (float) v, (float) w, (float) (h - 2 * v)), colour);
}
