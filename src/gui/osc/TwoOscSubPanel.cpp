/*
 * Supplies the sub strip's texts and font sizes to SubOscStripBase.
 */
#include "gui/osc/TwoOscSubPanel.h"

TwoOscSubPanel::TwoOscSubPanel() : SubOscStripBase ("SUB", "Sets the waveform of the sub oscillator", false, false)
{
    setLabelFonts (0.8, "Medium", 0.8);
    masterSelector.setFontSize (0.65f);
}
