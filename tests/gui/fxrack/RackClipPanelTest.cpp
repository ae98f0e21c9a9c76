/*
 * Tests the clip unit of the effect rack, type 27, from its plain functions up to the whole panel.
 * Texts and transfer curves are checked as static calls without a panel. The display tests write
 * the engine model's published values and call the timer callback by hand, so the redraw happens
 * inside the test. The remaining cases load unit state from value trees and check the arrangement
 * of the controls at one fixed size.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "engine/fx/models/FxClipData.h"
#include "gui/fxrack/VxRackFx_ClipPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"

namespace
{
using C = VxRackFx_ClipPanel;

TEST (RackClipTexts, QuotedExamples)
{
    struct Case
    {
        juce::String text;
        const char* expected;
    };
    // The gain texts follow 12 dB times the value, so 0.5 reads 6 dB, and a NaN must come out as 0
    // dB instead of reaching the user.
    const Case cases[] = {
        { C::thresholdToText (0.5), "50" },     { C::outGainToText (-1.0), "-12 dB" },
        { C::outGainToText (0.5), "6 dB" },     { VxRackFx_PanelHelpers::dryWetToText (1.0), "0 / 100" },
        { C::outGainToText (std::nan ("")), "0 dB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text, juce::String (c.expected));
}

TEST (RackClipCurve, ModeShapes)
{
    struct Case
    {
        int mode;
        double x, y;
    };
    // Mode 0 holds the signal at 1 and -1. Mode 2 follows x - x³/3, so 0.5 gives 0.458333, and
    // beyond 1 it stays at 2/3. Mode 3 is a sine of x times pi/2 whose argument stops at 3.236068,
    // which is why 2.5 and 2.9 give the same magnitude with the sign of the input.
    const Case cases[] = {
        { 0, 0.5, 0.5 },   { 0, 2.0, 1.0 },        { 0, -3.0, -1.0 },     { 1, 1.0, 0.7071068 },
        { 2, 1.0, 2.0 / 3.0 }, { 2, 0.5, 0.5 - 0.333333 * 0.125 }, { 2, -2.0, -2.0 / 3.0 },
        { 3, 1.0, 1.0 },   { 3, 2.0, 0.0 },        { 3, 2.5, std::sin (3.236068) }, { 3, -2.9, -std::sin (3.236068) },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ClipDispPanel::transfer (c.mode, c.x), c.y, 1.0e-6) << c.mode << " at " << c.x;
    // 2.03 times pi/2 is about 3.189, just past pi but still below the limit of 3.236, so the
    // result is slightly negative.
    EXPECT_LT (ClipDispPanel::transfer (3, 2.03), 0.0) << "the sine falls back past zero";
}

struct RackClipPanel : public torvin_test::RackFxFixture
{
    C& clip() { return *dynamic_cast<C*> (content().getUnit (27)); }

    // Pixels of the curve colour in the display's image.
    static int curvePixels (ClipDispPanel& d)
    {
        // The lock is held for the whole count, since the image belongs to the display and is
        // replaced when it redraws.
        const juce::ScopedLock sl (d.imageLock);
        int n = 0;
        const juce::Image::BitmapData data (d.curveImage, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
                n += data.getPixelColour (x, y).getGreen() > 0x60 && data.getPixelColour (x, y) != juce::Colour (0xff606060);
        return n;
    }
};

TEST_F (RackClipPanel, DisplayRedrawsWhenTheEnginePublishesAnotherMode)
{
    auto& d = clip().display;
    clip().setSize (167, 200);
    auto& model = processor->fxModels.clip;
    model.displayMode.store (3);
    // The flag tells the poll that there is something to fetch. The callback clears it, so each
    // publication is taken once.
    model.displayChanged.store (true);
    d.timerCallback (0);
    EXPECT_EQ (d.shownMode, 3);
    EXPECT_FALSE (model.displayChanged.load());
    EXPECT_GT (curvePixels (d), 20);

    // Nothing new published: no rebuild.
    d.shownMode = -1;
    // The -1 is a marker: a rebuild would overwrite it with the published mode 3.
    d.timerCallback (0);
    EXPECT_EQ (d.shownMode, -1);

    // A theme change keeps the published mode.
    d.setColourTheme (2);
    // The marker is still -1 at this point, so reading 3 shows that the theme change rebuilt the
    // curve from the model and not from the last shown mode.
    EXPECT_EQ (d.shownMode, 3);

    clip().powerButton.setToggleState (false, juce::sendNotificationSync);
    d.timerCallback (0);
    EXPECT_EQ (curvePixels (d), 0) << "powered off: the screen without a curve";
}

// The display polls the published curve only while it can be seen.
TEST_F (RackClipPanel, DisplayPollsOnlyWhileShown)
{
    auto& d = clip().display;
    for (juce::Component* c = &d; c != nullptr; c = c->getParentComponent())
        c->setVisible (true);
    EXPECT_TRUE (d.isTimerRunning (0));
    // The unit is hidden, not the display itself, so the display has to react to the visibility of
    // a parent.
    clip().setVisible (false);
    EXPECT_FALSE (d.isTimerRunning (0));
    clip().setVisible (true);
    EXPECT_TRUE (d.isTimerRunning (0));
}

TEST_F (RackClipPanel, ModeComesFromTheTreeAndAMissingKeyKeepsIt)
{
    auto& c = clip();
    juce::ValueTree tree ("AudioFX_Clip");
    tree.setProperty ("fx_clip_mode", 3, nullptr);
    c.loadUnitState (tree);
    EXPECT_EQ (c.modeBox.getText(), "Sine");
    EXPECT_EQ (value ("fx_clip_mode"), 3.0f);
    // A tree without the mode key must leave the earlier 3 alone; going back to the default is the
    // job of initialiseUnit below.
    c.loadUnitState (juce::ValueTree ("AudioFX_Clip"));
    EXPECT_EQ (value ("fx_clip_mode"), 3.0f);
    c.initialiseUnit();
    EXPECT_EQ (c.modeBox.getText(), "Hard");
    EXPECT_NEAR (value ("fx_clip_thresh"), 1.0f, 1.0e-4f);
}

TEST_F (RackClipPanel, Layout)
{
    auto& c = clip();
    c.setSize (167, 200);
    const auto body = c.bodyArea.toNearestInt();
    juce::Component* parts[] = { &c.display, &c.typeLabel, &c.modeBox, &c.thresholdBox, &c.outGainBox, &c.dryWetBox };
    for (auto* p : parts)
    {
        EXPECT_FALSE (p->getBounds().isEmpty());
        EXPECT_TRUE (body.contains (p->getBounds())) << p->getBounds().toString();
    }
    EXPECT_LT (c.typeLabel.getBottom(), c.modeBox.getBottom());
    EXPECT_EQ (c.thresholdBox.getY(), c.typeLabel.getY());
    EXPECT_LT (c.modeBox.getRight(), c.thresholdBox.getX());
    EXPECT_EQ (c.outGainBox.getY(), c.dryWetBox.getY());
    EXPECT_LT (c.display.getBottom(), c.typeLabel.getY());
}
} // namespace
