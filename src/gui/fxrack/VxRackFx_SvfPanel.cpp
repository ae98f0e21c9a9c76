/*
 * Runs the filter unit's panel: five number boxes, a type selector and a display fed by the unit's
 * model. The boxes are registered with the base panel, while selector and display are handled here
 * in theming and enabling. The selector also needs its own attaching, resetting and restoring,
 * since its value is not held by a number box. A finished click on it refreshes the display at
 * once.
 */
#include "gui/fxrack/VxRackFx_SvfPanel.h"

#include <cmath>

#include "engine/fx/models/FxSvfData.h"
#include "gui/fxrack/VxRackFx_DelayPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
juce::String timeText (double t, bool wholeAbove1000)
{
    if (t < 100.0)
        return juce::String (std::floor (100.0 * t) / 100.0) + " ms";
    if (t < 1000.0 || ! wholeAbove1000)
        return juce::String (std::floor (10.0 * t) / 10.0) + " ms";
    return juce::String (std::floor (t)) + " ms";
}

double finiteOr0 (double x)
{
    return std::isfinite (x) ? x : 0.0;
}
} // namespace

// The base class is constructed before display, which is why the initialiser can already ask it
// for theme colours.
VxRackFx_SvfPanel::VxRackFx_SvfPanel (FxSvfData* modelIn)
    : VxRackFx_UnitPanel (modelIn, "SVF", "fx_svf_", 1.54222),
      display (*this, modelIn, themeColour (43), palette->getColour (31, 0))
{
    struct Box
    {
        VxModulatableNumbBox2* box;
        const char* tooltip;
    };
    for (const auto& b : { Box { &envDepthBox, "Sets the amount level of the envelope follower > cutoff" },
                           Box { &cutoffBox, "Sets the cutoff frequency" }, Box { &attackBox, "Sets the attack time of the envelope follower" },
                           Box { &releaseBox, "Sets the release time of the envelope follower" },
                           Box { &resoBox, "Sets the resonance level" } })
        VxRackFx_PanelHelpers::addStyledNumbBox (*this, *b.box, b.tooltip, false, 0.58);
    // Set separately because addStyledNumbBox would also write "dispbi", which this box does not
    // get.
    VxStyleProperties::writeFlag (envDepthBox.mainKnob, "bipolar", true);

    addAndMakeVisible (typeSelector);
    addAndMakeVisible (display);
    typeSelector.onClickDone = [this] { display.refreshNow(); };

    registerNumbBox (envDepthBox, "fx_svf_envdep", signedPercentToText, false, 0.0f);
    registerNumbBox (cutoffBox, "fx_svf_cf", cutoffToText, false, 1.0f);
    registerNumbBox (resoBox, "fx_svf_reso", plainToText, false, 0.0f);
    registerNumbBox (attackBox, "fx_svf_envatk", attackToText, false, 0.2195f);
    registerNumbBox (releaseBox, "fx_svf_envrel", releaseToText, false, 0.6638f);
}

void VxRackFx_SvfPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // The selector's parameter is bound here, as it is not among the registered boxes.
    typeSelector.attachToParameter (state, "fx_svf_ftype");
    VxRackFx_UnitPanel::attachParameters (state);
}

// Flooring moves negative values away from zero: 0.255 gives "+25 %", -0.255 gives "-26 %". A tiny
// positive value shows "+0 %".
juce::String VxRackFx_SvfPanel::signedPercentToText (double x)
{
    x = finiteOr0 (x);
    return juce::String (x > 0.0 ? "+" : "") + juce::String ((int) std::floor (100.0 * x)) + " %";
}

juce::String VxRackFx_SvfPanel::cutoffToText (double x)
{
    return VxRackFx_DelayPanel::sweepToText (finiteOr0 (x), 25.0, 19900.0);
}

juce::String VxRackFx_SvfPanel::plainToText (double x)
{
    return juce::String ((int) std::floor (100.0 * finiteOr0 (x)));
}

juce::String VxRackFx_SvfPanel::attackToText (double x)
{
    const double t = VxRackFx_DelayPanel::exp20Curve (juce::jlimit (0.0, 1.0, finiteOr0 (x))) * 100.1 + 0.1;
    return timeText (t, false);
}

// A curve value of 0.5 gives 300.85, which falls in the tenths range and shows 300.8 ms.
juce::String VxRackFx_SvfPanel::releaseToText (double x)
{
    const double t = VxRackFx_DelayPanel::exp20Curve (juce::jlimit (0.0, 1.0, finiteOr0 (x))) * 599.7 + 1.0;
    return timeText (t, true);
}

