/*
 * Configures SubOscStripBase with a SUB title, label and selector font sizes, and the proportions
 * of its vertical layout.
 */
#include "gui/osc/PdOscOsc3Panel.h"

PdOscOsc3Panel::PdOscOsc3Panel() : SubOscStripBase ("SUB", "Sets the waveform of the sub oscillator", false, false)
{
    setLabelFonts (0.85, "Medium", 0.85);
    masterSelector.setFontSize (0.65f);
    vertical.contentKind = 1;
    vertical.titleRow = 0.18f;
    vertical.titleInsetY = 0.16f;
    vertical.waveRow = 0.21f;
    vertical.waveInsetY = 0.14f;
}
