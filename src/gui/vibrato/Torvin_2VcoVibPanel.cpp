/*
 * Lays out, colours and labels a row of vibrato boxes and turns their normalised values into text.
 * Index k ties a box to its parameter id, tooltip and text format, so the ids, the tips and the
 * boxes array must share one order. The owner sets oscillatorTypeIndex before layout, as resized
 * takes from it how many boxes show, and updateBackgroundImage how wide the title tab is. The
 * background is a rendered image, so a change of size or theme has to draw it again.
 */
#include "gui/vibrato/Torvin_2VcoVibPanel.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/SectionTitleImage.h"

#include <cmath>
#include <cstdio>

namespace
{
// Cuts the fraction off towards zero, so shares of a length do not round up past it: 850 times
// 0.184 is 156.4 and gives 156.
int trunc (int v, float f) { return (int) ((float) v * f); }

// In the order of the boxes array, as are the tips below.
const char* const ids[] = { "synth_vib_rate", "synth_vib_delay", "synth_vib_fade", "synth_vib_osc1dep",
                            "synth_vib_osc2dep", "synth_vib_osc3dep", "synth_vib_osc4dep" };
const char* const tips[] = { "Sets the vibrato speed", "Sets the delay time", "Sets the fade-in time",
                             "Sets the vibrato depth for Osc1", "Sets the vibrato depth for Osc2",
                             "Sets the vibrato depth for Osc3", "Sets the vibrato depth for Osc4" };

juce::String shortNumber (double v)
{
    char text[32];
    // %g prints up to six significant digits and drops trailing zeros, so 12.50 appears as "12.5"
    // and 10.0 as "10".
    std::snprintf (text, sizeof (text), "%g", v);
    return text;
}
} // namespace

Torvin_2VcoVibPanel::Torvin_2VcoVibPanel()
{
    panelColour = themeColour (2).getARGB();
    addAndMakeVisible (backgroundImage);

    for (int k = 0; k < numBoxes; ++k)
    {
        auto& box = *boxes[k];
        addAndMakeVisible (box);
        box.setBackgroundColour (themeColour (2));
        box.setOutlineColour (themeColour (2).darker (0.2f));
        box.mainKnob.setColour (juce::Slider::textBoxTextColourId, themeColour (20));
        box.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (21));
        box.mainKnob.getProperties().set ("barflag", 1);
        box.setLabelStyle (0.95f, "Medium", juce::Justification::centred, themeColour (2), themeColour (2).darker (7.0f));
        box.mainKnob.setTooltip (tips[k]);
    }
}

Torvin_2VcoVibPanel::~Torvin_2VcoVibPanel() = default;

juce::String Torvin_2VcoVibPanel::rateText (double v)
{
    // Interpolates between 0.051 and 20 Hz on a logarithmic scale, so equal knob steps multiply
    // the rate by equal factors. At v = 0.5 this is the square root of 0.051 * 20, about 1.01 Hz.
    const double f = std::exp (std::log (0.051) + v * (std::log (20.0) - std::log (0.051)));
    if (f >= 1000.0)
        return shortNumber (std::floor (f * 0.1) * 0.01) + " kHz";
    // Digits are cut, not rounded: 0.051 shows as "0.05 Hz".
    const double cut = f < 100.0 ? std::floor (f * 100.0) * 0.01 : std::floor (f * 10.0) * 0.1;
    return shortNumber (cut) + " Hz";
}

juce::String Torvin_2VcoVibPanel::timeText (double v)
{
    // The power curve gives short times most of the travel. At v = 0.5 the result is 145.8 ms; at
    // v = 1 it is 10001 ms, which the last line shows as "10 sec".
    const double t = std::floor (std::pow (v, 6.1) * 1000100.0) * 0.01;
    if (t < 1000.0)
        return shortNumber (t) + " ms";
    return shortNumber (std::floor (t * 0.1) * 0.01) + " sec";
}

juce::String Torvin_2VcoVibPanel::percentText (double v)
{
    return juce::String (juce::roundToInt (v * 100.0)) + " %";
}

void Torvin_2VcoVibPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int k = 0; k < numBoxes; ++k)
    {
        auto& box = *boxes[k];
        box.attachToParameters (state, ids[k]);
        // A JUCE slider attachment sets a text function of its own, so these are assigned after
        // the attach call. Box 0 is a rate, 1 and 2 are times, and the rest are depths.
        if (k == 0)
            box.mainKnob.textFromValueFunction = [] (double v) { return rateText (v); };
        else if (k < 3)
            box.mainKnob.textFromValueFunction = [] (double v) { return timeText (v); };
        else
            box.mainKnob.textFromValueFunction = [] (double v) { return percentText (v); };
    }
}

juce::Colour Torvin_2VcoVibPanel::captionColour (int theme, juce::Colour role24) noexcept
{
    switch (theme)
    {
        case 1: case 2: case 3: return juce::Colour (0xffa7a7a7);
        case 4: return juce::Colour (0xff262626);
        case 5: case 13: case 18: return juce::Colour (0xffc0c0c0);
        case 9: return juce::Colour (0xffb9b9b9);
        case 10: return juce::Colour (0xffa5a5a5);
        // The one case that depends on the passed colour; the other themes use fixed greys, and
        // unlisted numbers take the default.
        case 11: return role24.darker (0.2f);
        default: return juce::Colour (0xff303030);
    }
}

