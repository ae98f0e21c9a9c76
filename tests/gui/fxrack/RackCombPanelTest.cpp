/*
 * Tests the comb (18), dual comb (19) and three-band EQ (17) units, and the read-out timers that
 * the dual comb shares in behaviour with types 20 to 22. Values enter through parameters, knobs,
 * buttons or a loaded tree, and the tests check that the other views of the same value follow.
 * Parameter changes reach the controls through pending messages, so these are delivered before a
 * control is read. The EQ display is fed through the engine model and polled by hand.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "gui/fxrack/VxRackFx_CombPanel.h"
#include "gui/fxrack/VxRackFx_DualCombPanel.h"

namespace
{
using torvin_test::RackFxFixture;
using C = VxRackFx_CombPanel;
using DC = VxRackFx_DualCombPanel;

TEST (RackCombTexts, QuotedExamples)
{
    struct Case
    {
        juce::String text;
        const char* expected;
    };
    // The second argument of delayToText is the long switch: the same knob position 1.0 reads 35
    // ms without it and 300 ms with it. The tone is centred on 0.5, so 0.75 reads +50 and the
    // centre has no sign.
    const Case cases[] = {
        { C::modRateToText (0.0), "0.1 Hz" },
        { C::modRateToText (1.0), "20 Hz" },
        { C::combDelayToText (1.0), "3 ms" },
        { DC::delayToText (0.0, false), "1 ms" },
        { DC::delayToText (1.0, false), "35 ms" },
        { DC::delayToText (1.0, true), "300 ms" },
        { DC::delayToText (0.3, false), "3.6 ms" },
        { DC::delayToText (0.3, true), "23.94 ms" },
        { DC::toneToText (0.5), "0" },
        { DC::toneToText (0.75), "+50" },
        { DC::toneToText (0.25), "-50" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text, juce::String (c.expected));
}

struct RackCombPanels : public RackFxFixture
{
    // The type number must belong to a unit of this class, because the cast result is dereferenced
    // directly.
    C& comb() { return *dynamic_cast<C*> (content().getUnit (18)); }
    DC& dual() { return *dynamic_cast<DC*> (content().getUnit (19)); }
};

TEST_F (RackCombPanels, StereoChangeMovesTheMeterAndRateReachesTheReadout)
{
    setParameter ("fx_comb_stereo", 0.8f);
    torvin_test::deliverPending();
    EXPECT_NEAR (comb().stereoBox.mainKnob.getValue(), 0.8, 1.0e-4);
    // The expected text is built from the knob's current value, so the check holds for whatever
    // rate the unit starts with.
    EXPECT_EQ (comb().readoutTexts()[0], C::modRateToText (comb().rateBox.mainKnob.getValue()));
    EXPECT_EQ (comb().feedbackBox.mainKnob.getTextFromValue (0.35), "+35");
}

TEST_F (RackCombPanels, LongSwitchChangesTheDelayTextsAndXfbDefaultsOffOnLoad)
{
    auto& d = dual();
    d.delay1Box.mainKnob.setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (d.delay1Box.mainKnob.getTextFromValue (1.0), "35 ms");
    // The knob stays at 1.0 while the switch changes, so its text function has to read the switch
    // each time and the read-out has to be refreshed as well.
    d.long1Button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (value ("fx_dualcomb_delay1long"), 1.0f);
    EXPECT_EQ (d.delay1Box.mainKnob.getTextFromValue (1.0), "300 ms");
    EXPECT_EQ (d.readoutTexts()[0], "300 ms");

    // Switched on before saving, so that finding it off after the load can only come from the
    // missing key.
    d.crossFeedbackButton.setToggleState (true, juce::sendNotificationSync);
    juce::ValueTree saved ("Root");
    d.saveUnitState (saved);
    // saveUnitState adds its tree as a child of the one passed in. The copy lets a single key be
    // removed while the others, such as the long switch, stay as saved.
    auto tree = saved.getChild (0).createCopy();
    tree.removeProperty ("fx_dualcomb_xfb", nullptr);
    d.loadUnitState (tree);
    EXPECT_TRUE (d.long1Button.getToggleState());
    EXPECT_FALSE (d.crossFeedbackButton.getToggleState());
    EXPECT_EQ (value ("fx_dualcomb_xfb"), 0.0f);
}

// Hidden, a read-out timer stops at its first tick and leaves the render to
// the first paint once shown: the dual comb and the chorus, flanger and phaser.
TEST_F (RackCombPanels, HiddenReadoutsStopTheirTimerAndRenderOnThePaintThatShowsThem)
{
    for (const int type : { 19, 20, 21, 22 })
    {
        auto* unit = content().getUnit (type);
        ASSERT_NE (unit, nullptr) << type;
        ASSERT_FALSE (unit->isShowing());
        // With the image cleared, a valid one later proves that a render took place.
        unit->readoutImage = {};
        // The timer is started on purpose, so that finding it stopped is the effect of the
        // callback.
        unit->startTimer (0, 10);
        unit->timerCallback (0);
        EXPECT_FALSE (unit->isTimerRunning (0)) << type;
        EXPECT_FALSE (unit->readoutImage.isValid()) << type;

        // Units that are not plugged in may have no size, and an image of zero width or height
        // would be invalid, hence the minimum of 1.
        juce::Image picture (juce::Image::ARGB, juce::jmax (1, unit->getWidth()), juce::jmax (1, unit->getHeight()), true);
        juce::Graphics g (picture);
        unit->paint (g);
        EXPECT_TRUE (unit->readoutImage.isValid()) << type;
    }
}
} // namespace

#include "gui/fxrack/VxRackFx_3BandEqPanel.h"

namespace
{
using E = VxRackFx_3BandEqPanel;

TEST (RackEqTexts, QuotedExamples)
{
    EXPECT_EQ (E::highPassToText (0.0), "OFF");
    // OFF belongs to the very end of the range; a value just above it must already show a
    // frequency.
    EXPECT_NE (E::highPassToText (0.001), "OFF");
    EXPECT_EQ (E::lowPassToText (1.0), "OFF");
    EXPECT_EQ (E::lowPassToText (0.5), "6480Hz");
    EXPECT_EQ (E::gainToText (-1.0), "-12dB");
    EXPECT_EQ (E::gainToText (1.0), "12dB");
}

struct RackEqPanel : public torvin_test::RackFxFixture
{
    E& eq() { return *dynamic_cast<E*> (content().getUnit (17)); }
};

TEST_F (RackEqPanel, MissingFilterKeysSwitchTheFiltersOff)
{
    // Both filters are moved away from their off positions first. These lie at opposite ends: 0
    // for the high-pass and 1 for the low-pass.
    setParameter ("fx_eq3_hp", 0.4f);
    setParameter ("fx_eq3_lp", 0.4f);
    torvin_test::deliverPending();
    eq().loadUnitState (juce::ValueTree ("AudioFX_EQ3"));
    EXPECT_EQ (value ("fx_eq3_hp"), 0.0f);
    EXPECT_EQ (value ("fx_eq3_lp"), 1.0f);
    EXPECT_EQ (eq().lowPassKnob.getTextFromValue (eq().lowPassKnob.getValue()), "OFF");
}

// The curve is the response the engine published: unity lies on the middle
// line, zeros far below.
TEST_F (RackEqPanel, DisplayDrawsThePublishedResponse)
{
    auto& display = eq().display;
    display.setBounds (0, 0, 202, 102);
    std::array<double, 80> unity;
    unity.fill (1.0);
    ASSERT_TRUE (processor->fxModels.eq.publishResponse (unity.data(), 80));
    display.timerCallback (0);
    EXPECT_TRUE (display.hasResponse);
    display.rebuildCurve();
    const auto bounds = display.curvePath.getBounds();
    EXPECT_NEAR (bounds.getCentreY(), 50.0f, 0.5f);
    EXPECT_NEAR (bounds.getHeight(), 0.0f, 0.5f);
    EXPECT_NEAR (E::gainToText (0.0).getDoubleValue(), 0.0, 1.0e-9);
    // A response of zero has no finite level in dB. It must still give a position, here more than
    // four times the height of 100 below the top, so the curve simply leaves the display. The next
    // check keeps NaN out of the path in the same way.
    EXPECT_GT (Eq3DispPanel2::curveY (0.0, 100.0f), 400.0f);
    EXPECT_FALSE (std::isnan (Eq3DispPanel2::curveY (std::numeric_limits<double>::quiet_NaN(), 100.0f)));

    // Nothing new published: the next poll keeps the curve.
    display.timerCallback (0);
    // The curve is built again from the response kept in the display, so equal bounds show that
    // the empty poll did not discard it.
    display.rebuildCurve();
    EXPECT_EQ (display.curvePath.getBounds(), bounds);
}
} // namespace
