/*
 * Builds the gate's panel, keeps its display in step with the knobs and lays both out. The
 * constructor styles and registers four number boxes; attachParameters then links the threshold
 * and ratio knobs to the display, while attack and release do not drive it from here. Theme and
 * enabled changes go to the base first and are then passed on to the display. Attack, release and
 * ordinary ratio texts come from the compressor panel's formatters.
 */
#include "gui/fxrack/VxRackFx_GatePanel.h"

#include <cmath>

#include "engine/fx/models/FxGateData.h"
#include "gui/fxrack/VxRackFx_CompPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"

using Helpers = VxRackFx_PanelHelpers;

VxRackFx_GatePanel::VxRackFx_GatePanel (FxGateData* modelIn)
    : VxRackFx_UnitPanel (modelIn, "Gate", "fx_ngate_", (double) 1.42667f),
      display (*this, modelIn, palette->getColour (31, 0))
{
    struct Box
    {
        VxModulatableNumbBox2* box;
        const char* tooltip;
    };
    for (const auto& b : { Box { &thresholdBox, "Sets the threshold level" }, Box { &ratioBox, "Sets the ratio" },
                           Box { &attackBox, "Sets the attack time" }, Box { &releaseBox, "Sets the release time" } })
        Helpers::addStyledNumbBox (*this, *b.box, b.tooltip, false);
    addAndMakeVisible (display);

    registerNumbBox (thresholdBox, "fx_ngate_thresh", thresholdToText, false, 0.5f);
    registerNumbBox (ratioBox, "fx_ngate_ratio", ratioToText, false, 0.5f);
    registerNumbBox (attackBox, "fx_ngate_atk", VxRackFx_CompPanel::attackToText, false, 0.03f);
    registerNumbBox (releaseBox, "fx_ngate_rel", VxRackFx_CompPanel::releaseToText, false, 0.5f);
}

void VxRackFx_GatePanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // The base attaches first, so any value a knob takes during that call arrives before the
    // callbacks below exist. The two direct calls at the end therefore set the display once by
    // hand.
    VxRackFx_UnitPanel::attachParameters (state);
    thresholdBox.mainKnob.onValueChange = [this] { display.setThresholdPosition (thresholdBox.mainKnob.getValue()); };
    ratioBox.mainKnob.onValueChange = [this] { display.setRatioFromValue (ratioBox.mainKnob.getValue()); };
    display.setThresholdPosition (thresholdBox.mainKnob.getValue());
    display.setRatioFromValue (ratioBox.mainKnob.getValue());
}

// Maps 0 to 1 onto -60 to 0 dB, floored to hundredths: 0.5 gives -3000, then -30 dB. A non-finite
// value reads as -60 dB.
juce::String VxRackFx_GatePanel::thresholdToText (double x)
{
    return juce::String (std::floor (6000.0 * (std::isfinite (x) ? x : 0.0) - 6000.0) * 0.01) + " dB";
}

// Only exactly 1.0 reads as infinite; every other value goes to the compressor's formatter.
juce::String VxRackFx_GatePanel::ratioToText (double x)
{
    return x == 1.0 ? juce::String ("Inf  :  1") : VxRackFx_CompPanel::ratioToText (x);
}

void VxRackFx_GatePanel::layoutBody()
{
    // Cleared before the minimised test, so a minimised unit keeps no body outline.
    bodyShape.clear();
    if (minimiseButton.getToggleState())
        return;
    const auto body = bodyArea.toNearestInt();
    const int bx = body.getX(), by = body.getY(), bw = body.getWidth(), bh = body.getHeight();
    const int X0 = bx + juce::jmin (2, bw);
    // Splits the width into a left column and a wider right part. With bw = 213, W1 ends at 210,
    // Wr is 153, Wl is 57 and Wr2 is 151 after the right margin of at least 2.
    int W1 = bw - juce::jmin (2, bw);
    W1 -= juce::jmin (1, W1);
    const int Wr = juce::jmin ((int) (0.73 * W1), W1);
    const int Wl = W1 - Wr, Xr = X0 + Wl;
    const int Wr2 = Wr - juce::jmin (juce::jmax ((int) (0.011 * Wr), 2), Wr);
    // Splits the right part into the display and a strip under it. With bh = 200, S is 56, HT is
    // 144, S2 is 53 and k is 4, so the display is 136 high.
    const int S = juce::jmin ((int) (0.28 * bh), bh), HT = bh - S, Yb = by + bh - S;
    const int S2 = S - juce::jmin ((int) (0.07 * S), S);
    const int k = (int) (0.031 * HT);
    display.setBounds (Xr, by + k, juce::jmax (Wr2, 0), juce::jmax (HT - 2 * k, 0));

    const float e1 = juce::jmax (0.028f * (float) bh, 2.0f), e2 = juce::jmax (0.05f * (float) Wl, 2.0f);
    bodyShape.addRoundedRectangle ((float) X0 + e2, (float) by + e1, juce::jmax ((float) Wl - 2.0f * e2, 0.0f),
                                   juce::jmax ((float) bh - 2.0f * e1, 0.0f), 2.0f);
    bodyShape.addRoundedRectangle ((float) Xr + 1.0f, (float) Yb + 1.0f, (float) juce::jmax (Wr2 - 2, 0),
                                   (float) juce::jmax (S2 - 2, 0), 2.0f);

    const int p = juce::jmax ((int) (0.12 * Wl), 2);
    const int H2 = juce::jmax (bh - 4, 0);
    const int hb = juce::jmax ((int) (0.295 * H2), 0), g = (int) (0.02 * H2);
    // Centres the column as three box heights, of which threshold and ratio take the upper two.
    // With bh = 200, hb is 57 and g is 3, leaving 19 spare and a top offset of 2 + 9.
    const int y1 = by + 2 + (H2 - 3 * hb - 2 * g) / 2;
    const int wb = juce::jmax (Wl - 2 * p, 0);
    thresholdBox.setBounds (X0 + p, y1, wb, hb);
    ratioBox.setBounds (X0 + p, y1 + hb + g + 1, wb, hb);

    // Centres attack and release as a pair in the strip. With Wr2 = 151 and p = 6, Wi is 139, wk
    // is 60 and gk is 10, so the pair starts 4 further in than the padding.
    const int Wi = juce::jmax (Wr2 - 2 * p, 0);
    const int wk = juce::jmax ((int) (0.435 * Wi), 0), gk = (int) (0.18 * wk), q = (int) (0.105 * S2);
    attackBox.setBounds (Xr + p + (Wi - 2 * wk - gk) / 2, Yb + q + 1, wk, juce::jmax (S2 - 2 * q, 0));
    releaseBox.setBounds (attackBox.getRight() + gk, attackBox.getY(), wk, attackBox.getHeight());
}

void VxRackFx_GatePanel::applyColourTheme()
{
    VxRackFx_UnitPanel::applyColourTheme();
    display.setColourTheme (themeIndex);
}

void VxRackFx_GatePanel::setUnitEnabled (bool on)
{
    VxRackFx_UnitPanel::setUnitEnabled (on);
    display.setEnabled (on);
}
