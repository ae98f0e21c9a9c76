/*
 * Extends the shared delay panel with a side section holding two bit crusher boxes and a mode
 * selector. The constructor builds and registers the delay's controls before its own, and the
 * destructor releases controls while the members still exist. Layout runs the base first, then
 * lays the rows out again with room at the side.
 */
#include "gui/fxrack/VxRackFx_LofiDelayPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"

VxRackFx_LofiDelayPanel::VxRackFx_LofiDelayPanel (FxDataModelBase* modelIn)
    : VxRackFx_DelayPanel (modelIn, "Lofi Delay", "fx_lofidelay_", (double) 1.34222f)
{
    buildDelayControls();
    VxRackFx_PanelHelpers::addStyledNumbBox (*this, bitDepthBox, "Sets the bit depth", false);
    VxRackFx_PanelHelpers::addStyledNumbBox (*this, crusherCutoffBox, "Sets the lowpass cutoff of the bit crusher",
                                             false);
    setupSideCombo (crusherModeBox, "Selects the mode of the bit crusher", { "Mode1", "Mode2", "Mode3" });

    registerDelayBoxes();
    const auto& p = getIdPrefix();
    registerNumbBox (bitDepthBox, p + "bit", [] (double x) { return bitDepthToText (x); }, false, 0.4f);
    registerNumbBox (crusherCutoffBox, p + "lofilp", [] (double x) { return crusherCutoffToText (x); }, false, 1.0f);
    registerCombo (crusherModeBox, p + "mode", 0);
}

VxRackFx_LofiDelayPanel::~VxRackFx_LofiDelayPanel()
{
    // Called here because the side boxes and the combo are members of this class and are already
    // destroyed by the time the base destructor runs.
    releaseControls();
}

// Maps upwards from 2 bits: 0.4 gives 7.8 and reads 8 Bit.
juce::String VxRackFx_LofiDelayPanel::bitDepthToText (double x)
{
    if (! std::isfinite (x))
        x = 0.0;
    return juce::String (VxRackFx_PanelHelpers::roundHalfEven (14.5 * x + 2.0)) + " Bit";
}

void VxRackFx_LofiDelayPanel::layoutBody()
{
    VxRackFx_DelayPanel::layoutBody();
    if (minimiseButton.getToggleState())
        return;
    bodyShape.clear();
    juce::Rectangle<int> side;
    const auto rows = layoutDelayRows (0.0165f, 0.255f, 0.05f, 0.175f, 0.293f, side);
    // The side controls copy the time box's width, read after both layout calls, less a small
    // inset. With bw = 90 and a side width of 110, k is 6, w is 78 and x is 16 in from the edge,
    // which centres them.
    const int bw = timeBox.getWidth();
    const int k = (int) (0.075 * bw);
    const int x = side.getX() + side.getWidth() / 2 - bw / 2 + k;
    const int w = juce::jmax (0, bw - 2 * k);
    bitDepthBox.setBounds (x, rows.row1Y, w, rows.boxHeight);
    crusherCutoffBox.setBounds (x, rows.row2Y, w, rows.boxHeight);
    crusherModeBox.setBounds (x, rows.selectors.getY(), w, rows.itemHeight);
}
