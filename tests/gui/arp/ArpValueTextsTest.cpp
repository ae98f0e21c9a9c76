/*
 * Pins the exact strings the arpeggiator's value displays and note labels show, and three points
 * of the curve function declared beside them. The formatters are called as plain functions,
 * without an editor or processor, so a failure points at the conversion itself.
 */
#include <gtest/gtest.h>

#include "gui/arp/ArpValueTexts.h"

TEST (ArpValueTexts, NumberBoxTexts)
{
    struct Case
    {
        juce::String (*text) (double);
        double value;
        const char* expected;
    };
    // Step counts arrive zero-based, so 15.0 reads as 16. Percentages are cut, not rounded: 0.999
    // gives 99 %.
    const Case cases[] = {
        { ArpValueTexts::stepCountToText, 1.0, "2" },
        { ArpValueTexts::stepCountToText, 15.0, "16" },
        { ArpValueTexts::stepCountToText, 31.0, "32" },
        { ArpValueTexts::percentToText, 0.5, "50 %" },
        { ArpValueTexts::percentToText, 0.999, "99 %" },
        { ArpValueTexts::signedPercentToText, -0.25, "-25 %" },
        { ArpValueTexts::signedPercentToText, 0.0, "0 %" },
        { ArpValueTexts::signedPercentToText, 0.25, "+25 %" },
        { ArpValueTexts::signedPercentToText, -0.3, "-30 %" },
        { ArpValueTexts::semitoneToText, 5.0, "+5 st" },
        { ArpValueTexts::semitoneToText, 0.0, "0 st" },
        { ArpValueTexts::semitoneToText, -5.0, "-5 st" },
        { ArpValueTexts::arpRateToText, 0.0, "0.1 Hz" },
        { ArpValueTexts::arpRateToText, 0.5, "3.74 Hz" },
        { ArpValueTexts::arpRateToText, 1.0, "20 Hz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.value), juce::String (c.expected)) << c.value << " -> " << c.expected;
}

TEST (ArpValueTexts, CurveEndsAndMiddle)
{
    EXPECT_DOUBLE_EQ (ArpValueTexts::exp20CurveDouble (0.0), 0.0);
    EXPECT_NEAR (ArpValueTexts::exp20CurveDouble (0.5), 0.18274, 1.0e-5);
    // The curve ends just short of 1, so full travel must not be taken for exactly 1.0.
    EXPECT_NEAR (ArpValueTexts::exp20CurveDouble (1.0), 0.99896, 1.0e-5);
}

TEST (ArpValueTexts, NoteNamesFollowTheHostsOctaveNumbering)
{
    // The octave is note / 12 plus the offset: 60 with -2 gives 5 - 2 = 3, and 127 gives 10 - 2 =
    // 8 with remainder 7, a G. For negative octaves the minus sign goes before the letter.
    const std::tuple<int, int, const char*> cases[] = {
        { 0, -2, "-C2" }, { 12, -2, "-C1" }, { 24, -2, "C0" }, { 60, -2, "C3" }, { 127, -2, "G8" },
        { 64, -2, "E3" }, { 61, -2, "C#3" }, { 60, -1, "C4" }, { 60, 0, "C5" }, { 0, 0, "C0" },
    };
    for (const auto& [note, offset, name] : cases)
        EXPECT_EQ (ArpValueTexts::noteName (note, offset), juce::String (name)) << note << " " << offset;
    EXPECT_EQ (ArpValueTexts::hostOctaveOffset(), -2); // the test runner is no known host
}
