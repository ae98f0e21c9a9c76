/*
 * Runs the comb filter's panel: six number boxes in two rows, a meter that follows the stereo knob
 * and a read-out that follows the rate knob. The constructor styles and registers the boxes;
 * attaching then binds them and hooks up the two knobs that drive the meter and read-out. Layout
 * also sets the read-out's area and the display scale, so it has to run before the read-out image
 * is rendered.
 */
#include "gui/fxrack/VxRackFx_CombPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

using Helpers = VxRackFx_PanelHelpers;

VxRackFx_CombPanel::VxRackFx_CombPanel (FxDataModelBase* modelIn)
    : VxRackFx_UnitPanel (modelIn, "Comb", "fx_comb_", 1.02667)
{
    readoutStyle.title = "Comb";
    struct Box
    {
        VxModulatableNumbBox2* box;
        const char* tooltip;
    };
    for (const auto& b : { Box { &rateBox, "Sets the rate of the modulation signal" },
                           Box { &depthBox, "Sets the depth of the delay time modulation" },
                           Box { &delayBox, "Sets the delay time" }, Box { &feedbackBox, "Sets the feedback level" },
                           Box { &stereoBox, "Sets the stereo spread" }, Box { &mixBox, "Sets the mix level" } })
        Helpers::addStyledNumbBox (*this, *b.box, b.tooltip, false);
    VxStyleProperties::writeFlag (feedbackBox.mainKnob, "bipolar", true);
    addAndMakeVisible (meter);

    registerNumbBox (rateBox, "fx_comb_rate", modRateToText, false, 0.2f);
    registerNumbBox (depthBox, "fx_comb_depth", Helpers::percentToText, false, 0.5f);
    registerNumbBox (delayBox, "fx_comb_delay", combDelayToText, false, 0.1f);
    registerNumbBox (feedbackBox, "fx_comb_fb", Helpers::signedAmountToText, false, 0.5f);
    registerNumbBox (stereoBox, "fx_comb_stereo", Helpers::percentToText, false, 0.0f);
    registerNumbBox (mixBox, "fx_comb_mix", Helpers::percentToText, false, 0.5f);
}

void VxRackFx_CombPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    VxRackFx_UnitPanel::attachParameters (state);
    // The callbacks capture this panel, which is sound only because the knobs are its own members
    // and cannot outlive it.
    rateBox.mainKnob.onValueChange = [this] { restartReadout (12); };
    stereoBox.mainKnob.onValueChange = [this] { meter.setLevel ((float) stereoBox.mainKnob.getValue()); };
    // The callback reports later changes only, so the meter is given the knob's current value once
    // here.
    meter.setLevel ((float) stereoBox.mainKnob.getValue());
    restartReadout (500);
}

juce::String VxRackFx_CombPanel::modRateToText (double v)
{
    if (! std::isfinite (v))
        v = 0.0;
    // An exponential sweep from 0.1 Hz at 0 to 20 Hz at 1, finer at the low end. At 0.2, 32^0.2 =
    // 2, so f = 0.1 + 19.9 / 31 = 0.7419, shown as 0.74 Hz. Inputs from 0 to 1 stay in the
    // two-decimal branch.
    const double f = 0.1 + 19.9 * (std::pow (32.0, v) - 1.0) / 31.0;
    if (f < 1000.0)
        return juce::String (f < 100.0 ? std::floor (100.0 * f) * 0.01 : std::floor (10.0 * f) * 0.1) + " Hz";
    return juce::String (std::floor (f / 10.0) * 0.01) + " kHz";
}

juce::String VxRackFx_CombPanel::combDelayToText (double v)
{
    if (! std::isfinite (v))
        v = 0.0;
    // Spans 0 to 3 ms in steps of 0.01, cut downwards: 0.5 gives 150, shown as 1.5 ms.
    return juce::String (std::floor (300.0 * v) * 0.01) + " ms";
}

juce::StringArray VxRackFx_CombPanel::readoutTexts()
{
    // Uses the rate box's own text function, so box and read-out show the same figure.
    return { modRateToText (rateBox.mainKnob.getValue()) };
}

