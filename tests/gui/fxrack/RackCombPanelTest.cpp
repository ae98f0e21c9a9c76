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
    C& comb() { return *dynamic_cast<C*> (content().getUnit (18)); }
    DC& dual() { return *dynamic_cast<DC*> (content().getUnit (19)); }
};

TEST_F (RackCombPanels, StereoChangeMovesTheMeterAndRateReachesTheReadout)
{
    setParameter ("fx_comb_stereo", 0.8f);
    torvin_test::pumpMessages (5);
    EXPECT_NEAR (comb().stereoBox.mainKnob.getValue(), 0.8, 1.0e-4);
    EXPECT_EQ (comb().readoutTexts()[0], C::modRateToText (comb().rateBox.mainKnob.getValue()));
    EXPECT_EQ (comb().feedbackBox.mainKnob.getTextFromValue (0.35), "+35");
}

TEST_F (RackCombPanels, LongSwitchChangesTheDelayTextsAndXfbDefaultsOffOnLoad)
{
    auto& d = dual();
    d.delay1Box.mainKnob.setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (d.delay1Box.mainKnob.getTextFromValue (1.0), "35 ms");
    d.long1Button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (value ("fx_dualcomb_delay1long"), 1.0f);
    EXPECT_EQ (d.delay1Box.mainKnob.getTextFromValue (1.0), "300 ms");
    EXPECT_EQ (d.readoutTexts()[0], "300 ms");

    d.crossFeedbackButton.setToggleState (true, juce::sendNotificationSync);
    juce::ValueTree saved ("Root");
    d.saveUnitState (saved);
    auto tree = saved.getChild (0).createCopy();
    tree.removeProperty ("fx_dualcomb_xfb", nullptr);
    d.loadUnitState (tree);
    EXPECT_TRUE (d.long1Button.getToggleState());
    EXPECT_FALSE (d.crossFeedbackButton.getToggleState());
    EXPECT_EQ (value ("fx_dualcomb_xfb"), 0.0f);
}

// Hidden, the dual comb's read-out timer keeps running without rendering.
TEST_F (RackCombPanels, HiddenDualCombKeepsItsReadoutTimer)
{
    auto& d = dual();
    d.readoutImage = {};
    d.startTimer (0, 10);
    d.timerCallback (0);
    EXPECT_TRUE (d.isTimerRunning (0));
    EXPECT_FALSE (d.readoutImage.isValid());
}
} // namespace
