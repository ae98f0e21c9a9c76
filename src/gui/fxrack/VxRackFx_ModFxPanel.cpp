/*
 * Builds a modulation-effect panel from a table of box specs and a set of layout proportions. The
 * first spec must be the rate: its value and text function feed the read-out, and changing it
 * restarts the read-out timer. When the layout asks for a meter, the box at stereoIndex drives its
 * level. Layout runs before the read-out is refreshed, because it sets the read-out area and the
 * display scale.
 */
#include "gui/fxrack/VxRackFx_ModFxPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

VxRackFx_ModFxPanel::VxRackFx_ModFxPanel (FxDataModelBase* modelIn, const juce::String& title,
                                          const juce::String& readoutTitle, const juce::String& prefix,
                                          double factor, const std::vector<BoxSpec>& specs, Layout l, int stereoBox)
    : VxRackFx_UnitPanel (modelIn, title, prefix, factor), layout (l), stereoIndex (stereoBox)
{
    readoutStyle.title = readoutTitle;
    for (const auto& spec : specs)
    {
        // The array owns the boxes in spec order, and both boxes[0] and stereoIndex rely on that
        // order.
        auto* box = boxes.add (new VxModulatableNumbBox2 (spec.label, true, 0.25f));
        VxRackFx_PanelHelpers::addStyledNumbBox (*this, *box, spec.tooltip, false);
        if (spec.bipolar)
            VxStyleProperties::writeFlag (box->mainKnob, "bipolar", true);
        registerNumbBox (*box, prefix + spec.suffix, spec.text, false, spec.initValue);
    }
    // Needs at least one spec, as front() on an empty vector is undefined.
    rateText = specs.front().text;
    if (layout.meter)
        addAndMakeVisible (meter);
}

void VxRackFx_ModFxPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    VxRackFx_UnitPanel::attachParameters (state);
    boxes[0]->mainKnob.onValueChange = [this] { restartReadout (10); };
    // A negative stereoIndex means no box drives the meter. It must not be 0 either, since the
    // handler set here would then replace the read-out handler above.
    if (layout.meter && stereoIndex >= 0)
    {
        auto& stereo = boxes[stereoIndex]->mainKnob;
        stereo.onValueChange = [this, &stereo] { meter.setLevel ((float) stereo.getValue()); };
        // The handler only fires on later changes, so the meter is given the current value here.
        meter.setLevel ((float) stereo.getValue());
    }
}

juce::String VxRackFx_ModFxPanel::frequencyText (double f)
{
    // NaN or infinity is shown as 0 Hz. Values are cut, not rounded, so they never reach the next
    // unit early: 99.999 reads 99.99 Hz, 440.27 reads 440.2 Hz and 1234 reads 1.23 kHz.
    if (! std::isfinite (f))
        f = 0.0;
    if (f < 100.0)
        return juce::String (std::floor (100.0 * f) / 100.0) + " Hz";
    if (f < 1000.0)
        return juce::String (std::floor (10.0 * f) / 10.0) + " Hz";
    return juce::String (std::floor (f / 10.0) / 100.0) + " kHz";
}

juce::StringArray VxRackFx_ModFxPanel::readoutTexts()
{
    return { rateText (boxes[0]->mainKnob.getValue()) };
}

void VxRackFx_ModFxPanel::timerCallback (int timerId)
{
    // Hidden: the first paint when shown renders.
    if (timerId == 0 && deferReadoutWhileHidden())
        return;
    VxRackFx_UnitPanel::timerCallback (timerId);
}

void VxRackFx_ModFxPanel::resized()
{
    layoutHeader();
    layoutBody();
    if (layout.resizeRefreshMs > 0)
        restartReadout (layout.resizeRefreshMs);
    else
        renderReadoutImage ({ "--" });
}

void VxRackFx_ModFxPanel::layoutBody()
{
    bodyShape.clear();
    // Falls back to 1 when no primary display is reported. It is set ahead of the minimised check,
    // so it is refreshed in both states.
    displayScale = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                       ? (float) juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale
                       : 1.0f;
    if (minimiseButton.getToggleState())
        return;
    const auto b = bodyArea.toNearestInt();
    const int my = juce::jlimit (2, 10, (int) (0.022 * b.getHeight()));
    const int mx = juce::jlimit (2, 10, (int) (layout.marginX * (float) b.getWidth()));
    juce::Rectangle<int> A (b.getX() + mx, b.getY() + my, juce::jmax (b.getWidth() - 2 * mx, 0),
                            juce::jmax (b.getHeight() - 2 * my, 0));
    A.removeFromLeft (juce::jmin (1, A.getWidth()));
    const int fullHeight = A.getHeight();
    // Areas are cut from the bottom up: controls, then the optional meter strip, then a gap of at
    // least one pixel. What is left of A becomes the read-out.
    const auto K = A.removeFromBottom ((int) (layout.controlShare * (float) fullHeight));
    if (layout.meter)
    {
        const int n = (int) (0.2 * A.getHeight());
        const auto strip = A.removeFromBottom (n);
        // Pads the meter above and below: a strip 20 pixels high gives v = 4 and a meter 12 high.
        const int v = (int) (0.23 * strip.getHeight());
        meter.setBounds (A.getX() + 1, strip.getY() + v, juce::jmax (A.getWidth() - 2, 0),
                         juce::jmax (strip.getHeight() - 2 * v, 0));
    }
    A.removeFromBottom (juce::jmax ((int) (layout.readoutGap * (float) A.getHeight()), 1));
    readoutArea = A.toFloat();
    bodyShape.addRoundedRectangle ((float) K.getX() + 1.0f, (float) K.getY() + 1.0f, (float) juce::jmax (K.getWidth() - 2, 0),
                                   (float) juce::jmax (K.getHeight() - 2, 0), 2.0f);

    const int e = (int) (0.05 * K.getHeight());
    const juce::Rectangle<int> I (K.getX(), K.getY() + e, K.getWidth(), juce::jmax (K.getHeight() - 2 * e, 0));
    // The upper half takes the odd pixel: a height of 101 splits into U = 51 and L = 50.
    const int L = (int) (0.5 * I.getHeight()), U = I.getHeight() - L;
    const int gv = juce::jmax ((int) (0.05 * U), 1);
    const int hb = U - juce::jmin (gv, U);
    const int gl = juce::jmin (gv, L);
    const int n = layout.columns;
    const int wb = (int) ((n == 3 ? 0.29 : 0.435) * I.getWidth());
    // A quarter of the spare width goes into each gap and the rest into the side margins. With
    // three columns and a width of 210, wb is 60, gh is 7 and the row starts 8 pixels in.
    const int gh = (int) (0.25 * (I.getWidth() - n * wb));
    const int x0 = K.getX() + (I.getWidth() - n * wb - (n - 1) * gh) / 2;
    const int lowerY = (I.getY() + U + gl) + (L - gl) / 2 - hb / 2;
    // Boxes fill the upper row first and the others go below, so with three columns the fourth box
    // sits under the first.
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setBounds (x0 + (i % n) * (wb + gh), i < n ? I.getY() : lowerY, wb, hb);
}

void VxRackFx_ModFxPanel::applyColourTheme()
{
    if (layout.meter)
        meter.setColourTheme (themeIndex);
    VxRackFx_UnitPanel::applyColourTheme();
}

void VxRackFx_ModFxPanel::setUnitEnabled (bool on)
{
    meter.setEnabled (on);
    VxRackFx_UnitPanel::setUnitEnabled (on);
}