// Puts the envelope boxes in a left column, the display to its right, and the selector, cutoff and
// resonance in a strip under the display. Sizes are clamped so that a small body gives no negative
// ones. The comments below trace a body of 400 by 200 at the origin.
void VxRackFx_SvfPanel::layoutBody()
{
    bodyShape.clear();
    if (minimiseButton.getToggleState())
        return;
    const auto B = bodyArea.toNearestInt();
    const int bw = B.getWidth(), bh = B.getHeight();
    const int m = juce::jlimit (2, 10, (int) (0.009 * bw));
    const int X0 = B.getX() + m, Y0 = B.getY() + 1;
    const int W1 = juce::jmax (bw - 2 * m, 0), H1 = juce::jmax (bh - 2, 0);
    const int W2 = W1 - juce::jmin (juce::jmax ((int) (0.008 * W1), 1), W1);
    // W2 is 391, so the left column gets 94 and the display 297. The strip S takes 55 of the 198
    // usable pixels and starts at y = 144.
    const int A = juce::jmin ((int) (0.241 * W2), W2);
    const int W3 = W2 - A;
    const int S = juce::jmin ((int) (0.28 * H1), H1);
    const int Yb = Y0 + H1 - S;
    const int S2 = S - juce::jmin ((int) (0.07 * S), S);
    const int HM = H1 - S;
    const int k = (int) (0.031 * HM);
    display.setBounds (X0 + A, Y0 + k, juce::jmax (W3, 0), juce::jmax (HM - 2 * k, 0));

    const float e1 = juce::jmax (0.028f * (float) H1, 2.0f), e2 = juce::jmax (0.05f * (float) A, 2.0f);
    bodyShape.addRoundedRectangle ((float) X0 + e2, (float) Y0 + e1, juce::jmax ((float) A - 2.0f * e2, 0.0f),
                                   juce::jmax ((float) H1 - 2.0f * e1, 0.0f), 2.0f);
    const int Wc = juce::jmin ((int) (0.23 * W3), W3);
    const int W4 = W3 - Wc;
    const int X1 = X0 + A + Wc;
    bodyShape.addRoundedRectangle ((float) X1 + 1.0f, (float) Yb + 1.0f, (float) juce::jmax (W4 - 2, 0),
                                   (float) juce::jmax (S2 - 2, 0), 2.0f);

    const int p = juce::jmax ((int) (0.12 * A), 2);
    const int H2 = juce::jmax (H1 - 4, 0);
    const int hb = juce::jmax ((int) (0.3 * H2), 0);
    const int gl = juce::jmax ((int) (0.025 * H2), 1);
    // Centres the three boxes with their two gaps: at 58 high and 4 apart, they start at 9, 71 and
    // 133.
    const int yl = Y0 + 2 + (H2 - 3 * hb - 2 * gl) / 2;
    const int wl = juce::jmax (A - 2 * p, 0);
    envDepthBox.setBounds (X0 + p, yl, wl, hb);
    attackBox.setBounds (X0 + p, yl + hb + gl, wl, hb);
    releaseBox.setBounds (X0 + p, yl + 2 * (hb + gl), wl, hb);

    const int Wc2 = Wc - juce::jmin (1, Wc);
    typeSelector.setBounds (X0 + A + juce::jmin (1, Wc), Yb, Wc2 - juce::jmin ((int) (0.1 * Wc2), Wc2), S2);

    const int q = (int) (0.105 * S2);
    const int R = juce::jmax (W4 - 2 * p, 0);
    const int wk = juce::jmax ((int) (0.47 * R), 0);
    const int gr = (int) (0.07 * R);
    // Centres the two boxes and their gap in the framed part of the strip: at 97 wide and 14
    // apart, cutoff starts at 176 and resonance at 287.
    const int x = X1 + p + (R - 2 * wk - gr) / 2;
    cutoffBox.setBounds (x, Yb + q + 1, wk, juce::jmax (S2 - 2 * q, 0));
    resoBox.setBounds (x + wk + gr, Yb + q + 1, wk, juce::jmax (S2 - 2 * q, 0));
}

void VxRackFx_SvfPanel::applyColourTheme()
{
    display.setColourTheme (themeIndex);
    VxRackFx_UnitPanel::applyColourTheme();
    typeSelector.setColourTheme (themeIndex);
}

void VxRackFx_SvfPanel::initialiseUnit()
{
    VxRackFx_UnitPanel::initialiseUnit();
    // The base reset does not know the selector's value, so it returns to 0 here.
    typeSelector.selectValue (0.0f);
}

void VxRackFx_SvfPanel::loadUnitState (const juce::ValueTree& state)
{
    if (! state.isValid())
        return;
    VxRackFx_UnitPanel::loadUnitState (state);
    // A missing key yields empty text and so 0, which selects the same type as a reset.
    const double v = state.getProperty ("fx_svf_ftype").toString().getDoubleValue();
    typeSelector.selectValue (std::isfinite (v) ? (float) v : 0.0f);
}

void VxRackFx_SvfPanel::setUnitEnabled (bool on)
{
    VxRackFx_UnitPanel::setUnitEnabled (on);
    typeSelector.setEnabled (on);
    display.setEnabled (on);
}
