/*
 * Extends the shared delay panel with four pitch and grain boxes in a captioned side section. The
 * constructor builds and registers the delay's own controls, swaps the low-pass text, then
 * registers the extra boxes under the same parameter prefix. On layout the base runs first, then
 * the rows are laid out again to leave room for the side section. That pass also sets the caption
 * rectangle which paint uses.
 */
#include "gui/fxrack/VxRackFx_GrainDelayPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

using Helpers = VxRackFx_PanelHelpers;

VxRackFx_GrainDelayPanel::VxRackFx_GrainDelayPanel (FxDataModelBase* modelIn)
    : VxRackFx_DelayPanel (modelIn, "Grain Delay", "fx_graindelay_", (double) 1.56889f)
{
    buildDelayControls();
    Helpers::addStyledNumbBox (*this, tuneBox, "Shifts the pitch of the delayed signal, -12 to +12 semitones", false);
    VxStyleProperties::writeFlag (tuneBox.mainKnob, "bipolar", true);
    VxStyleProperties::writeNumber (tuneBox.mainKnob, "maxval", 12.0);
    Helpers::addStyledNumbBox (*this, fineBox, "Shifts the pitch of the delayed signal, -100 to +100 cents", false);
    VxStyleProperties::writeFlag (fineBox.mainKnob, "bipolar", true);
    VxStyleProperties::writeNumber (fineBox.mainKnob, "maxval", 2.0);
    Helpers::addStyledNumbBox (*this, grainLengthBox, "Sets the grain length", false);
    Helpers::addStyledNumbBox (*this, pitchRandomBox, "Sets the randomness level of the pitch shift", false);

    // Must come before the loop, which searches numbBoxes for the low-pass entry to replace its
    // text function and would find nothing if the delay boxes were not yet registered.
    registerDelayBoxes();
    // The grain delay's low-pass ends at 16 kHz.
    for (auto& entry : numbBoxes)
        if (entry.box == &lowPassBox)
            entry.text = [] (double x) { return grainLowPassToText (x); };
    const auto& p = getIdPrefix();
    registerNumbBox (tuneBox, p + "tune", [] (double v) { return tuneToText (v); }, false, 0.0f);
    registerNumbBox (fineBox, p + "fine", [] (double v) { return fineToText (v); }, false, 0.0f);
    registerNumbBox (grainLengthBox, p + "glen", [] (double v) { return grainLengthToText (v); }, false, 0.5f);
    registerNumbBox (pitchRandomBox, p + "ptchrnd", [] (double v) { return Helpers::percentToText (v); }, false, 0.0f);
}

// The value is already in semitones: 6.8 reads +7 st. Negative numbers bring their own minus sign,
// so only the plus is added.
juce::String VxRackFx_GrainDelayPanel::tuneToText (double v)
{
    if (! std::isfinite (v))
        v = 0.0;
    return juce::String (v > 0.0 ? "+" : "") + juce::String (Helpers::roundHalfEven (v)) + " st";
}

// One unit is a semitone, so 0.25 reads +25 cent.
juce::String VxRackFx_GrainDelayPanel::fineToText (double v)
{
    if (! std::isfinite (v))
        v = 0.0;
    return juce::String (v > 0.0 ? "+" : "") + juce::String (Helpers::roundHalfEven (100.0 * v)) + " cent";
}

// Maps 0 to 1 onto 15 to 90 ms, so 0.4 reads 45 ms.
juce::String VxRackFx_GrainDelayPanel::grainLengthToText (double v)
{
    if (! std::isfinite (v))
        v = 0.0;
    return juce::String (Helpers::roundHalfEven (75.0 * v + 15.0)) + " ms";
}

void VxRackFx_GrainDelayPanel::layoutBody()
{
    VxRackFx_DelayPanel::layoutBody();
    if (minimiseButton.getToggleState())
        return;
    // Drops the outline left by the base layout before the rows are laid out again. The call below
    // returns the side section's rectangle through its last argument.
    bodyShape.clear();
    juce::Rectangle<int> side;
    const auto rows = layoutDelayRows (0.0165f, 0.395f, 0.03f, 0.175f, 0.293f, side);
    // Makes two equal columns, one against each edge of the padded section. With sw = 110, q is 7,
    // G is 96 and L and R are both 46, which leaves a gap of 4.
    const int sw = side.getWidth();
    const int q = (int) (0.07 * sw);
    const int gx = side.getX() + q;
    const int G = juce::jmax (sw - 2 * q, 0);
    const int L = juce::jmin (G, (int) (0.48 * G));
    const int R = juce::jmin (G - L, L);
    tuneBox.setBounds (gx, rows.row1Y, L, rows.boxHeight);
    fineBox.setBounds (gx + G - R, rows.row1Y, R, rows.boxHeight);
    grainLengthBox.setBounds (gx, rows.row2Y, L, rows.boxHeight);
    pitchRandomBox.setBounds (gx + G - R, rows.row2Y, R, rows.boxHeight);
    const int h = rows.itemHeight;
    // The caption takes the selector row less about three tenths of its height: h = 25 gives 18.
    captionArea = juce::Rectangle<int> (gx, rows.selectors.getY(), G, h - juce::jmin (h, (int) (0.3 * h)));
}

void VxRackFx_GrainDelayPanel::paint (juce::Graphics& g)
{
    VxRackFx_DelayPanel::paint (g);
    // A minimised layout returns before it updates captionArea, so the old rectangle may remain
    // and the body shape has to be tested as well.
    if (bodyShape.isEmpty() || captionArea.isEmpty())
        return;
    g.setColour (themeColour (53));
    g.setFont (VxCLAF_Base::makeFont ("Medium", 1.05f * (float) captionArea.getHeight()));
    // Keeps the caption on one line, squeezing it to as little as 30 % of its width when space is
    // short.
    g.drawFittedText ("Grain Shifter", captionArea, juce::Justification::centred, 1, 0.3f);
}
