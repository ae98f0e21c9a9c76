/*
 * Adds three modulation controls in a side section to the delay unit. The constructor builds the
 * inherited controls first, then its own, and registers both sets. layoutBody runs the base layout
 * and then repeats the row split with room for the side section, so that the new controls share
 * the delay's rows.
 */
#include "gui/fxrack/VxRackFx_ModDelayPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"

VxRackFx_ModDelayPanel::VxRackFx_ModDelayPanel (FxDataModelBase* modelIn)
    : VxRackFx_DelayPanel (modelIn, "Mod Delay", "fx_moddelay_", 1.34222)
{
    buildDelayControls();
    VxRackFx_PanelHelpers::addStyledNumbBox (*this, modRateBox, "Sets the modulation speed", false);
    VxRackFx_PanelHelpers::addStyledNumbBox (*this, modDepthBox, "Sets the modulation depth", false);
    setupSideCombo (modWaveBox, "Selects the waveform of the modulation signal", { "Tri", "Rnd" });

    registerDelayBoxes();
    const auto& p = getIdPrefix();
    registerNumbBox (modRateBox, p + "mrate", [] (double x) { return modRateToText (x); }, false, 0.5f);
    registerNumbBox (modDepthBox, p + "mdep", [] (double x) { return VxRackFx_PanelHelpers::percentToText (x); }, false,
                     0.5f);
    registerCombo (modWaveBox, p + "mwave", 0);
}

VxRackFx_ModDelayPanel::~VxRackFx_ModDelayPanel()
{
    // Has to happen here: the modulation boxes are members of this class and are already destroyed
    // when the base destructor starts.
    releaseControls();
}

juce::String VxRackFx_ModDelayPanel::modRateToText (double x)
{
    if (! std::isfinite (x))
        x = 0.0;
    // Exponential sweep from 0.05 to 5 Hz, so x = 0.5 gives 0.5 Hz. The factor 100.1 below keeps a
    // product just under a whole hundredth from being floored to the one before: 0.5 becomes
    // 50.05, then 50.
    const double f = std::exp ((std::log (5.0) - std::log (0.05)) * x + std::log (0.05));
    return juce::String (std::floor (100.1 * f) * 0.01) + " Hz";
}

void VxRackFx_ModDelayPanel::layoutBody()
{
    VxRackFx_DelayPanel::layoutBody();
    if (minimiseButton.getToggleState())
        return;
    // Drops the shape left by the base layout before the rows are split again.
    bodyShape.clear();
    juce::Rectangle<int> side;
    const auto rows = layoutDelayRows (0.0165f, 0.255f, 0.05f, 0.175f, 0.293f, side);
    const int bw = timeBox.getWidth();
    // Insets the side controls by 7.5% of a delay box on each side: for bw = 80, k is 6 and w is
    // 68.
    const int k = (int) (0.075 * bw);
    const int x = side.getX() + side.getWidth() / 2 - bw / 2 + k;
    const int w = juce::jmax (0, bw - 2 * k);
    modRateBox.setBounds (x, rows.row1Y, w, rows.boxHeight);
    modDepthBox.setBounds (x, rows.row2Y, w, rows.boxHeight);
    modWaveBox.setBounds (x, rows.selectors.getY(), w, rows.itemHeight);
}
