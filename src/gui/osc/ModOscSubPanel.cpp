/*
 * Configures the sub-oscillator strip by passing its texts and flags to SubOscStripBase, then
 * setting label fonts and the proportions in the base's vertical layout, which the base must
 * construct first.
 */
#include "gui/osc/ModOscSubPanel.h"

ModOscSubPanel::ModOscSubPanel() : SubOscStripBase ("SUB OSC", "Sets the waveform of sub oscillator", true, false)
{
    setLabelFonts (1.0, "Medium", 1.05);
    vertical.contentKind = 2;
    vertical.titleRow = 0.16f;
    vertical.titleInsetX = 0.10f;
    vertical.titleInsetY = 0.11f;
    vertical.titleGap = 0.03f;
    vertical.bottomMargin = 0.04f;
    vertical.waveRow = 0.23f;
    vertical.waveInsetX = 0.20f;
    vertical.waveInsetY = 0.05f;
    vertical.blockGap = 0.10f;
    vertical.fullWidthLabels = true;
}
