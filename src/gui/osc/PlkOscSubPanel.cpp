/*
 * Configures SubOscStripBase as a horizontal SUB OSC strip with its own font sizes.
 */
#include "gui/osc/PlkOscSubPanel.h"

PlkOscSubPanel::PlkOscSubPanel() : SubOscStripBase ("SUB OSC", "Sets the waveform of sub oscillator", true, true)
{
    setLabelFonts (0.84, "SemiBold", 1.05);
    octaveSelector.setFontSize (0.9f);
    horizontal = true;
}
