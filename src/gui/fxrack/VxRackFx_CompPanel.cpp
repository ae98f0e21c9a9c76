/*
 * Runs the compressor's panel: threshold and ratio on the left, output gain, makeup switch and
 * dry/wet on the right, and the dynamics display above attack and release in the middle. The
 * constructor registers each control with its parameter id and text function. Attaching binds them
 * and then makes the threshold and ratio knobs drive the display. The ratio, attack and release
 * texts all pass through one shared lookup curve.
 */
#include "gui/fxrack/VxRackFx_CompPanel.h"

#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "engine/fx/models/FxCompData.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

using Helpers = VxRackFx_PanelHelpers;

namespace
{
double finiteOr0 (double x)
{
    // Not-a-number and infinite inputs become 0, so each text function has a defined result.
    return std::isfinite (x) ? x : 0.0;
}

juce::Colour scaled (juce::Colour c, float f)
{
    // Each colour channel is cut to a whole number and alpha is left alone: 200 times 0.7692308
    // gives 153. The factor must lie between 0 and 1, as a larger one could exceed what 8 bits
    // hold.
    auto channel = [f] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

} // namespace

double VxRackFx_CompPanel::shaped (double x)
{
    // The table is filled once, on the first call, and shared by all panels. It samples curve20 at
    // 128 points and interpolates between them, so results are close to the curve, not identical.
    // The input is limited to the table's range of 0 to 1.
    static const juce::dsp::LookupTableTransform<double> table ([] (double v) { return DynamicsDispPanel::curve20 (v); },
                                                                0.0, 1.0, 128);
    return table (juce::jlimit (0.0, 1.0, finiteOr0 (x)));
}

juce::String VxRackFx_CompPanel::thresholdToText (double x)
{
    // Runs from -60 dB at 0 to 6 dB at 1. The default 0.8728 gives 6600 * 0.90916 - 6000, about
    // 0.46, which floor turns into 0 dB. Negative input is raised to 0 first, because a negative
    // base with a fractional exponent yields NaN.
    return juce::String (std::floor (6600.0 * std::pow (juce::jmax (0.0, finiteOr0 (x)), 0.7) - 6000.0) * 0.01) + " dB";
}

juce::String VxRackFx_CompPanel::ratioToText (double x)
{
    // With s as the shaped value, s = 0 reads 1 and s = 1 reads 10.01; s = 0.5 gives 550.5, cut to
    // 5.5.
    return juce::String (std::floor (901.0 * shaped (x) + 100.0) * 0.01) + "  :  1";
}

juce::String VxRackFx_CompPanel::attackToText (double x)
{
    // The shaped value spreads over 1 to 500.6 ms. Two decimals are kept below 100 and one from
    // there on, cut and not rounded: 12.345 shows as 12.34 and 123.45 as 123.4.
    const double t = 499.6 * shaped (x) + 1.0;
    return juce::String (t < 100.0 ? std::floor (100.0 * t) * 0.01 : std::floor (10.0 * t) * 0.1) + " ms";
}

juce::String VxRackFx_CompPanel::releaseToText (double x)
{
    const double t = 1191.5 * shaped (x) + 10.0;
    // The span is 10 to 1201.5 ms, so a third step is needed: from 1000 ms on, the fraction is
    // dropped.
    const double shown = t < 100.0 ? std::floor (100.0 * t) * 0.01 : (t < 1000.0 ? std::floor (10.0 * t) * 0.1 : std::floor (t));
    return juce::String (shown) + " ms";
}

juce::String VxRackFx_CompPanel::outGainToText (double x)
{
    // Centred on 0.5, which reads 0 dB; 0 reads -12 dB and 1 reads 12 dB.
    return juce::String (std::floor (2400.0 * finiteOr0 (x) - 1200.0) * 0.01) + " dB";
}

VxRackFx_CompPanel::VxRackFx_CompPanel (FxCompData* modelIn)
    : VxRackFx_UnitPanel (modelIn, "Comp", "fx_comp_", (double) 1.76889f),
      display (*this, modelIn, palette->getColour (31, 0))
{
    struct Box
    {
        VxModulatableNumbBox2* box;
        const char* tooltip;
        bool bipolar;
    };
    for (const auto& b : { Box { &thresholdBox, "Sets the threshold level", false }, Box { &ratioBox, "Sets the ratio", false },
                           Box { &attackBox, "Sets the attack time", false }, Box { &releaseBox, "Sets the release time", false },
                           Box { &outGainBox, "Sets the output gain", true }, Box { &dryWetBox, "Sets the dry/wet balance", true } })
        Helpers::addStyledNumbBox (*this, *b.box, b.tooltip, b.bipolar);

    addAndMakeVisible (makeupButton);
    makeupButton.setButtonText ("Makeup");
    makeupButton.setLookAndFeel (&flatLook.get());
    // A JUCE button is momentary by default; this makes it hold its on state between clicks.
    makeupButton.setClickingTogglesState (true);
    makeupButton.setTooltip ("With on, the level of the output signal will be adjusted automatically");
    VxStyleProperties::writeNumber (makeupButton, "fontsize", 0.78);
    addAndMakeVisible (display);

    registerNumbBox (thresholdBox, "fx_comp_thresh", thresholdToText, false, 0.8728f);
    registerNumbBox (ratioBox, "fx_comp_ratio", ratioToText, false, 0.552f);
    registerNumbBox (attackBox, "fx_comp_atk", attackToText, false, 0.15f);
    registerNumbBox (releaseBox, "fx_comp_rel", releaseToText, false, 0.43f);
    registerNumbBox (outGainBox, "fx_comp_gain", outGainToText, false, 0.5f);
    registerNumbBox (dryWetBox, "fx_comp_dw", Helpers::dryWetToText, false, 1.0f);
    registerToggle (makeupButton, "fx_comp_makeup", false);
    // Inside a constructor this runs this class's own version, never one from a derived class. It
    // comes last because it colours the makeup button and display set up above.
    applyColourTheme();
}

VxRackFx_CompPanel::~VxRackFx_CompPanel()
{
    // Must run while the boxes and button still exist, which is no longer so in the base
    // destructor.
    releaseControls();
}

void VxRackFx_CompPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    VxRackFx_UnitPanel::attachParameters (state);
    makeupButton.setParameterId ("fx_comp_makeup");
    thresholdBox.mainKnob.onValueChange = [this] { display.setThresholdPosition (thresholdBox.mainKnob.getValue()); };
    ratioBox.mainKnob.onValueChange = [this] { display.setRatioFromValue (ratioBox.mainKnob.getValue()); };
    // Until a knob moves, neither callback has run, so the display is brought in line with the
    // freshly attached values here.
    display.setThresholdPosition (thresholdBox.mainKnob.getValue());
    display.setRatioFromValue (ratioBox.mainKnob.getValue());
}

