/*
 * Builds, lays out and paints the panel of a three band equaliser with a highpass and a lowpass
 * knob. The constructor styles the controls and registers them with parameter ids and text
 * functions, and attachParameters() later gives the two knobs their ids as well. layoutBody()
 * computes the control bounds and also the two shapes, bodyShape and darkBox, that paint() fills.
 * Theme and enabled changes are handed on to the curve display alongside the base class.
 */
#include "gui/fxrack/VxRackFx_3BandEqPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_DelayPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
double finiteOr0 (double x)
{
    return std::isfinite (x) ? x : 0.0;
}

// Sweeps exponentially, so equal steps of x are equal frequency ratios: 0 gives lo, 1 gives hi and
// 0.5 their geometric mean. For 20 to 350.1 the middle is about 83.68, cut to 83.6; from 100 Hz
// upwards the decimals are dropped.
juce::String filterText (double x, double lo, double hi)
{
    const double f = std::exp (x * (std::log (hi) - std::log (lo)) + std::log (lo));
    return juce::String (f < 100.0 ? std::floor (10.0 * f) * 0.1 : std::floor (f)) + "Hz";
}
} // namespace

VxRackFx_3BandEqPanel::VxRackFx_3BandEqPanel (EqData* modelIn)
    : VxRackFx_UnitPanel (modelIn, "3Band EQ", "fx_eq3_", 1.34222),
      display (*this, modelIn, palette->getColour (51, 0), themeColour (31))
{
    struct Box
    {
        VxModulatableNumbBox2* box;
        const char* tooltip;
    };
    for (const auto& b : { Box { &lowGainBox, "Sets the gain of the low band" }, Box { &lowFreqBox, "Sets the frequency of the low band" },
                           Box { &midGainBox, "Sets the gain of the mid band" }, Box { &midFreqBox, "Sets the frequency of the mid band" },
                           Box { &highGainBox, "Sets the gain of the high band" },
                           Box { &highFreqBox, "Sets the frequency of the high band" } })
        VxRackFx_PanelHelpers::addStyledNumbBox (*this, *b.box, b.tooltip, false, 0.6);
    for (auto* gain : { &lowGainBox, &midGainBox, &highGainBox })
        VxStyleProperties::writeFlag (gain->mainKnob, "bipolar", true);

    for (auto [knob, name, tip] : { std::tuple { &highPassKnob, "HP", "Sets the cutoff frequency of the highpass" },
                                    std::tuple { &lowPassKnob, "LP", "Sets the cutoff frequency of the lowpass" } })
    {
        addAndMakeVisible (*knob);
        knob->setName (name);
        knob->setLookAndFeel (&knobLook.get());
        knob->setTooltip (tip);
        // The text functions rely on this range: filterText() maps 0..1 to its two limits, and the
        // exact end values 0 and 1 mean OFF for highpass and lowpass.
        knob->setRange (0.0, 1.0);
        knob->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        VxStyleProperties::writeFlag (*knob, "barflag", true);
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        setKnobColours (*knob);
    }
    addAndMakeVisible (display);

    // The limits are captured by value, because the returned function is used after this
    // constructor's locals are gone.
    auto freq = [] (double lo, double hi)
    { return [lo, hi] (double x) { return VxRackFx_DelayPanel::sweepToText (finiteOr0 (x), lo, hi); }; };
    registerNumbBox (lowFreqBox, "fx_eq3_lofreq", freq (25.0, 500.1), false, 0.5f);
    registerNumbBox (lowGainBox, "fx_eq3_logain", gainToText, false, 0.0f);
    registerNumbBox (midFreqBox, "fx_eq3_midfreq", freq (220.0, 5500.9), false, 0.5f);
    registerNumbBox (midGainBox, "fx_eq3_midgain", gainToText, false, 0.0f);
    registerNumbBox (highFreqBox, "fx_eq3_hifreq", freq (1500.0, 16000.9), false, 0.5f);
    registerNumbBox (highGainBox, "fx_eq3_higain", gainToText, false, 0.0f);
    // Both filters are registered with the end of the range that reads as OFF, 0 for the highpass
    // and 1 for the lowpass.
    registerKnob (highPassKnob, "fx_eq3_hp", highPassToText, 0.0f, 0.0f);
    registerKnob (lowPassKnob, "fx_eq3_lp", lowPassToText, 1.0f, 1.0f);
}

