/*
 * Checks the SVF unit's texts, its type selector, its restore from a tree and its response
 * display. The display is driven by hand: the test publishes coefficients to the processor's
 * model, calls the timer callback that picks them up and rebuilds the curve, so no audio or
 * running timer is needed. The last test covers the opposite side, where timers are started and
 * must stop because the display is not on screen.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "engine/fx/models/FxSvfData.h"
#include "gui/fxrack/VxRackFx_SvfPanel.h"
#include "gui/toolkit/WatchTick.h"

namespace
{
using torvin_test::RackFxFixture;

struct RackSvfPanel : public RackFxFixture
{
    VxRackFx_SvfPanel& svf() { return *dynamic_cast<VxRackFx_SvfPanel*> (content().getUnit (15)); }
};

TEST (RackSvfTexts, QuotedExamples)
{
    using P = VxRackFx_SvfPanel;
    struct Case
    {
        juce::String (*text) (double);
        double x;
        const char* expected;
    };
    // plainToText cuts off decimals instead of rounding: 0.456 gives 45, not 46.
    const Case cases[] = {
        { P::signedPercentToText, 0.5, "+50 %" }, { P::signedPercentToText, -0.25, "-25 %" },
        { P::signedPercentToText, 0.0, "0 %" },   { P::cutoffToText, 0.5, "705.3 Hz" },
        { P::cutoffToText, 1.0, "19.9 kHz" },     { P::plainToText, 0.456, "45" },
        { P::attackToText, 0.0, "0.1 ms" },       { P::releaseToText, 0.0, "1 ms" },
        { P::releaseToText, 1.0, "600 ms" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.x), juce::String (c.expected)) << c.x;
}

// After automation moved the type away, a click on the button clicked before
// writes again.
TEST_F (RackSvfPanel, TypeSelectorFollowsAutomationAndStillWrites)
{
    auto& selector = svf().typeSelector;
    selector.buttons[1].triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("fx_svf_ftype"), 1.0f);

    // The host moves the type from 1 to 2 so that the next click on button 1 is a real change that
    // must reach the parameter again.
    setParameter ("fx_svf_ftype", 2.0f);
    torvin_test::deliverPending();
    EXPECT_TRUE (selector.buttons[2].getToggleState());

    selector.buttons[1].triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("fx_svf_ftype"), 1.0f);
    EXPECT_TRUE (selector.buttons[1].getToggleState());
}

TEST_F (RackSvfPanel, RestoreWithoutTypeSelectsLowPass)
{
    setParameter ("fx_svf_ftype", 2.0f);
    juce::ValueTree tree ("AudioFX_Svf");
    tree.setProperty ("fx_svf_cf", 0.25, nullptr);
    svf().loadUnitState (tree);
    EXPECT_EQ (value ("fx_svf_ftype"), 0.0f);
    EXPECT_NEAR (value ("fx_svf_cf"), 0.25f, 1.0e-4f);
    // An invalid tree must leave the unit as it is: the cutoff stays at the 0.25 just loaded.
    svf().loadUnitState (juce::ValueTree());
    EXPECT_NEAR (value ("fx_svf_cf"), 0.25f, 1.0e-4f);
}

// The display draws the response of the coefficients the engine published:
// a unity biquad lies on the 0 dB line.
TEST_F (RackSvfPanel, DisplayDrawsThePublishedResponse)
{
    auto& display = svf().display;
    display.setBounds (0, 0, 202, 102);
    // Six values describe the biquad; with 1 in the first and fourth places and 0 elsewhere its
    // gain is 1 at each frequency, which gives a flat curve.
    const float unity[] = { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    ASSERT_TRUE (processor->fxModels.svf.publishDisplayCoefficients (unity, 6));
    display.timerCallback (0);
    EXPECT_EQ (display.coefficients.size(), 6);
    display.timerCallback (1);
    display.rebuildCurve();
    ASSERT_FALSE (display.curvePath.isEmpty());
    const auto bounds = display.curvePath.getBounds();
    EXPECT_NEAR (bounds.getCentreY(), SvfDispPanel::curveY (1.0, 100.0f), 0.5f);
    EXPECT_NEAR (SvfDispPanel::curveY (1.0, 100.0f), 50.0f, 0.1f);
    // A gain of 0.01 is -40 dB and lies 63 pixels below the 0 dB line at 50, so y may exceed the
    // height of 100; curveY does not clamp it there.
    EXPECT_NEAR (SvfDispPanel::curveY (0.01, 100.0f), 113.0f, 0.5f);
    EXPECT_FALSE (std::isnan (SvfDispPanel::curveY (std::numeric_limits<double>::quiet_NaN(), 100.0f)));

    // A list that is not six values keeps the curve.
    const float broken[] = { 1.0f, 0.0f };
    // The bounds above were copied by value, so they still describe the old curve when compared
    // after this rebuild.
    processor->fxModels.svf.publishDisplayCoefficients (broken, 2);
    display.timerCallback (0);
    display.rebuildCurve();
    EXPECT_EQ (display.curvePath.getBounds(), bounds);
}

// Polling stops while the display cannot be seen; the gate that starts it
// again keeps running.
TEST_F (RackSvfPanel, HiddenDisplayStopsPollingButKeepsItsGate)
{
    auto& display = svf().display;
    // Both timers are started by hand so that there is polling for updatePolling to stop.
    display.startTimer (0, 50);
    display.startTimer (1, 50);
    display.updatePolling(); // not on screen
    EXPECT_FALSE (display.isPolling());
    EXPECT_TRUE (WatchTick::isClockRunning()) << "the check stays on the shared tick";
}

} // namespace
