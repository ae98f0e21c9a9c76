/*
 * Sets up the four-box frequency shifter panel and turns knob values into display text. The
 * constructor hands a table of boxes and a list of grid cells to the shared shifter base, and the
 * base's read-out asks readoutTexts for its single line. That line uses the same shiftToText as
 * the Freq box, so the two agree.
 */
#include "gui/fxrack/VxRackFx_FreqShifterPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"

// Keep Freq as the first row, because readoutTexts formats boxes[0] as the shift. The cell pairs
// match the rows by position, which puts Dry/Wet at { 1, 1 } and Gain at { 0, 1 }.
VxRackFx_FreqShifterPanel::VxRackFx_FreqShifterPanel (FxDataModelBase* modelIn)
    : VxRackFx_ShifterPanel (modelIn, "Freq Shifter", "FREQ SHIFTER", "fx_freqshift_", 0.768889,
                             { { "Freq", "freq", "Sets the frequency", shiftToText, 0.0f, false, true, true },
                               { "NSB", "nsb", "Sets the mix level of the negative sideband signal", hundredthsToText, 0.0f,
                                 false, false, false },
                               { "Dry/Wet", "dw", "Sets the dry/wet balance", VxRackFx_PanelHelpers::dryWetToText, 1.0f, true,
                                 false, false },
                               { "Gain", "gain", "Sets the output gain", gainToText, 0.0f, false, true, false } },
                             { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, 2)
{
}

void VxRackFx_FreqShifterPanel::resized()
{
    layoutHeader();
    layoutBody();
    restartReadout (100);
}

juce::StringArray VxRackFx_FreqShifterPanel::readoutTexts()
{
    return { shiftToText (boxes[0]->mainKnob.getValue()) };
}

juce::String VxRackFx_FreqShifterPanel::shiftToText (double x)
{
    // Zero and non-finite values have no sign to show, so they become dashes.
    if (! std::isfinite (x) || x == 0.0)
        return "----";
    // An exponential curve gives finer control near zero. For x = -0.25 the power is 2.828, c is
    // 29.045 and the text reads -29.04 Hz.
    const double c = 1000.8 * (std::exp (std::abs (x) * std::log (64.0)) - 1.0) / 63.0;
    const double n = c < 100.0 ? std::floor (100.0 * c) / 100.0 : c < 1000.0 ? std::floor (10.0 * c) / 10.0 : std::floor (c);
    return juce::String (x > 0.0 ? "+" : "-") + juce::String (n) + " Hz";
}

juce::String VxRackFx_FreqShifterPanel::hundredthsToText (double x)
{
    return juce::String ((int) std::floor (100.0 * (std::isfinite (x) ? x : 0.0)));
}

// Floors to tenths, downwards for negative gains too: -0.301 gives -36.12, then -37, then -3.7 dB.
juce::String VxRackFx_FreqShifterPanel::gainToText (double x)
{
    return juce::String (std::floor (120.0 * (std::isfinite (x) ? x : 0.0)) / 10.0) + " dB";
}