VxRackFx_3BandEqPanel::~VxRackFx_3BandEqPanel()
{
    // Has to happen here, while the boxes and knobs still exist; by the time the base destructor
    // runs, these members are already destroyed.
    releaseControls();
}

void VxRackFx_3BandEqPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    VxRackFx_UnitPanel::attachParameters (state);
    highPassKnob.setParameterId ("fx_eq3_hp");
    lowPassKnob.setParameterId ("fx_eq3_lp");
}

// The knobs store plain colours and don't follow the theme by themselves, so applyColourTheme()
// calls this again after a change.
void VxRackFx_3BandEqPanel::setKnobColours (FxKnob& knob)
{
    knob.setColour (juce::Slider::backgroundColourId, themeColour (51));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffaaaaaa));
    knob.setColour (juce::Slider::thumbColourId, themeColour (31));
    knob.setColour (juce::Slider::trackColourId, themeColour (51));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
    knob.setColour (juce::Slider::textBoxHighlightColourId, themeColour (31));
}

juce::String VxRackFx_3BandEqPanel::gainToText (double x)
{
    // One unit of x is 12 dB, shown in steps of 0.1: 0.5 gives floor (60) * 0.1 = 6 dB. floor
    // rounds downwards for negative gains too, so -0.333 reads -4 dB.
    return juce::String (std::floor (120.0 * finiteOr0 (x)) * 0.1) + "dB";
}

juce::String VxRackFx_3BandEqPanel::highPassToText (double x)
{
    x = finiteOr0 (x);
    return x == 0.0 ? juce::String ("OFF") : filterText (x, 20.0, 350.1);
}

juce::String VxRackFx_3BandEqPanel::lowPassToText (double x)
{
    // Falls back to 1 and not to finiteOr0(), since OFF is at the upper end here and 0 would read
    // as 2000 Hz.
    if (! std::isfinite (x))
        x = 1.0;
    return x == 1.0 ? juce::String ("OFF") : filterText (x, 2000.0, 21000.0);
}

