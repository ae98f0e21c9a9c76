/*
 * Tests the compressor (29) and gate (30) units and the level displays they share a base for. The
 * curve and dot calculations are checked as static functions. The polling tests push levels into
 * the engine model and call pollLevels directly, so each poll can be followed number by number.
 * Further cases cover the link from knobs and parameters to the display, the check that pauses
 * polling, the layout, and the painted overlay compared with its background.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "engine/fx/models/FxCompData.h"
#include "gui/fxrack/VxRackFx_CompPanel.h"
#include "gui/fxrack/VxRackFx_GatePanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"

namespace
{
using C = VxRackFx_CompPanel;
using G = VxRackFx_GatePanel;

TEST (RackDynamicsTexts, QuotedExamples)
{
    struct Case
    {
        juce::String text;
        const char* expected;
    };
    // The ratio texts part at the top of the range: the compressor ends at 10 : 1, while the gate
    // reads Inf. A NaN attack falls back to the lowest time.
    const Case cases[] = {
        { C::thresholdToText (0.8728), "0 dB" },     { C::ratioToText (0.552), "3  :  1" },
        { C::attackToText (0.15), "15.91 ms" },      { C::releaseToText (0.43), "174.7 ms" },
        { C::outGainToText (0.5), "0 dB" },          { VxRackFx_PanelHelpers::dryWetToText (1.0), "0 / 100" },
        { G::thresholdToText (0.5), "-30 dB" },      { G::ratioToText (0.5), "2.64  :  1" },
        { C::attackToText (0.03), "3.47 ms" },       { C::releaseToText (0.5), "227.7 ms" },
        { C::ratioToText (1.0), "10  :  1" },        { G::ratioToText (1.0), "Inf  :  1" },
        { C::attackToText (1.0), "500 ms" },         { C::releaseToText (1.0), "1200 ms" },
        { VxRackFx_PanelHelpers::dryWetToText (0.125), "88 / 12" },
        { C::thresholdToText (0.0), "-60 dB" },      { C::thresholdToText (1.0), "6 dB" },
        { C::attackToText (std::nan ("")), "1 ms" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text, juce::String (c.expected));
}

TEST (RackDynamicsCurves, DotAndFall)
{
    // The axis runs from -60 to 6 dB, so full level lies at 60/66 = 0.909. The 0.109 above the
    // threshold of 0.8 is divided by the ratio 4, which puts the dot at a height of about 0.827.
    const auto dot = CompDispPanel::dotPosition (1.0f, 0.8, 4.0);
    EXPECT_NEAR (dot.x, 60.0 / 66.0, 1.0e-6);
    EXPECT_NEAR (dot.y, 0.8 + (60.0 / 66.0 - 0.8) / 4.0, 1.0e-6);
    EXPECT_EQ (CompDispPanel::dotPosition (0.0f, 0.8, 4.0).x, 0.0) << "silence puts the dot at -60 dB: not drawn";
    EXPECT_EQ (CompDispPanel::dotPosition (0.5f, 0.8, 0.2).y, CompDispPanel::dotPosition (0.5f, 0.8, 1.0).y)
        << "a ratio below 1 counts as 1";

    // The curve ends slightly below 1, so a fully turned ratio knob gives about 9.9906 and not 10.
    // The gate must treat that value as infinite and use an almost flat slope; a ratio of 4 gives
    // the plain 1/4.
    EXPECT_NEAR (DynamicsDispPanel::curve20 (1.0), 0.99896, 1.0e-5);
    EXPECT_DOUBLE_EQ (GateDispPanel::fallSlope (1.0 + 9.0 * DynamicsDispPanel::curve20 (1.0)), 0.00000001);
    EXPECT_DOUBLE_EQ (GateDispPanel::fallSlope (4.0), 0.25);
    // A level of 0.01 is -40 dB, or 20/66 = 0.303 on the axis. That is below the threshold of 0.5,
    // so the dot is held at 0.5.
    const auto below = GateDispPanel::dotPosition (0.01f, 0.5, 9.95);
    EXPECT_NEAR (below.x, 0.5, 1.0e-6) << "below the threshold the dot sits on the vertical fall";
}

struct RackDynamicsPanels : public torvin_test::RackFxFixture
{
    C& comp() { return *dynamic_cast<C*> (content().getUnit (29)); }
    G& gate() { return *dynamic_cast<G*> (content().getUnit (30)); }
};

TEST_F (RackDynamicsPanels, PollTakesTheEnginesLevelsAndSmoothsTheReduction)
{
    auto& d = comp().display;
    auto& model = processor->fxModels.comp;
    struct Step
    {
        float level;
        double reduction;
        float peak, shownReduction;
    };
    // A higher peak is taken at once, and a lower one pulls the shown peak down by a tenth of the
    // distance: 0.5 x 0.9 + 0.1 x 0.1 = 0.46. The reduction covers half the remaining way to 0.5
    // per poll: 0.25, 0.375, 0.4375. A level of -1 means that nothing is pushed, so the peak stays
    // while the reduction moves on.
    const Step steps[] = { { 0.5f, 0.5, 0.5f, 0.25f }, { 0.1f, 0.5, 0.46f, 0.375f }, { -1.0f, 0.5, 0.46f, 0.4375f } };
    for (const auto& s : steps)
    {
        if (s.level >= 0.0f)
        {
            ASSERT_TRUE (model.pushLevel (s.level));
        }
        model.gainReduction.store (s.reduction);
        d.pollLevels();
        EXPECT_NEAR (d.peakLevel, s.peak, 1.0e-6f);
        EXPECT_NEAR (d.gainReduction, s.shownReduction, 1.0e-6f);
        EXPECT_TRUE (d.dirty);
        // Cleared so that the next poll has to request its own redraw.
        d.dirty = false;
    }
    // The engine's queue keeps its room after a poll: pushing never allocates.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE (model.pushLevel (0.2f));
    d.pollLevels();
    // Capacity is checked rather than size, because it is what lets later pushes go without an
    // allocation.
    EXPECT_GE (d.levelBuffer.capacity(), (size_t) 300);

    // The gate: no smoothing, and tiny levels count as silence.
    auto& gd = gate().display;
    // 0.00004 is about -88 dB, far below the -60 dB at which the axis starts.
    ASSERT_TRUE (processor->fxModels.gate.pushLevel (0.00004f));
    gd.pollLevels();
    EXPECT_EQ (gd.peakLevel, 0.0f);
    ASSERT_TRUE (processor->fxModels.gate.pushLevel (0.5f));
    gd.pollLevels();
    EXPECT_NEAR (gd.peakLevel, 0.505f, 1.0e-6f);
}

TEST_F (RackDynamicsPanels, DisplaysFollowThresholdAndRatioBoxes)
{
    auto& c = comp();
    c.thresholdBox.mainKnob.setValue (0.3, juce::sendNotificationSync);
    c.ratioBox.mainKnob.setValue (0.0, juce::sendNotificationSync);
    // Compared with the knob's own value, since the knob may adjust the 0.3 it was given.
    EXPECT_DOUBLE_EQ (c.display.thresholdPosition, c.thresholdBox.mainKnob.getValue());
    EXPECT_DOUBLE_EQ (c.display.ratio, 1.0);
    setParameter ("fx_ngate_ratio", 1.0f);
    // The gate's ratio arrives as a parameter change, the other route into a display, and needs
    // the messages delivered first.
    torvin_test::deliverPending();
    EXPECT_NEAR (gate().display.ratio, 1.0 + 9.0 * 0.99896, 1.0e-4);

    c.makeupButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (value ("fx_comp_makeup"), 1.0f);
    c.initialiseUnit();
    EXPECT_FALSE (c.makeupButton.getToggleState());
    // 0.8728 is the position whose text reads 0 dB in the table above.
    EXPECT_NEAR (value ("fx_comp_thresh"), 0.8728f, 1.0e-4f);
}

TEST_F (RackDynamicsPanels, HiddenOrMinimisedDisplaysStopPollingAndResume)
{
    content().insertUnit (29, 0);
    auto& d = comp().display;
    // Timer 4 is the check that starts and stops polling; it is called by hand instead of waiting
    // for it.
    d.timerCallback (4);
    EXPECT_FALSE (d.isPolling()) << "not on screen";
    // A component counts as showing only when it sits in a desktop window, so the panel needs one
    // for this part.
    panel->addToDesktop (0);
    panel->setVisible (true);
    d.timerCallback (4);
    EXPECT_TRUE (d.isPolling());
    // No notification is sent, so polling can stop only because the check itself sees the
    // minimised state.
    comp().minimiseButton.setToggleState (true, juce::dontSendNotification);
    d.timerCallback (4);
    EXPECT_FALSE (d.isPolling());
    panel->removeFromDesktop();
}

TEST_F (RackDynamicsPanels, Layouts)
{
    auto& c = comp();
    c.setSize (398, 200);
    const auto body = c.bodyArea.toNearestInt();
    juce::Component* parts[] = { &c.thresholdBox, &c.ratioBox, &c.outGainBox, &c.dryWetBox,
                                 &c.makeupButton, &c.attackBox, &c.releaseBox, &c.display };
    for (auto* p : parts)
    {
        EXPECT_FALSE (p->getBounds().isEmpty());
        EXPECT_TRUE (body.contains (p->getBounds())) << p->getBounds().toString();
    }
    EXPECT_LT (c.thresholdBox.getRight(), c.display.getX());
    EXPECT_LT (c.display.getRight(), c.outGainBox.getX());
    EXPECT_LT (c.display.getBottom(), c.attackBox.getY());
    // The dry/wet box keeps the same distance from the bottom edge as the output gain box keeps
    // from the top.
    EXPECT_EQ (c.dryWetBox.getY(), c.getHeight() - c.dryWetBox.getHeight() - c.outGainBox.getY());
    EXPECT_LT (c.makeupButton.getBottom(), c.dryWetBox.getY());

    auto& g = gate();
    g.setSize (321, 200);
    juce::Component* gateParts[] = { &g.thresholdBox, &g.ratioBox, &g.attackBox, &g.releaseBox, &g.display };
    for (auto* p : gateParts)
        EXPECT_TRUE (g.bodyArea.toNearestInt().contains (p->getBounds())) << p->getBounds().toString();
    EXPECT_LT (g.attackBox.getRight(), g.releaseBox.getX());
}
} // namespace

namespace
{
// Pixels that differ between two images of one size.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    // Both images must have the same size, because the loops use the bounds of the first one for
    // both.
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return n;
}

TEST_F (RackDynamicsPanels, OverlayDrawsCurveLevelAndBarOnlyWhileEnabled)
{
    for (auto* d : std::initializer_list<DynamicsDispPanel*> { &comp().display, &gate().display })
    {
        d->setSize (200, 120);
        // Peak and reduction are set by hand, so the dot and the bar have something to show
        // without an engine running.
        d->peakLevel = 0.9f;
        d->gainReduction = 0.5f;
        juce::Image painted (juce::Image::RGB, 200, 120, true);
        {
            juce::Graphics g (painted);
            d->rebuild = true;
            d->paintEntireComponent (g, true);
        }
        ASSERT_TRUE (d->overlayImage.isValid());
        EXPECT_GT (differingPixels (d->overlayImage, d->backgroundImage), 200) << "curve, cross-hair, dot and bar";

        d->setEnabled (false);
        // Forces a fresh overlay. The level values are still set, so an overlay equal to the
        // background is due to the disabled state alone.
        d->rebuild = true;
        juce::Graphics g (painted);
        d->paintEntireComponent (g, true);
        EXPECT_EQ (differingPixels (d->overlayImage, d->backgroundImage), 0) << "disabled: the background only";
        d->setEnabled (true);
    }
}
} // namespace
