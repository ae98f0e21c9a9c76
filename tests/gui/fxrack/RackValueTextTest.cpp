/*
 * Checks the functions that turn a rack parameter's value into the text shown for it. The first
 * test runs a table of cases through one loop, each pairing a formatter and an input with the
 * exact text expected. The second feeds NaN and infinity to a selection of the formatters and
 * requires that neither word appears in the result. No editor or processor is needed, since the
 * formatters are called directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "gui/fxrack/VxRackFx_DelayPanel.h"
#include "gui/fxrack/VxRackFx_GrainDelayPanel.h"
#include "gui/fxrack/VxRackFx_LofiDelayPanel.h"
#include "gui/fxrack/VxRackFx_ModDelayPanel.h"
#include "gui/fxrack/VxRackFx_OscilloPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"

namespace
{
using Text = std::function<juce::String (double)>;

// One row of the table. The formatter is held as a std::function, so plain functions and the
// lambdas from delayTime fit the same column; the label is used only in the failure message.
struct Case
{
    const char* what;
    Text text;
    double value;
    const char* expected;
};

using H = VxRackFx_PanelHelpers;
using D = VxRackFx_DelayPanel;

Text delayTime (int sync)
{
    // Binds the sync choice to get a formatter of one argument. The capture is by value, because
    // the returned function outlives this call's parameter.
    return [sync] (double x) { return D::delayTimeToText (x, sync); };
}

TEST (RackValueTexts, EveryQuotedExample)
{
    const Text percent = H::percentToText, dryWet = H::dryWetToText, signedAmount = H::signedAmountToText;
    const Text offset = D::lrOffsetToText, hp = D::feedbackHighPassToText, lp = D::feedbackLowPassToText;
    const Text rate = VxRackFx_ModDelayPanel::modRateToText;
    const Text tune = VxRackFx_GrainDelayPanel::tuneToText, fine = VxRackFx_GrainDelayPanel::fineToText;
    const Text grainLen = VxRackFx_GrainDelayPanel::grainLengthToText;
    const Text grainLp = VxRackFx_GrainDelayPanel::grainLowPassToText;
    const Text bits = VxRackFx_LofiDelayPanel::bitDepthToText;
    const Text crusherLp = VxRackFx_LofiDelayPanel::crusherCutoffToText;
    const Text zoom = VxRackFx_OscilloPanel::zoomText;

    // The texts pin down rounding as well as units. Zoom 1.239 gives x1.23, so digits are cut, not
    // rounded, while 0.4 of the way from 2 to 16 bits is 7.6 and gives 8. Offsets fit rounding
    // down, which makes them uneven: -17% at 0.25 but +16% at 0.75. Fine tune 0.004 keeps its plus
    // sign although the number shown is 0.
    const Case cases[] = {
        { "percent", percent, 0.5, "50 %" },
        { "percent", percent, 0.0, "0 %" },
        { "dry/wet", dryWet, 0.25, "75 / 25" },
        { "dry/wet", dryWet, 0.5, "50 / 50" },
        { "signed", signedAmount, 0.35, "+35" },
        { "signed", signedAmount, 0.0, "0" },
        { "signed", signedAmount, -0.2, "-20" },
        { "time free", delayTime (0), 0.0, "3 ms" },
        { "time free", delayTime (0), 0.5, "185.19 ms" },
        { "time free", delayTime (0), 0.55, "223.11 ms" },
        { "time free", delayTime (0), 1.0, "998.96 ms" },
        { "time none", delayTime (-1), 0.5, "185.19 ms" },
        { "time note", delayTime (1), 0.55, "1/8" },
        { "time trip", delayTime (2), 0.55, "1/8T" },
        { "time dot", delayTime (3), 0.55, "1/8D" },
        { "time note", delayTime (1), 0.0, "1/128" },
        { "time note", delayTime (1), 1.0, "1/1" },
        { "offset", offset, 0.0, "-34%" },
        { "offset", offset, 0.25, "-17%" },
        { "offset", offset, 0.5, "0%" },
        { "offset", offset, 0.6, "+6%" },
        { "offset", offset, 0.75, "+16%" },
        { "offset", offset, 1.0, "+33%" },
        { "hp", hp, 0.5, "154.9 Hz" },
        { "hp", hp, 1.0, "1.2 kHz" },
        { "lp", lp, 0.5, "3.15 kHz" },
        { "lp", lp, 0.7528, "8 kHz" },
        { "lp", lp, 1.0, "19.9 kHz" },
        { "mod rate", rate, 0.0, "0.05 Hz" },
        { "mod rate", rate, 0.25, "0.15 Hz" },
        { "mod rate", rate, 0.5, "0.5 Hz" },
        { "mod rate", rate, 0.75, "1.58 Hz" },
        { "mod rate", rate, 1.0, "5 Hz" },
        { "tune", tune, 5.0, "+5 st" },
        { "tune", tune, 0.0, "0 st" },
        { "tune", tune, -12.0, "-12 st" },
        { "tune", tune, 12.0, "+12 st" },
        { "fine", fine, 0.25, "+25 cent" },
        { "fine", fine, -1.0, "-100 cent" },
        { "fine", fine, 1.0, "+100 cent" },
        { "fine", fine, 0.004, "+0 cent" },
        { "fine", fine, 0.0, "0 cent" },
        { "grain length", grainLen, 0.5, "52 ms" },
        { "grain length", grainLen, 0.0, "15 ms" },
        { "grain length", grainLen, 1.0, "90 ms" },
        { "grain lp", grainLp, 1.0, "16 kHz" },
        { "grain lp", grainLp, 0.7528, "6.79 kHz" },
        { "grain lp", grainLp, 0.5, "2.82 kHz" },
        { "bits", bits, 0.0, "2 Bit" },
        { "bits", bits, 0.4, "8 Bit" },
        { "bits", bits, 1.0, "16 Bit" },
        { "crusher lp", crusherLp, 1.0, "19 kHz" },
        { "crusher lp", crusherLp, 0.5, "3.08 kHz" },
        { "zoom", zoom, 2.0, "x2" },
        { "zoom", zoom, 1.239, "x1.23" },
        { "zoom", zoom, 0.0, "x0" },
    };

    // Inputs are exact doubles and the texts must match character for character, so a changed
    // space, sign or decimal fails the row, which is named by its label and value.
    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.value), juce::String (c.expected)) << c.what << " at " << c.value;
}

TEST (RackValueTexts, NonFiniteValuesGiveATextNotACrash)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The explicit Text wrappers give the braced list a single element type, which the loop needs
    // to deduce it.
    for (const Text& t : { Text (H::percentToText), Text (D::lrOffsetToText), Text (D::feedbackHighPassToText),
                           delayTime (0), Text (VxRackFx_GrainDelayPanel::fineToText),
                           Text (VxRackFx_LofiDelayPanel::bitDepthToText) })
    {
        // Only the absence of the word is required, in upper or lower case; which text stands in
        // for such a value is left open.
        EXPECT_FALSE (t (nan).containsIgnoreCase ("nan"));
        EXPECT_FALSE (t (std::numeric_limits<double>::infinity()).containsIgnoreCase ("inf"));
    }
}
} // namespace
