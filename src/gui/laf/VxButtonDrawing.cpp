/*
 * Stateless painting steps that button looks combine: a background, then an icon or a line of
 * text. Colours come from the button's TextButton colour ids and from style properties read on
 * each call, so a changed property shows at the next repaint. The background functions first fill
 * the whole clip with "bgcolor", then paint the body and lastly the outline and hover marks, an
 * order in which later layers cover earlier ones. Direction selectors pair the plate with
 * directionContentColour so that body and content agree on what counts as on.
 */
#include "gui/laf/VxButtonDrawing.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxStyleProperties.h"

juce::Colour VxButtonDrawing::bodyColour (const juce::Button& b, bool on)
{
    return b.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
}

juce::Colour VxButtonDrawing::textColour (const juce::Button& b, bool on)
{
    return b.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
}

void VxButtonDrawing::fillIcon (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area,
                                juce::Colour colour)
{
    const auto fitted = ControlIconPaths::fittedInto (icon, area);
    // An empty result means there is nothing to fill, so the context's colour is left unchanged as
    // well.
    if (fitted.isEmpty())
        return;
    g.setColour (colour);
    g.fillPath (fitted);
}

juce::Font VxButtonDrawing::pointHeightFont (const juce::String& face, float pointHeight)
{
    // The height of 1 is only a placeholder that withPointHeight replaces. The floor of 0.01 keeps
    // a zero or negative size from reaching the font.
    return VxCLAF_Base::makeFont (face, 1.0f).withPointHeight (juce::jmax (0.01f, pointHeight));
}

void VxButtonDrawing::drawPointHeightText (juce::Graphics& g, const juce::String& text, const juce::String& face,
                                           float pointHeight, juce::Rectangle<int> area, juce::Colour colour,
                                           bool onPixelGrid)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    // The pixel-grid branch hands font and colour to the base helper; the other sets them on the
    // context, where they remain after the call.
    if (onPixelGrid)
    {
        VxCLAF_Base::fillFittedText (g, text, pointHeightFont (face, pointHeight), area.toFloat(),
                                     juce::Justification::centred, 0.3f, colour, true);
        return;
    }
    g.setFont (pointHeightFont (face, pointHeight));
    g.setColour (colour);
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}

void VxButtonDrawing::drawPlainHeightText (juce::Graphics& g, const juce::String& text, const juce::String& face,
                                           float height, juce::Rectangle<int> area, juce::Colour colour)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    g.setFont (VxCLAF_Base::makeFont (face, juce::jmax (0.1f, height)));
    g.setColour (colour);
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
}

// A corner is rounded only if neither edge meeting there is connected. With just the left edge
// connected, both left corners are square and both right ones round, so neighbours join without
// notches.
juce::Path VxButtonDrawing::connectedBody (const juce::Button& b, juce::Rectangle<float> r, float corner)
{
    const bool left = b.isConnectedOnLeft(), right = b.isConnectedOnRight();
    const bool top = b.isConnectedOnTop(), bottom = b.isConnectedOnBottom();
    juce::Path body;
    body.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, ! (left || top),
                              ! (right || top), ! (left || bottom), ! (right || bottom));
    return body;
}

bool VxButtonDrawing::pointerOver (const juce::Button& b)
{
    return b.isOver();
}

juce::Rectangle<float> VxButtonDrawing::clamped (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

void VxButtonDrawing::drawSquareBackground (juce::Graphics& g, juce::Button& button, bool highlighted, float hoverStroke)
{
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));

    // The clamp matters for tiny buttons: a width of 1 would give -1 here and becomes 0.
    const auto b = clamped (1.0f, 1.0f, (float) button.getWidth() - 2.0f, (float) button.getHeight() - 2.0f);
    // The on colour follows the toggle state even while disabled, unlike the rounded background,
    // which falls back to the off colour.
    g.setColour (bodyColour (button, button.getToggleState()));
    g.fillRect (b);

    g.setColour (VxStyleProperties::readColour (button, "outlinecolor", "0x00000000"));
    g.drawRect (b, 1.0f);
    // Drawn after the normal outline and on the same rectangle, so the hover outline covers it.
    if (highlighted && button.isEnabled())
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
        g.drawRect (b, hoverStroke);
    }
}

void VxButtonDrawing::drawRoundedBackground (juce::Graphics& g, juce::Button& button, bool highlighted, float inset)
{
    const bool enabled = button.isEnabled();
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));

    const auto r = clamped (inset, inset, (float) button.getWidth() - 2.0f * inset, (float) button.getHeight() - 2.0f * inset);
    const float corner = (float) VxStyleProperties::readNumber (button, "corner", 0.0);
    g.setColour (bodyColour (button, button.getToggleState() && enabled));
    g.fillRoundedRectangle (r, corner);

    auto outline = VxStyleProperties::readColour (button, "outlinecolor", "0xff101010");
    // Only the alpha changes. An "outlinecolor" of 0x00ffffff is invisible at rest and turns solid
    // white under the pointer, while the default is already opaque and looks the same in both
    // states.
    if (highlighted && enabled)
        outline = outline.withAlpha ((juce::uint8) 255);
    g.setColour (outline);
    g.drawRoundedRectangle (r, corner, 1.0f);
}

void VxButtonDrawing::drawDirectionPlate (juce::Graphics& g, juce::Button& button, bool highlighted, bool down,
                                          float corner)
{
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));

    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // The clip has been filled by now, so a button too small for a plate still shows its
    // background.
    if (w - 1.0f <= 0.0f || h - 1.0f <= 0.0f)
        return;

    // The half-pixel inset centres the 1 px stroke on the outer pixel row, so it covers that row
    // fully instead of blurring over two.
    const auto plate = connectedBody (button, { 0.5f, 0.5f, w - 1.0f, h - 1.0f }, corner);
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    // Returning here means a disabled plate shows neither its toggle state nor a hover mark. Alpha
    // 76 of 255 is about 30 %.
    if (! button.isEnabled())
    {
        g.setColour (onColour.withAlpha ((juce::uint8) 76));
        g.strokePath (plate, juce::PathStrokeType (1.0f));
        return;
    }

    if (button.getToggleState() || down)
    {
        g.setColour (onColour);
        g.fillPath (plate);
    }
    else
    {
        g.setColour (button.findColour (juce::TextButton::buttonColourId));
        g.strokePath (plate, juce::PathStrokeType (1.0f));
    }

    if (highlighted)
    {
        // Scaling about the plate's centre keeps the inner outline even on opposite sides. On a
        // 101 px wide button the plate is 100 wide and the hover outline 93, leaving 3.5 px at
        // left and right.
        const auto b = plate.getBounds();
        g.setColour (onColour.brighter (0.1f));
        g.strokePath (plate, juce::PathStrokeType (1.5f),
                      juce::AffineTransform::scale (0.93f, 0.93f, b.getCentreX(), b.getCentreY()));
    }
}

juce::Colour VxButtonDrawing::directionContentColour (const juce::Button& button)
{
    const bool on = button.getToggleState() || button.isDown();
    auto colour = textColour (button, on);
    // A held button already counts as on, so here pointerOver can only mean hovering. The on
    // colour is never brightened.
    if (! on && pointerOver (button))
        colour = colour.brighter (0.3f);
    return colour;
}