void VxRackFx_CompPanel::layoutBody()
{
    bodyShape.clear();
    if (minimiseButton.getToggleState())
        return;
    const auto body = bodyArea.toNearestInt();
    const int bx = body.getX(), by = body.getY(), bw = body.getWidth(), bh = body.getHeight();
    const int X0 = bx + juce::jmin (2, bw);
    int W1 = bw - juce::jmin (2, bw);
    W1 -= juce::jmin (1, W1);
    // The right column gets what 78 percent leaves over, and the left column copies its width. For
    // bw = 400: W1 = 397, Wm = 309, Wr = Wl = 88, leaving Wc = 221 for the middle.
    const int Wm = juce::jmin ((int) (0.78 * W1), W1);
    const int Wr = W1 - Wm, Xr = X0 + Wm;
    const int Wl = juce::jmin (Wr, Wm), Xm = X0 + Wl, Wc = Wm - Wl;
    // The strip under the display holds attack and release. For bh = 200: S = 56, HT = 144 and S2
    // = 53, the last leaving a small gap below the strip's box.
    const int S = juce::jmin ((int) (0.28 * bh), bh), HT = bh - S, Yb = by + bh - S;
    const int S2 = S - juce::jmin ((int) (0.07 * S), S);
    const int k = (int) (0.031 * HT);
    display.setBounds (Xm, by + k, juce::jmax (Wc, 0), juce::jmax (HT - 2 * k, 0));

    // Insets grow with the panel but never drop below 2 pixels; the jmax calls below keep the
    // boxes from getting negative sizes.
    const float e1 = juce::jmax (0.028f * (float) bh, 2.0f);
    const float e2 = juce::jmax (0.05f * (float) Wl, 2.0f), e3 = juce::jmax (0.05f * (float) Wr, 2.0f);
    const float tall = juce::jmax ((float) bh - 2.0f * e1, 0.0f);
    bodyShape.addRoundedRectangle ((float) X0 + e2, (float) by + e1, juce::jmax ((float) Wl - 2.0f * e2, 0.0f), tall, 2.0f);
    bodyShape.addRoundedRectangle ((float) Xr + e3, (float) by + e1, juce::jmax ((float) Wr - 2.0f * e3, 0.0f), tall, 2.0f);
    bodyShape.addRoundedRectangle ((float) Xm + 1.0f, (float) Yb + 1.0f, (float) juce::jmax (Wc - 2, 0),
                                   (float) juce::jmax (S2 - 2, 0), 2.0f);

    const int p = juce::jmax ((int) (0.12 * Wl), 2);
    // Heights allow for three boxes per side. For bh = 200: H2 = 196, hb = 58, g = 5, and y1 = by
    // + 2 + 6 + 6 = by + 14, which puts the ratio box at by + 78.
    const int H2 = juce::jmax (bh - 4, 0);
    const int hb = juce::jmax ((int) (0.3 * H2), 0), g = (int) (0.03 * H2);
    const int y1 = by + 2 + (int) (0.035 * H2) + (H2 - 3 * hb - 2 * g) / 2;
    const int wb = juce::jmax (Wl - 2 * p, 0);
    thresholdBox.setBounds (X0 + p, y1, wb, hb);
    ratioBox.setBounds (X0 + p, y1 + hb + g + 1, wb, hb);
    outGainBox.setBounds (Xr + p, y1, wb, hb);
    // Mirrors the output gain box: its bottom edge is as far from the panel's bottom as that box's
    // top is from the panel's top. It thus depends on the full panel height, not just on the body.
    dryWetBox.setBounds (Xr + p, getHeight() - hb - y1, wb, hb);
    makeupButton.setBounds (Xr + p + 1, y1 + hb + juce::jmax ((int) (0.15 * hb), 1),
                            juce::jmax (juce::jmax (Wr - 2 * p, 0) - 2, 0), juce::jmax ((int) (0.12 * H2), 0));

    const int Wi = juce::jmax (Wc - 2 * p, 0);
    // Two equal boxes centred as a pair. With Wc = 221 and p = 10: Wi = 201, wk = 88 and gk = 18,
    // so attack starts 13 from the strip's left edge and release at 119.
    const int wk = juce::jmax ((int) (0.438 * Wi), 0), gk = (int) (0.21 * wk), q = (int) (0.105 * S2);
    attackBox.setBounds (Xm + p + (Wi - 2 * wk - gk) / 2, Yb + q + 1, wk, juce::jmax (S2 - 2 * q, 0));
    releaseBox.setBounds (attackBox.getRight() + gk, attackBox.getY(), wk, attackBox.getHeight());
}

void VxRackFx_CompPanel::applyColourTheme()
{
    // The base class goes first, so the makeup button's own colours set below have the last word.
    VxRackFx_UnitPanel::applyColourTheme();
    display.setColourTheme (themeIndex);
    VxStyleProperties::writeColour (makeupButton, "bgcolor", themeColour (44));
    // The on state uses the theme colour darkened to about 77 percent, with near-black text on it.
    makeupButton.setColour (juce::TextButton::buttonOnColourId, scaled (themeColour (31), 0.7692308f));
    makeupButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
    makeupButton.setColour (juce::TextButton::buttonColourId, themeColour (47));
    makeupButton.setColour (juce::TextButton::textColourOffId, themeColour (49));
}

void VxRackFx_CompPanel::setUnitEnabled (bool on)
{
    VxRackFx_UnitPanel::setUnitEnabled (on);
    display.setEnabled (on);
}
