/*
 * Runs a distortion unit with a mode selector and five number boxes in a grid of three rows by two
 * columns. The boxes are registered with the base class under their parameter ids, each with a
 * text function and an initial value. The selector is not registered that way, so the attach,
 * theme, reset, load and enable methods handle it next to the base call. The text functions
 * replace non-finite values before formatting.
 */
#include "gui/fxrack/VxRackFx_OdDistPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

using Helpers = VxRackFx_PanelHelpers;

namespace
{
double finiteOr0 (double x)
{
    return std::isfinite (x) ? x : 0.0;
}
} // namespace

VxRackFx_OdDistPanel::VxRackFx_OdDistPanel (FxDataModelBase* modelIn)
    : VxRackFx_UnitPanel (modelIn, "OD/Dist", "fx_oddist_", (double) 0.853333f)
{
    addAndMakeVisible (modeSelector);
    Helpers::addStyledNumbBox (*this, driveBox, "Sets the drive level", false);
    Helpers::addStyledNumbBox (*this, preFilterBox, "Sets the  cutoff frequency of the pre HP/LP filter", true);
    Helpers::addStyledNumbBox (*this, postFilterBox, "Sets the  cutoff frequency of the post HP/LP filter", true);
    Helpers::addStyledNumbBox (*this, outGainBox, "Sets the output gain", false);
    Helpers::addStyledNumbBox (*this, dryWetBox, "Sets the dry/wet balance", true);
    // The gain runs both ways from zero; outGainToText prints a sign for either side.
    VxStyleProperties::writeFlag (outGainBox.mainKnob, "bipolar", true);

    registerNumbBox (driveBox, "fx_oddist_drive", driveToText, false, 0.0f);
    // Both filters start at 0.5, the exact value that filterToText shows as OFF.
    registerNumbBox (preFilterBox, "fx_oddist_prefilt", filterToText, false, 0.5f);
    registerNumbBox (postFilterBox, "fx_oddist_postfilt", filterToText, false, 0.5f);
    registerNumbBox (outGainBox, "fx_oddist_out", outGainToText, false, 0.0f);
    registerNumbBox (dryWetBox, "fx_oddist_mix", Helpers::dryWetToText, false, 1.0f);
}

void VxRackFx_OdDistPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    modeSelector.attachToParameter (state, "fx_oddist_mode");
    VxRackFx_UnitPanel::attachParameters (state);
}

juce::String VxRackFx_OdDistPanel::driveToText (double x)
{
    // Shown as a whole percentage without a unit: 0.256 reads 26.
    return juce::String (Helpers::roundHalfEven (100.0 * finiteOr0 (x)));
}

juce::String VxRackFx_OdDistPanel::filterToText (double x)
{
    // Falls back to the centre, so an unusable value reads OFF and not as a low-pass setting.
    if (! std::isfinite (x))
        x = 0.5;
    if (x == 0.5)
        return "OFF";
    // The number counts down towards the centre on the LP side and up from it on the HP side: 0
    // reads LP 100, 0.25 reads LP 50 and 0.75 reads HP 51.
    if (x < 0.5)
        return "LP " + juce::String ((int) std::floor (100.0 - 198.0 * x));
    return "HP " + juce::String ((int) std::floor (200.0 * x - 99.0));
}

juce::String VxRackFx_OdDistPanel::outGainToText (double x)
{
    x = finiteOr0 (x);
    // Full scale is 12 dB, cut to tenths, so 0.5 reads as +6 dB. The floor goes downwards for
    // negative values too: -0.13 is -15.6 tenths and reads -1.6 dB.
    return (x > 0.0 ? "+" : "") + juce::String (std::floor (120.0 * x) / 10.0) + " dB";
}

void VxRackFx_OdDistPanel::layoutBody()
{
    bodyShape.clear();
    if (minimiseButton.getToggleState())
        return;
    const auto body = bodyArea.toNearestInt();
    const int my = juce::jlimit (2, 10, (int) (0.022 * body.getHeight()));
    const int mx = juce::jlimit (2, 10, (int) (0.035 * body.getWidth()));
    auto inner = body.reduced (mx, my);
    inner.removeFromLeft (juce::jmin (1, inner.getWidth()));
    const int W = inner.getWidth(), H = inner.getHeight();
    bodyShape.addRoundedRectangle ((float) inner.getX() + 1.0f, (float) inner.getY() + 1.0f, (float) juce::jmax (W - 2, 0),
                                   (float) juce::jmax (H - 2, 0), 2.0f);

    const auto grid = inner.reduced ((int) (0.055 * W), (int) (0.05 * H));
    const int Aw = grid.getWidth(), Ah = grid.getHeight();
    const int rh = juce::jmax ((int) (0.32 * Ah), 0);
    // Each of the two gaps takes three quarters of the spare height, so the block is a little
    // taller than the grid, and y1 moves up to keep it centred. For Ah = 200, rh is 64, rg is 6
    // and the rows start at -2, 68 and 138 from the grid's top.
    const int rg = (int) (0.75 * (Ah - 3 * rh));
    const int y1 = grid.getY() + (int) (0.5 * (Ah - 3 * rh - 2 * rg));
    const int cl = juce::jmin ((int) (0.475 * Aw), Aw);
    // The right column is measured back from the right edge, which leaves the spare width between
    // the columns.
    const int cr = juce::jmin (cl, Aw - cl);
    const int xl = grid.getX(), xr = grid.getRight() - cr;
    const int rows[] = { y1, y1 + rh + rg, y1 + 2 * (rh + rg) };

    modeSelector.setBounds (juce::Rectangle<int> (xl, rows[0], cl, rh).reduced ((int) (0.055 * cl), (int) (0.05 * rh)));
    driveBox.setBounds (xr, rows[0], cr, rh);
    preFilterBox.setBounds (xl, rows[1], cl, rh);
    postFilterBox.setBounds (xr, rows[1], cr, rh);
    outGainBox.setBounds (xl, rows[2], cl, rh);
    dryWetBox.setBounds (xr, rows[2], cr, rh);
}

void VxRackFx_OdDistPanel::applyColourTheme()
{
    modeSelector.setColourTheme (themeIndex);
    VxRackFx_UnitPanel::applyColourTheme();
}

void VxRackFx_OdDistPanel::initialiseUnit()
{
    VxRackFx_UnitPanel::initialiseUnit();
    modeSelector.selectValue (0.0f);
}

void VxRackFx_OdDistPanel::loadUnitState (const juce::ValueTree& state)
{
    // An invalid tree leaves the unit as it is.
    if (! state.isValid())
        return;
    VxRackFx_UnitPanel::loadUnitState (state);
    // Going through text accepts a mode stored as a number or as a string. A missing property
    // becomes empty text and selects mode 0.
    modeSelector.selectValue ((float) state.getProperty ("fx_oddist_mode").toString().getIntValue());
}

void VxRackFx_OdDistPanel::setUnitEnabled (bool on)
{
    VxRackFx_UnitPanel::setUnitEnabled (on);
    modeSelector.setEnabled (on);
}
