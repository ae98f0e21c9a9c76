/*
 * Paints a text button whose face can be a waveform, a curve or plain text. JUCE calls
 * drawButtonBackground first and drawButtonText after it, so the symbol lands on the finished
 * body. The style properties and the button's text together choose the symbol, and the three wave
 * paths are built once in the constructor and reused for each paint.
 */
#include "gui/laf/VxCLAF_FtypeButton.h"

#include "gui/laf/SegmentWavePaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

// The order here is the meaning of the index that waveIndexForText returns, so both must change
// together.
VxCLAF_FtypeButton::VxCLAF_FtypeButton()
{
    waves[0] = SegmentWavePaths::sine();
    waves[1] = SegmentWavePaths::triangle();
    waves[2] = SegmentWavePaths::ramp();
}

VxCLAF_FtypeButton::~VxCLAF_FtypeButton() = default;

int VxCLAF_FtypeButton::waveIndexForText (const juce::String& text)
{
    // Clamping keeps the result a valid index into waves: "5" gives 2 and "-1" gives 0.
    return juce::jlimit (0, 2, VxStyleProperties::parseFlag (text));
}

void VxCLAF_FtypeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool)
{
    const int w = button.getWidth(), h = button.getHeight();
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));

    const juce::Rectangle<int> r (1, 1, juce::jmax (w - 2, 0), juce::jmax (h - 2, 0));
    // A disabled button takes the off colour even while its toggle is on.
    auto body = VxButtonDrawing::bodyColour (button, button.getToggleState() && button.isEnabled());
    if (highlighted)
        body = body.brighter (0.18f);
    g.setColour (body);
    g.fillRect (r);
    g.setColour (juce::Colour (0xff101010));
    g.drawRect (r, 1);
}

void VxCLAF_FtypeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A disabled button shows an empty body, without symbol or text.
    if (! button.isEnabled())
        return;
    const int w = button.getWidth(), h = button.getHeight();
    const auto colour = VxButtonDrawing::textColour (button, button.getToggleState());
    const auto text = button.getButtonText();

    if (VxStyleProperties::readFlag (button, "iswavebutton") == 1)
    {
        // The inset follows the height on both axes: a 40 by 30 button gets 6, which leaves 28 by
        // 18 for the wave.
        const int i = (int) (0.23 * h);
        const juce::Rectangle<float> area ((float) i, (float) i, (float) juce::jmax (w - 2 * i, 0),
                                           (float) juce::jmax (h - 2 * i, 0));
        SegmentWavePaths::strokeInto (g, waves[waveIndexForText (text)], area, 1.5f, colour);
        return;
    }

    if (text == "expcurve")
    {
        const int t = (int) (0.26 * h);
        const float aw = (float) juce::jmax (w - 2 * t, 0), ah = (float) juce::jmax (h - 2 * t, 0);
        const float tf = (float) t;
        juce::Path curve;
        curve.startNewSubPath (tf, tf + ah);
        // The control point lies near the right edge and below the baseline, so the line stays
        // flat and then climbs steeply. At 40 by 20: t 5, start (5, 15), control (33, 17.5), end
        // (35, 5).
        curve.quadraticTo (1.1f * aw, tf + ah + 0.25f * ah, tf + aw, tf);
        g.setColour (colour);
        g.strokePath (curve, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        return;
    }

    const int t = (int) (0.1 * h);
    // Font size is a share of this inner height, not of the button's: 30 px high gives 24, and 0.7
    // of that is 16.8 points.
    const juce::Rectangle<int> area (t, t, juce::jmax (w - 2 * t, 0), juce::jmax (h - 2 * t, 0));
    VxButtonDrawing::drawPointHeightText (g, text, VxStyleProperties::readText (button, "fontface", "Medium"),
                                          (float) (area.getHeight() * VxStyleProperties::readNumber (button, "fontsize", 0.7)),
                                          area, colour);
}