void VxRackFx_3BandEqPanel::layoutBody()
{
    // Cleared before the early return, so a minimised panel paints no body. darkBox keeps its old
    // value, which is why paint() also checks the minimise button.
    bodyShape.clear();
    if (minimiseButton.getToggleState())
        return;
    const auto B = bodyArea.toNearestInt();
    const int bw = B.getWidth(), bh = B.getHeight();
    // Margins follow the size within 2 to 10 pixels. A body of 400 by 200 gets mh 5 and mv 4,
    // which leaves W1 = 390 and H1 = 192.
    const int mv = juce::jlimit (2, 10, (int) (0.021 * bh)), mh = juce::jlimit (2, 10, (int) (0.0145 * bw));
    const int W1 = juce::jmax (bw - 2 * mh, 0), H1 = juce::jmax (bh - 2 * mv, 0);
    const int g1 = juce::jmin (juce::jmax ((int) (0.007 * W1), 1), W1);
    const int X0 = B.getX() + mh + g1, W2 = W1 - g1, W3 = W2 - juce::jmin ((int) (0.01 * W2), W2), Y0 = B.getY() + mv;
    // Upper half for the dark box, lower half for the number boxes: with H1 = 192 both are 96, and
    // the gap c2 = 5 is taken from the lower one, leaving Hb = 91.
    const int Hu = juce::jmin ((int) (0.5 * H1), H1), Ht = H1 - Hu;
    const int c2 = juce::jmin (juce::jmax ((int) (0.055 * Hu), 1), Hu);
    const int Yb = Y0 + Ht + c2, Hb = Hu - c2;
    darkBox = { (float) X0, (float) Y0, (float) W3, (float) Ht };

    // The bottom quarter of the dark box holds the filter knobs and the display gets the rest.
    // With Ht = 96, k is 24 and kg 4, so the knobs are 16 high and the display 96 - 24 - 2 = 70.
    const int k = juce::jmin ((int) (0.25 * Ht), Ht);
    const int kg = juce::jmax ((int) (0.2 * k), 1);
    const int kx = (int) (0.03 * W3);
    const int Wk = juce::jmax (W3 - 2 * kx, 0);
    const int wh = juce::jmin ((int) (0.33 * Wk), Wk), wl = juce::jmin (Wk - wh, wh);
    highPassKnob.setBounds (X0 + kx, Y0 + Ht - k + kg, wh, juce::jmax (k - 2 * kg, 0));
    // Placed from the right edge, so the space between the knobs takes up what rounding leaves
    // over.
    lowPassKnob.setBounds (X0 + kx + Wk - wl, Y0 + Ht - k + kg, wl, juce::jmax (k - 2 * kg, 0));
    display.setBounds (X0 + 1, Y0 + 1, juce::jmax (W3 - 2, 0), juce::jmax (Ht - k - 2, 0));
    bodyShape.addRoundedRectangle ((float) X0 + 1.0f, (float) Yb + 1.0f, (float) juce::jmax (W3 - 2, 0),
                                   (float) juce::jmax (Hb - 2, 0), 2.0f);

    const int q = (int) (0.05 * Hb);
    const int px = juce::jmax ((int) (0.03 * juce::jmax (W3 - 2, 0)), 2);
    const int Hr = juce::jmax (Hb - 2 * q, 0), Wr = juce::jmax (W3 - 2 * px, 0);
    const int rh = juce::jmin ((int) (0.5 * Hr), Hr);
    const int rg = juce::jmax ((int) (0.035 * rh), 1);
    const int hb = juce::jmax (rh - 2 * rg, 0);
    const int wb = juce::jmax ((int) (0.32 * Wr), 0);
    // Spreads the width three boxes leave free. For Wr = 363 the boxes are 116 wide, 15 pixels
    // remain and gx is 5, so the columns start 121 apart.
    const int gx = (int) (0.35 * (Wr - 3 * wb));
    const int ox = juce::jmax ((int) (0.04 * wb), 1);
    const int x1 = X0 + px + ox + (Wr - 2 * gx - 3 * wb) / 2;
    const int ya = Yb + q + rg;
    VxModulatableNumbBox2* freqs[] = { &lowFreqBox, &midFreqBox, &highFreqBox };
    VxModulatableNumbBox2* gains[] = { &lowGainBox, &midGainBox, &highGainBox };
    for (int i = 0; i < 3; ++i)
    {
        freqs[i]->setBounds (x1 + i * (wb + gx), ya, wb, hb);
        gains[i]->setBounds (x1 + i * (wb + gx), ya + rh, wb, hb);
    }
}

void VxRackFx_3BandEqPanel::paint (juce::Graphics& g)
{
    paintBackground (g);
    if (! bodyShape.isEmpty())
    {
        g.setColour (themeColour (44));
        g.fillPath (bodyShape);
    }
    if (! minimiseButton.getToggleState() && ! darkBox.isEmpty())
    {
        g.setColour (juce::Colour (0xff161616));
        g.fillRoundedRectangle (darkBox, 2.0f);
        g.setColour (juce::Colour (0xff000000));
        g.drawRoundedRectangle (darkBox, 2.0f, 1.0f);
    }
    // Comes last so that the highlight lies over the body and the dark box.
    paintDragHighlight (g);
}

void VxRackFx_3BandEqPanel::applyColourTheme()
{
    display.setColourTheme (themeIndex);
    VxRackFx_UnitPanel::applyColourTheme();
    setKnobColours (highPassKnob);
    setKnobColours (lowPassKnob);
}

void VxRackFx_3BandEqPanel::setUnitEnabled (bool on)
{
    VxRackFx_UnitPanel::setUnitEnabled (on);
    display.setEnabled (on);
}
