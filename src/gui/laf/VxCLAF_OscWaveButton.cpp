/*
 * Paints a waveform selector button. The constructor builds the four wave paths once; the
 * background step then fills and frames the button by state, and the text step strokes the wave
 * that matches the button's text, or writes the text itself. A disabled button never appears lit,
 * even when toggled on.
 */
#include "gui/laf/VxCLAF_OscWaveButton.h"

#include "gui/laf/SegmentWavePaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_OscWaveButton::VxCLAF_OscWaveButton()
{
    // The Wave values index this array, so the enum and the array size of 4 must change together.
    waves[saw] = SegmentWavePaths::saw();
    waves[pulse] = SegmentWavePaths::pulse();
    waves[triangle] = SegmentWavePaths::triangle();
    waves[sine] = SegmentWavePaths::sine();
}

VxCLAF_OscWaveButton::~VxCLAF_OscWaveButton() = default;

// The comparison is exact and case-sensitive; text that matches none of the three, including an
// empty string, gives saw.
VxCLAF_OscWaveButton::Wave VxCLAF_OscWaveButton::waveForText (const juce::String& text)
{
    if (text == "Pulse")
        return pulse;
    if (text == "Tri")
        return triangle;
    if (text == "Sin")
        return sine;
    return saw;
}

void VxCLAF_OscWaveButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool)
{
    const int w = button.getWidth(), h = button.getHeight();
    const bool enabled = button.isEnabled();
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));

    const juce::Rectangle<int> r (1, 1, juce::jmax (w - 2, 0), juce::jmax (h - 2, 0));
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    if (button.getToggleState() && enabled)
    {
        const double a = VxStyleProperties::readNumber (button, "oncoloralpha", 0.25);
        // The default 0.25 gives 63.75, rounded to 64. Limiting the ends matters because of the
        // uint8 cast below: 2.0 would otherwise become 510 and wrap to 254.
        const int alpha = a <= 0.0 ? 0 : (a >= 1.0 ? 255 : juce::roundToInt (a * 255.0));
        g.setColour (onColour.withAlpha ((juce::uint8) alpha));
        g.fillRect (r);
    }
    if (highlighted && enabled)
    {
        g.setColour (onColour.withAlpha ((juce::uint8) 217));
        g.drawRect (r, 1);
    }
}

void VxCLAF_OscWaveButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int w = button.getWidth(), h = button.getHeight();
    // A quarter of the height is the inset on both axes: a 40 x 30 button gives 7 and an area of
    // 26 x 16.
    const int o = (int) (0.25 * h);
    const juce::Rectangle<int> area (o, o, juce::jmax (w - 2 * o, 0), juce::jmax (h - 2 * o, 0));
    // Uses the same condition as the lit fill, so the drawing takes its on colour only when the
    // button is lit.
    const auto colour = VxButtonDrawing::textColour (button, button.getToggleState() && button.isEnabled());

    // In this mode the text no longer selects a wave and is drawn as it stands, with its size
    // taken from the full button height rather than the inset area.
    if (VxStyleProperties::readFlag (button, "istextdisp") > 0)
    {
        VxButtonDrawing::drawPointHeightText (g, button.getButtonText(),
                                              VxStyleProperties::readText (button, "fontface", "Medium"),
                                              (float) (h * VxStyleProperties::readNumber (button, "fontsize", 0.7)),
                                              area, colour);
        return;
    }
    SegmentWavePaths::strokeInto (g, waves[waveForText (button.getButtonText())], area.toFloat(), 1.35f, colour);
}
