/*
 * Runs the functions that turn knob values into display texts over one table of inputs and
 * expected strings. The rows favour values where cutting and rounding differ, and the ends of each
 * range.
 */
#include <gtest/gtest.h>

#include "gui/osc/OscUnitControls.h"
#include "gui/osc/Torvin_MixerPanel.h"
#include "gui/osc/TwoOscWavePanel.h"
#include "gui/osc/XyControlPanel.h"

#include <functional>

namespace
{
struct TextCase
{
    const char* what;
    // A std::function holds both the plain functions and the lambdas, which are needed where a
    // text function takes a further argument.
    std::function<juce::String (double)> text;
    double value;
    const char* expected;
};

using C = OscUnitControls;

// Cents are the value times 50: 0.499 gives 24.95, which the cent text cuts to 24 and the readout
// rounds to 25. Phase 0 means random and 1 to 101 span 0 to 360 degrees, so 51 gives (51 - 1) *
// 3.6 = 180. The two balance shares are cut separately and need not add up to 100, as 0.29 shows
// with 71 and 28. Just beside the pan centre the sides differ: L starts at 2, R at 1.
const TextCase cases[] = {
    { "semitone", C::semitoneText, 0.0, "0 st" },
    { "semitone", C::semitoneText, 7.0, "+7 st" },
    { "semitone", C::semitoneText, -12.0, "-12 st" },
    { "semitone readout", C::flooredSemitoneText, -3.0, "-3 st" },
    { "cent", C::formatCentText, 0.5, "+25 cent" },
    { "cent", C::formatCentText, -0.37, "-18 cent" },
    { "cent", C::formatCentText, 0.0, "0 cent" },
    { "cent", C::formatCentText, -1.0, "-50 cent" },
    { "cent", C::formatCentText, 0.499, "+24 cent" },
    { "cent readout", C::roundedCentText, -0.37, "-18 cent" },
    { "cent readout", C::roundedCentText, 0.499, "+25 cent" },
    { "cent readout", C::roundedCentText, -1.0, "-50 cent" },
    { "phase", C::phaseText, 0.0, "Rnd" },
    { "phase", C::phaseText, 1.0, "0" },
    { "phase", C::phaseText, 51.0, "180" },
    { "phase", C::phaseText, 101.0, "360" },
    { "percent", C::percentText, 0.0, "Rnd" },
    { "percent", C::percentText, 101.0, "100%" },
    { "pulse width", C::pulseWidthText, 0.0, "10%" },
    { "pulse width", C::pulseWidthText, 1.0, "90%" },
    { "whole percent", [] (double v) { return C::wholePercentText (v); }, 1.0, "100%" },
    { "velocity", [] (double v) { return C::wholePercentText (v, {}); }, 0.375, "37" },
    { "velocity", [] (double v) { return C::wholePercentText (v, {}); }, 0.005, "0" },
    { "wave balance", TwoOscWavePanel::balanceText, 0.25, "Saw: 75 / Pulse: 25" },
    { "wave balance", TwoOscWavePanel::balanceText, 0.29, "Saw: 71 / Pulse: 28" },
    { "mixer level", Torvin_MixerPanel::levelText, 1.0, "100" },
    { "mixer level", Torvin_MixerPanel::levelText, 0.459, "45" },
    { "mixer pan", Torvin_MixerPanel::panText, 0.5, "C" },
    { "mixer pan", Torvin_MixerPanel::panText, 0.0, "L: 64" },
    { "mixer pan", Torvin_MixerPanel::panText, 1.0, "R: 64" },
    { "mixer pan", Torvin_MixerPanel::panText, 0.49999, "L: 2" },
    { "mixer pan", Torvin_MixerPanel::panText, 0.50001, "R: 1" },
    { "phase-shape axis", XyControlPanel::axisText, 0.5, "0.5" },
    { "phase-shape axis", XyControlPanel::axisText, 0.1234, "0.123" },
    { "y multiplier", XyControlPanel::multiplierText, 1.0, "x1" },
    { "y multiplier", XyControlPanel::multiplierText, 2.5, "x2.5" },
    { "y multiplier", XyControlPanel::multiplierText, 2.345, "x2.34" },
};

TEST (OscValueTexts, EveryTextOfTheTable)
{
    // Several rows share a name, so the message adds the value; a failing row does not stop the
    // ones after it.
    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.value), juce::String (c.expected)) << c.what << " at " << c.value;
}
} // namespace