// Reads each colour from the current theme again, as the boxes keep the values set earlier.
void Torvin_2VcoVibPanel::applyColourTheme()
{
    panelColour = themeColour (2).getARGB();
    for (auto* box : boxes)
    {
        box->setBackgroundColour (themeColour (2));
        box->setOutlineColour (themeColour (26));
        box->setLabelStyle (0.95f, "Medium", juce::Justification::centredLeft, themeColour (2), themeColour (2).darker (7.0f));
        auto& field = box->mainKnob;
        field.setColour (juce::Slider::backgroundColourId, themeColour (2));
        field.setColour (juce::Slider::textBoxTextColourId, themeColour (20));
        field.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (2));
        field.setColour (juce::Slider::thumbColourId, themeColour (21));
        field.setColour (juce::Slider::trackColourId, themeColour (22));
        field.setColour (juce::Slider::textBoxOutlineColourId, themeColour (19));
        field.setColour (juce::Slider::textBoxHighlightColourId, themeColour (24));
    }
    // Runs after the setLabelStyle calls, so this is the last caption colour written.
    for (auto* box : boxes)
        box->caption.setColour (juce::Label::textColourId, captionColour (themeIndex, themeColour (24)));
    // The panel colours are painted into the image, so a repaint alone would still show the old
    // theme.
    updateBackgroundImage();
    repaint();
}

void Torvin_2VcoVibPanel::resized()
{
    // Only type 4 shows seven boxes. The two extra ones come last in the array, so the other types
    // simply place the first five.
    const bool vector = oscillatorTypeIndex == 4;
    osc3.setVisible (vector);
    osc4.setVisible (vector);

    const int W = juce::jmax (getWidth() - 2, 0);
    const int H = juce::jmax (getHeight() - 2, 0);
    const int v = juce::jmax (trunc (H, 0.05f), 1);

    // Leaves room on the left for the title tab, narrower when seven boxes have to fit.
    const int hw = juce::jmin (trunc (W, vector ? 0.12f : 0.15f), W);
    const int R = W - hw;
    const int n = vector ? 7 : 5;
    const int bw = juce::jmax (trunc (R, vector ? 0.122f : 0.184f), 0);
    const int g = juce::jmax (trunc (R, 0.017f), vector ? 1 : 2);

    const int Hv = juce::jmax (H - 2 * v, 0);
    const int a = juce::jmin (Hv, 1);
    const int h0 = Hv - a;
    const int e = trunc (h0, 0.05f);
    const int bh = juce::jmax (h0 - 2 * e, 0);
    // Sums the outer margin, the border pixels and the inner margin. For H = 40, v is 2, a and e
    // are 1 and bh is 33, so the boxes run from y 5 to 38.
    const int y = v + 1 + a + e + trunc (bh, 0.01f);

    // Centres the row in the space right of the tab. For W = 1000 with five boxes, R is 850, bw
    // 156 and g 14; the row takes 836, and x0 is 1 + 150 + 7 = 158.
    const int x0 = 1 + hw + (R - n * bw - (n - 1) * g) / 2;
    for (int k = 0; k < n; ++k)
        boxes[k]->setBounds (x0 + k * (bw + g), y, bw, bh);

    updateBackgroundImage();
}

void Torvin_2VcoVibPanel::updateBackgroundImage()
{
    const int W0 = getWidth(), H0 = getHeight();
    const float s = SectionTitleImage::mainDisplayScale();
    // An unknown type, -1, is drawn like type 0, with the wider tab.
    const int typeIndex = juce::jmax (oscillatorTypeIndex, 0);

    const float w = juce::jmax (0.0f, (float) W0 * s), h = juce::jmax (0.0f, (float) H0 * s);
    // Sized in display pixels so that it stays sharp on a scaled screen. Each side is at least 1,
    // because the panel can be drawn before it has a size and an image needs a positive one.
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (w)), juce::jmax (1, juce::roundToInt (h)), true);
    {
        // The inner block ends the Graphics object before the image is handed on, so that its
        // drawing is complete.
        juce::Graphics g (image);
        const float corner = palette->getCornerRadius();
        g.fillAll (themeColour (1));
        g.setColour (themeColour (2));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

        const float tw = juce::jmin (w, w * (typeIndex == 0 ? 0.148f : 0.12f));
        const float th = h - juce::jmin (h, h * 0.5f);
        g.setColour (themeColour (2).darker (0.3f));
        g.fillRoundedRectangle (0.0f, 0.0f, tw, th, 2.0f);
        juce::Path tab;
        // Only the top left and bottom right corners are rounded; the darker rectangle beneath
        // shows where the tab's curve leaves it uncovered.
        tab.addRoundedRectangle (0.0f, 0.0f, tw, th, corner, corner, true, false, false, true);
        g.setColour (themeColour (4));
        g.fillPath (tab);

        if (th > 0.0f)
        {
            g.setColour (themeColour (7));
            g.setFont (VxCLAF_Base::makeFont ("SemiBold", 0.6f * th));
            g.drawFittedText ("VIBRATO", 0, 0, juce::roundToInt (tw), juce::roundToInt (th), juce::Justification::centred, 1, 0.3f);
        }
    }
    // The scale goes along with the image, whose size is in display pixels and not in component
    // units.
    SectionTitleImage::show (backgroundImage, image, s);
}