void VxRackFx_CombPanel::resized()
{
    layoutHeader();
    layoutBody();
    // Shows a placeholder at the new size. It comes last because layoutBody has just updated the
    // read-out area.
    renderReadoutImage ({ "--" });
}

void VxRackFx_CombPanel::parentHierarchyChanged()
{
    // JUCE also makes this call when the panel or a parent is removed, so the read-out restarts
    // only if the panel is showing.
    if (ShowingWatch::isShowing (*this))
        restartReadout (50);
}

void VxRackFx_CombPanel::layoutBody()
{
    bodyShape.clear();
    // Refreshed even when the unit is minimised; without a primary display the scale falls back to
    // 1.
    displayScale = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                       ? (float) juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale
                       : 1.0f;
    if (minimiseButton.getToggleState())
        return;
    const auto b = bodyArea.toNearestInt();
    const int w = b.getWidth(), h = b.getHeight();
    const int mv = juce::jlimit (2, 10, (int) (0.022 * h)), mh = juce::jlimit (2, 10, (int) (0.029 * w));
    const int inner = juce::jmax (0, w - 2 * mh);
    const int x1 = b.getX() + mh + juce::jmin (1, inner), y1 = b.getY() + mv;
    const int W = inner - juce::jmin (1, inner), H = juce::jmax (0, h - 2 * mv);
    // The lower two thirds hold the controls, the rest the read-out with the meter below it. For H
    // = 150: Hc = 100, Hu = 50, S = 10 and t = 2, so the meter starts at 42 and is 6 high, while
    // the read-out takes the top 38.
    const int Hc = juce::jmin (H, (int) (0.67 * H)), Hu = H - Hc;
    const int S = juce::jmin (Hu, (int) (0.2 * Hu));
    const int t = (int) (0.23 * S);
    meter.setBounds (x1 + 1, y1 + Hu - S + t, juce::jmax (0, W - 2), juce::jmax (0, S - 2 * t));
    const int R = (Hu - S) - juce::jmin (Hu - S, juce::jmax (1, (int) (0.05 * (Hu - S))));
    readoutArea = juce::Rectangle<int> (x1, y1, W, R).toFloat();
    bodyShape.addRoundedRectangle ((float) x1 + 1.0f, (float) (y1 + Hu) + 1.0f, (float) juce::jmax (0, W - 2),
                                   (float) juce::jmax (0, Hc - 2), 2.0f);

    const int mg = (int) (0.05 * Hc);
    const int Hc2 = juce::jmax (0, Hc - 2 * mg);
    // Two rows of equal box height. For Hc = 100: mg = 5, Hc2 = 90, R1 = R2 = 45, J = 2 and B =
    // 43, so the second row starts 47 below the first and ends exactly at 90.
    const int R1 = juce::jmin (Hc2, (int) (0.5 * Hc2)), R2 = Hc2 - R1;
    const int J = juce::jmax (1, (int) (0.05 * R2));
    const int B = R2 - juce::jmin (R2, J);
    // Three columns centred in W. For W = 250: D = 72, spare 34, G = 8 and a left margin of 9, so
    // the columns start at 9, 89 and 169 and leave 9 on the right.
    const int D = juce::jmax (0, (int) (0.29 * W));
    const int G = (int) (0.25 * (W - 3 * D));
    const int xL = x1 + (W - 3 * D - 2 * G) / 2;
    const int row1 = y1 + Hu + mg;
    const int row2 = row1 + R2 + juce::jmin (R1, J) + (R1 - juce::jmin (R1, J)) / 2 - B / 2;
    VxModulatableNumbBox2* top[] = { &rateBox, &depthBox, &delayBox };
    VxModulatableNumbBox2* bottom[] = { &feedbackBox, &stereoBox, &mixBox };
    for (int i = 0; i < 3; ++i)
    {
        top[i]->setBounds (xL + i * (D + G), row1, D, B);
        bottom[i]->setBounds (xL + i * (D + G), row2, D, B);
    }
}

void VxRackFx_CombPanel::applyColourTheme()
{
    meter.setColourTheme (themeIndex);
    VxRackFx_UnitPanel::applyColourTheme();
}

void VxRackFx_CombPanel::setUnitEnabled (bool on)
{
    meter.setEnabled (on);
    VxRackFx_UnitPanel::setUnitEnabled (on);
}
