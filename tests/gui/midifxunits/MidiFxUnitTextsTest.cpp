/*
 * Checks the texts that the MIDI effect panels show for their values. A table pairs a formatter
 * and an input with the exact text expected, and one test walks the table and calls the formatter
 * through a function pointer. A second test pins both ends of the curve function numerically. No
 * processor or panel is built, because the formatters take only a number.
 */
#include <gtest/gtest.h>

#include "gui/midifxunits/MidiFxUnitTexts.h"
#include "gui/midifxunits/VxMidiFX_Scaler.h"

namespace
{
// One table row. The function pointer fits free and static member functions alike, and what only
// labels the failure message, so several rows may share a name.
struct TextCase
{
    const char* what;
    juce::String (*text) (double);
    double value;
    const char* expected;
};

// Several rows fix the rounding direction as down, not to nearest: 0.015 gives 1%, and 0.5 of 127
// is 63.5 and gives 63. Down holds below zero too, so an offset of 0.5 reads +16.6% but -0.5 reads
// -16.7%. The sign follows the input and not the rounded figure, hence "+0%" for 0.001.
const TextCase cases[] = {
    { "octave", MidiFxUnitTexts::octave, 2, "+2" },
    { "octave", MidiFxUnitTexts::octave, 1, "+1" },
    { "octave", MidiFxUnitTexts::octave, 0, "0" },
    { "octave", MidiFxUnitTexts::octave, -1, "-1" },
    { "octave", MidiFxUnitTexts::octave, -2, "-2" },
    { "transpose", MidiFxUnitTexts::transpose, 12, "+12 st" },
    { "transpose", MidiFxUnitTexts::transpose, 0, "0 st" },
    { "transpose", MidiFxUnitTexts::transpose, -5, "-5 st" },
    { "transpose", MidiFxUnitTexts::transpose, -12, "-12 st" },
    { "harmony pitch", MidiFxUnitTexts::harmonyPitch, 12, "+12st" },
    { "harmony pitch", MidiFxUnitTexts::harmonyPitch, 0, "0st" },
    { "harmony pitch", MidiFxUnitTexts::harmonyPitch, -7, "-7st" },
    { "harmony pitch", MidiFxUnitTexts::harmonyPitch, -36, "-36st" },
    { "velocity ratio", MidiFxUnitTexts::percent, 1, "100%" },
    { "velocity ratio", MidiFxUnitTexts::percent, 0.01, "1%" },
    { "velocity ratio", MidiFxUnitTexts::percent, 0.015, "1%" },
    { "velocity ratio", MidiFxUnitTexts::percent, 2, "200%" },
    { "chance", MidiFxUnitTexts::percent, 0.5, "50%" },
    { "chance", MidiFxUnitTexts::percent, 0, "0%" },
    { "range", MidiFxUnitTexts::noteNumber, 1, "127" },
    { "range", MidiFxUnitTexts::noteNumber, 0.5, "63" },
    { "range", MidiFxUnitTexts::noteNumber, 0, "0" },
    { "root", VxMidiFX_Scaler::rootValueText, 0, "C" },
    { "root", VxMidiFX_Scaler::rootValueText, 2, "D" },
    { "root", VxMidiFX_Scaler::rootValueText, 11, "B" },
    { "root below range", VxMidiFX_Scaler::rootValueText, -3, "C" },
    { "root above range", VxMidiFX_Scaler::rootValueText, 14, "B" },
    { "synced delay", MidiFxUnitTexts::syncedDelay, 0, "1/16" },
    { "synced delay", MidiFxUnitTexts::syncedDelay, 15, "16/16" },
    { "free delay", MidiFxUnitTexts::freeDelay, 0, "30ms" },
    { "free delay", MidiFxUnitTexts::freeDelay, 0.5, "207.4ms" },
    { "free delay", MidiFxUnitTexts::freeDelay, 1, "1000ms" },
    { "offset", MidiFxUnitTexts::timeOffset, 1, "+33.3%" },
    { "offset", MidiFxUnitTexts::timeOffset, 0.5, "+16.6%" },
    { "offset", MidiFxUnitTexts::timeOffset, 0, "0%" },
    { "offset", MidiFxUnitTexts::timeOffset, -0.5, "-16.7%" },
    { "offset", MidiFxUnitTexts::timeOffset, -1, "-33.3%" },
    { "offset", MidiFxUnitTexts::timeOffset, 0.001, "+0%" },
    { "offset", MidiFxUnitTexts::timeOffset, -0.001, "-0.1%" },
    { "repeat", MidiFxUnitTexts::repeats, 0, "1" },
    { "repeat", MidiFxUnitTexts::repeats, 3, "4" },
    { "repeat", MidiFxUnitTexts::repeats, 7, "8" },
    { "echo pitch", MidiFxUnitTexts::echoPitch, -12, "-12st" },
    { "echo pitch", MidiFxUnitTexts::echoPitch, 12, "+12st" },
    { "echo pitch", MidiFxUnitTexts::echoPitch, 0, "0st" },
    { "not a number", MidiFxUnitTexts::percent, std::nan (""), "0%" },
};
} // namespace

TEST (MidiFxUnitTexts, EveryQuotedExample)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports the wrong rows together.
    for (auto& c : cases)
        EXPECT_EQ (c.text (c.value), juce::String (c.expected)) << c.what << " at " << c.value;
}

TEST (MidiFxUnitTexts, Exp20CurveEnds)
{
    EXPECT_NEAR (MidiFxUnitTexts::exp20Curve (0.0), 0.0, 1.0e-12);
    // The upper end stops about 0.00104 short of 1, so code that needs an exact maximum can't take
    // it straight from the curve.
    EXPECT_NEAR (MidiFxUnitTexts::exp20Curve (1.0), 0.998960, 1.0e-6);
}
