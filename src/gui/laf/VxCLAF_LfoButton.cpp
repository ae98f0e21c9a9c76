/*
 * Draws a switch in two passes that share no stored state. The background pass paints the body,
 * its outline and the hover outline; the text pass fills an icon instead of writing the caption.
 * The button text therefore works as a key into iconFor, and changing a caption changes the
 * picture.
 */
#include "gui/laf/VxCLAF_LfoButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/ModeIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"

namespace
{
const juce::String placeholderText ("----");
}

VxCLAF_LfoButton::VxCLAF_LfoButton() = default;
VxCLAF_LfoButton::~VxCLAF_LfoButton() = default;

// Matches the whole text, case included. Only "SC" looks at the toggle state, and the placeholder
// falls through to the empty path like an unknown text.
juce::Path VxCLAF_LfoButton::iconFor (const juce::String& text, bool on)
{
    if (text == "Sync")
        return ControlIconPaths::metronome();
    if (text == "Phi")
        return ModeIconPaths::phase();
    if (text == "Exp")
        return ModeIconPaths::squared();
    if (text == "Sat")
        return ModeIconPaths::fuelPump();
    if (text == "SC")
        return on ? ModeIconPaths::plugJoined() : ModeIconPaths::plugApart();
    return {};
}

void VxCLAF_LfoButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool highlighted, bool)
{
    // Gates only the hover outline: a placeholder or disabled button that is toggled on still gets
    // its filled body.
    const bool live = button.isEnabled() && button.getButtonText() != placeholderText;
    const float w = (float) button.getWidth(), h = (float) button.getHeight();

    juce::Path body;
    body.addRoundedRectangle (VxButtonDrawing::clamped (1.0f, 1.0f, w - 2.0f, h - 2.0f), 1.8f);
    const auto k = button.findColour (juce::TextButton::buttonOnColourId);

    if (button.getToggleState())
    {
        g.setColour (k);
        g.fillPath (body);
    }
    g.setColour (k.withAlpha ((juce::uint8) 115));
    g.strokePath (body, juce::PathStrokeType (1.0f));
    if (highlighted && live)
    {
        g.setColour (k);
        g.strokePath (body, juce::PathStrokeType (2.0f));
    }
}

void VxCLAF_LfoButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A disabled button keeps its body but loses its icon.
    if (! button.isEnabled())
        return;

    const auto text = button.getButtonText();
    const bool on = button.getToggleState();
    const auto colour = VxButtonDrawing::textColour (button, on && text != placeholderText);

    const int w = juce::jmax (button.getWidth(), 0), h = button.getHeight();
    // Trims a fifth of the height, cut to whole pixels, from top and bottom: at height 24, v is 4
    // and the icon area is 16 high.
    const int v = (int) (0.2f * (float) h);
    auto area = juce::Rectangle<float> (0.0f, (float) v, (float) w, (float) juce::jmax (h - 2 * v, 0));
    if (text == "SC")
    {
        // The plug gets a further inset of 6% of the width on all four sides, 3 pixels at width
        // 50.
        const float e = 0.06f * (float) w;
        area = VxButtonDrawing::clamped (e, (float) v + e, area.getWidth() - 2.0f * e, area.getHeight() - 2.0f * e);
    }
    VxButtonDrawing::fillIcon (g, iconFor (text, on), area, colour);
}
