/*
 * Tests the lo-fi unit, type 26: its texts, the held and quantised curve of its display, and the
 * panel around it. The display works in stages that the tests step through by hand: one timer
 * callback takes over what the engine published, a second one marks the curve for redrawing, and a
 * third decides whether polling runs at all. State loading and layout are checked on the panel
 * itself.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "engine/fx/models/FxLofiData.h"
#include "gui/fxrack/VxRackFx_LofiPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/toolkit/WatchTick.h"

namespace
{
using L = VxRackFx_LofiPanel;

TEST (RackLofiTexts, QuotedExamples)
{
    struct Case
    {
        juce::String text;
        const char* expected;
    };
    // Digits are cut and not rounded: 173.27 reads 173.2, 45.678 reads 45.67 and a quality of
    // 0.257 reads 25. A NaN sample rate falls back to the low end of 100 Hz.
    const Case cases[] = {
        { L::bitDepthToText (0.0), "2 Bit" },     { L::bitDepthToText (1.0), "16 Bit" },
        { L::sampleRateToText (1.0), "44.1 kHz" }, { L::sampleRateToText (0.5), "2.1 kHz" },
        { L::highPassToText (0.0), "OFF" },       { L::lowPassToText (1.0), "OFF" },
        { L::highPassToText (1.0), "1.5 kHz" },   { L::qualityToText (0.257), "25" },
        { L::frequencyText (173.27), "173.2 Hz" }, { L::frequencyText (45.678), "45.67 Hz" },
        { VxRackFx_PanelHelpers::dryWetToText (0.3), "70 / 30" },
        { L::sampleRateToText (std::nan ("")), "100 Hz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text, juce::String (c.expected));
}

// How many new values a cycle takes: every point at 44100, every fourth at
// 22050, four in all at 100; levels below 2 count as 2.
TEST (RackLofiCurve, HeldAndQuantisedAsPublished)
{
    // Refills the points and counts how often the height differs from the point before, which is
    // the number of new values after the first.
    auto changes = [] (int rate, int levels, juce::Array<juce::Point<float>>& points)
    {
        LofiDispPanel::buildCurvePoints (rate, levels, points);
        int n = 0;
        for (int i = 1; i < points.size(); ++i)
            n += points[i].y != points[i - 1].y ? 1 : 0;
        return n;
    };
    juce::Array<juce::Point<float>> points;
    EXPECT_GT (changes (44100, 65535, points), 400);
    EXPECT_EQ (points.size(), 512);
    // Taking every fourth of the 512 points gives at most 128 values. The lower limit of 100
    // leaves room for neighbouring values that happen to be equal.
    EXPECT_LE (changes (22050, 65535, points), 128);
    EXPECT_GT (changes (22050, 65535, points), 100);
    EXPECT_LE (changes (100, 65535, points), 4);

    // A level count of 1 is raised to 2, which leaves 0 and 1 as the possible heights. The finite
    // check guards against a division by zero steps.
    changes (44100, 1, points);
    for (const auto& p : points)
    {
        ASSERT_TRUE (std::isfinite (p.y));
        EXPECT_TRUE (p.y == 0.0f || p.y == 1.0f) << p.y;
    }
}

struct RackLofiPanel : public torvin_test::RackFxFixture
{
    L& lofi() { return *dynamic_cast<L*> (content().getUnit (26)); }
};

TEST_F (RackLofiPanel, DisplayTakesWhatTheEnginePublishes)
{
    auto& d = lofi().display;
    ASSERT_TRUE (processor->fxModels.lofi.publishDisplaySampleRate (22050));
    ASSERT_TRUE (processor->fxModels.lofi.publishDisplayLevels (15));
    // Timer 0 copies the published rate and level count, clears the flag and asks for a repaint.
    d.timerCallback (0);
    EXPECT_EQ (d.shownSampleRate, 22050);
    EXPECT_EQ (d.shownLevels, 15);
    EXPECT_FALSE (processor->fxModels.lofi.displayChanged.load());
    EXPECT_TRUE (d.repaintPending);
    // Timer 1 turns the pending repaint into a curve that has to be rebuilt.
    d.timerCallback (1);
    EXPECT_TRUE (d.curveDirty);

    // Nothing new: the values stay, no repaint is asked for.
    d.repaintPending = false;
    // The request was cleared by hand above, so it would be set again if the poll acted without a
    // new publication.
    d.timerCallback (0);
    EXPECT_FALSE (d.repaintPending);
}

TEST_F (RackLofiPanel, HiddenDisplayStopsPollingAndTheGateStartsItAgain)
{
    auto& d = lofi().display;
    // The shared tick has to run both before and after polling stops, because a stopped display
    // can resume only if the check itself keeps being called.
    EXPECT_TRUE (WatchTick::isClockRunning()) << "the check stays on the shared tick";
    d.timerCallback (3); // not on screen
    EXPECT_FALSE (d.isPolling());
    EXPECT_TRUE (WatchTick::isClockRunning()) << "the check stays on the shared tick";

    // To be showing, the display needs its unit in the rack and the panel in a visible desktop
    // window.
    content().insertUnit (26, 0);
    panel->addToDesktop (0);
    panel->setVisible (true);
    ASSERT_TRUE (d.isShowing());
    d.timerCallback (3);
    EXPECT_TRUE (d.isPolling()) << "shown again, polling resumes";
    // The button sends no notification, so the check has to read the minimised state itself.
    lofi().minimiseButton.setToggleState (true, juce::dontSendNotification);
    d.timerCallback (3);
    EXPECT_FALSE (d.isPolling());
    panel->removeFromDesktop();
}

TEST_F (RackLofiPanel, ModeComesFromTheTreeOrIsTheFirst)
{
    auto& l = lofi();
    juce::ValueTree tree ("AudioFX_Lofi");
    tree.setProperty ("fx_lofi_mode", 2, nullptr);
    l.loadUnitState (tree);
    EXPECT_EQ (value ("fx_lofi_mode"), 2.0f);
    EXPECT_TRUE (l.modeSelector.buttons[2].getToggleState());
    // Loading an empty tree after mode 2 shows that a missing key selects the first mode, in the
    // parameter as well as in the buttons.
    l.loadUnitState (juce::ValueTree ("AudioFX_Lofi"));
    EXPECT_EQ (value ("fx_lofi_mode"), 0.0f);
    EXPECT_TRUE (l.modeSelector.buttons[0].getToggleState());

    l.powerButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (l.display.isEnabled());
    // Switching the power changes the look of the display without a new publication from the
    // engine, so a refresh has to be forced.
    EXPECT_TRUE (l.display.forceRefresh);
}

TEST_F (RackLofiPanel, LayoutPutsSelectorAndDisplayAboveTwoRows)
{
    auto& l = lofi();
    l.setSize (231, 200);
    const auto body = l.bodyArea.toNearestInt();
    juce::Component* parts[] = { &l.modeSelector, &l.display, &l.rateBox, &l.bitBox, &l.qualityBox,
                                 &l.highPassBox, &l.lowPassBox, &l.dryWetBox };
    for (auto* c : parts)
    {
        EXPECT_FALSE (c->getBounds().isEmpty());
        EXPECT_TRUE (body.contains (c->getBounds())) << c->getBounds().toString();
    }
    // The relations are checked instead of exact pixels: selector left of the display, both rows
    // below it, and the rate box to the left of the bit box.
    EXPECT_LT (l.modeSelector.getRight(), l.display.getX());
    EXPECT_LT (l.display.getBottom(), l.rateBox.getY());
    EXPECT_LT (l.rateBox.getBottom(), l.highPassBox.getY());
    EXPECT_LT (l.rateBox.getRight(), l.bitBox.getX());
}
} // namespace
