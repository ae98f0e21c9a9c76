/*
 * Draws a waveform button in two passes. The background pass fills the body when toggled, outlines
 * it when highlighted and leaves the icon's line thickness in strokeWidth; the text pass turns the
 * button's text into an icon index and strokes that icon with it. One look can serve several
 * buttons of different heights because JUCE's text button runs the two passes back to back,
 * background first.
 */
#include "gui/laf/VxCLAF_WaveformButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"

VxCLAF_WaveformButton::VxCLAF_WaveformButton()
    : waveNames ({ "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" })
{
}

VxCLAF_WaveformButton::~VxCLAF_WaveformButton() = default;

int VxCLAF_WaveformButton::iconIndexFor (const juce::String& text) const
{
    // indexOf() is case-sensitive and gives -1 for no match, which the lower limit turns into 0:
    // "Tri" gives 1, but "tri" gives 0.
    return juce::jmax (0, waveNames.indexOf (text));
}

void VxCLAF_WaveformButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool highlighted, bool)
{
    if (! button.isEnabled())
        return;

    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // Set before the size check so that the text pass does not pick up another button's value. A
    // height of 26 gives 1.5 px; small buttons stay at 1 px.
    strokeWidth = juce::jmax ((h - 1.0f) * 0.06f, 1.0f);
    if (w - 1.0f <= 0.0f || h - 1.0f <= 0.0f)
        return;

    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    // The half-pixel inset lets the 1 px outline, which is centred on the path, cover whole
    // pixels.
    const auto body = VxButtonDrawing::connectedBody (button, { 0.5f, 0.5f, w - 1.0f, h - 1.0f }, 1.5f);
    if (button.getToggleState())
    {
        g.setColour (onColour);
        g.fillPath (body);
    }
    if (highlighted)
    {
        g.setColour (onColour);
        g.strokePath (body, juce::PathStrokeType (1.0f));
    }
}

void VxCLAF_WaveformButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! button.isEnabled())
        return;

    const int w = button.getWidth(), h = button.getHeight();
    // The margin is taken from the height on all four sides: a height of 26 gives 5 px, leaving an
    // icon area 16 px high. A button narrower than both margins gets width 0, not a negative one.
    const int u = (int) (0.2f * (float) h);
    const juce::Rectangle<float> area ((float) u, (float) u, (float) juce::jmax (w - 2 * u, 0),
                                       (float) juce::jmax (h - 2 * u, 0));

    auto colour = VxButtonDrawing::textColour (button, button.getToggleState());
    if (! button.getToggleState() && VxButtonDrawing::pointerOver (button))
        colour = colour.brighter (0.7f);

    const auto icon = ControlIconPaths::fittedInto (icons->get (iconIndexFor (button.getButtonText())), area);
    if (icon.isEmpty())
        return;
    g.setColour (colour);
    g.strokePath (icon, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
