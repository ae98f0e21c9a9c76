// The note-echo panel and its step area: layout, Sync and Repeat, and the
// step rows driven by the mouse.

#include "gui/midifxunits/MidiFxUnitFixture.h"

namespace
{
// Adds short names for the nested parts. The step area holds three stacked rows (velocity bars,
// on/off buttons, shift boxes), and a row's mouse handlers are called directly with points in that
// row's own coordinates.
struct EchoFixture : public torvin_test::MidiFxUnitFixture
{
    void SetUp() override
    {
        // The base set-up has to come first, because echo is used right after it. The expected
        // pixel positions below hold for a 342 x 200 panel only.
        MidiFxUnitFixture::SetUp();
        echo->setSize (342, 200);
    }

    NoteEcho_StepCtrlPanel& steps() { return echo->steps; }
    NoteEcho_MsliderPanel& bars() { return echo->steps.velocityBars; }
    NoteEcho_Buttonx16& buttons() { return echo->steps.stepButtons; }
};
} // namespace

TEST_F (EchoFixture, WorkedExampleLayout)
{
    // The coordinates below assume a body that starts at x 22, so another start ends the test here
    // instead of failing line after line.
    ASSERT_EQ (echo->bodyArea.getX(), 22.0f);
    EXPECT_EQ (steps().getBounds(), juce::Rectangle<int> (28, 6, 309, 122));
    // Bars repeat every 38 pixels, 37 for the bar and 1 for the gap: 3 + 38 = 41 for the second
    // and 3 + 7 x 38 = 269 for the eighth.
    EXPECT_EQ (bars().bars[0].getBounds(), juce::Rectangle<int> (3, 0, 37, bars().getHeight()));
    EXPECT_EQ (bars().bars[1].getX(), 41);
    EXPECT_EQ (bars().bars[7].getX(), 269);
    // The rows are 5 pixels apart within the step area: the bars end at 73 and the buttons start
    // at 78, then these end at 91 and the shift boxes start at 96.
    EXPECT_EQ (bars().getBounds(), juce::Rectangle<int> (2, 6, 305, 67));
    EXPECT_EQ (buttons().getBounds(), juce::Rectangle<int> (2, 78, 305, 13));
    EXPECT_EQ (steps().shiftBoxes.getBounds(), juce::Rectangle<int> (2, 96, 305, 20));

    // Columns are 70 pixels apart, and a 57 pixel control leaves 13 between neighbours. Labels end
    // at y 158, 6 pixels above the knobs.
    const int columns[] = { 59, 129, 199, 269 };
    juce::Component* knobs[] = { &echo->syncedDelayKnob, &echo->offsetKnob, &echo->repeatKnob, &echo->pitchKnob };
    juce::Component* labels[] = { &echo->delayLabel, &echo->offsetLabel, &echo->repeatLabel, &echo->pitchLabel };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (knobs[i]->getBounds(), juce::Rectangle<int> (columns[i], 164, 57, 22)) << i;
        EXPECT_EQ (labels[i]->getBounds(), juce::Rectangle<int> (columns[i], 141, 57, 17)) << i;
    }
    // Both Delay knobs occupy the same place, so exactly one of them may be visible at a time; the
    // Sync state picks which.
    EXPECT_EQ (echo->freeDelayKnob.getBounds(), echo->syncedDelayKnob.getBounds());
    EXPECT_EQ (echo->syncButton.getBounds(), juce::Rectangle<int> (33, 164, 22, 22));
}

TEST_F (EchoFixture, DefaultsSyncAndRepeatRules)
{
    EXPECT_TRUE (echo->syncButton.getToggleState());
    EXPECT_TRUE (echo->syncedDelayKnob.isVisible());
    EXPECT_FALSE (echo->freeDelayKnob.isVisible());
    EXPECT_EQ (echo->syncedDelayKnob.getTextFromValue (echo->syncedDelayKnob.getValue()), "1/16");
    EXPECT_EQ (echo->repeatKnob.getTextFromValue (echo->repeatKnob.getValue()), "4");
    EXPECT_EQ (echo->pitchKnob.getTextFromValue (echo->pitchKnob.getValue()), "0st");
    EXPECT_EQ (echo->offsetKnob.getTextFromValue (echo->offsetKnob.getValue()), "0%");

    // The parameter counts from zero, so a value of 3 means four active steps. The rows go down,
    // up and down again, which makes steps change from enabled to disabled and back.
    struct Case
    {
        float repeat;
        int active;
    };
    for (auto c : { Case { 3, 4 }, Case { 0, 1 }, Case { 7, 8 }, Case { 2, 3 } })
    {
        setParameter ("fx_necho_repeat", c.repeat);
        for (int i = 0; i < 8; ++i)
        {
            const bool on = i < c.active;
            EXPECT_EQ (bars().bars[i].isEnabled(), on) << c.repeat << " step " << i;
            EXPECT_EQ (buttons().buttons[i].isEnabled(), on);
            EXPECT_EQ (steps().shiftBoxes.boxes[i].isEnabled(), on);
        }
    }

    // Host automation of Sync switches the Delay knob; free Delay at its default reads 207.4ms.
    setParameter ("fx_necho_delay_sync", 0.0f);
    EXPECT_TRUE (echo->freeDelayKnob.isVisible());
    EXPECT_FALSE (echo->syncedDelayKnob.isVisible());
    EXPECT_EQ (echo->freeDelayKnob.getTextFromValue (echo->freeDelayKnob.getValue()), "207.4ms");

    juce::ValueTree unit ("MidiFX_NoteEcho");
    // Sync is off at this point, so the restore has to switch the knobs back. The property is
    // text, as it would be in a stored state, and must still be read as a number.
    unit.setProperty ("fx_necho_delay_sync", "1", nullptr);
    echo->loadUnitState (unit);
    EXPECT_TRUE (echo->syncedDelayKnob.isVisible());

    echo->initialiseUnit();
    // Initialising leaves the free time at 0, which is the 30ms end of its range and not the
    // 207.4ms setting seen above.
    EXPECT_EQ (value ("fx_necho_delay_ftime"), 0.0f);
    EXPECT_EQ (value ("fx_necho_delay_sync"), 1.0f);
}

TEST_F (EchoFixture, DraggingAcrossTheBarsSetsEachToTheMouseHeight)
{
    // Steps past the repeat count are disabled, so the count is raised to eight before the drag to
    // let the whole row take part.
    setParameter ("fx_necho_repeat", 7.0f);
    // A quarter of the way down a 67 pixel row is y 16, so the level should come out near 1 - 16 /
    // 67 = 0.76. The bounds of 0.6 and 0.9 below leave room for insets.
    const int y = bars().getHeight() / 4;
    const int x1 = bars().bars[1].getBounds().getCentreX();
    bars().mouseDown (mouseAt (bars(), { x1, y }, left()));
    // Moves of 9 pixels are much narrower than a 37 pixel bar, so no bar is jumped over. The path
    // runs 40 pixels beyond the right edge to show that the last bar stays the target out there.
    for (int x = x1; x <= bars().getWidth() + 40; x += 9)
        bars().mouseDrag (mouseAt (bars(), { x, y }, left()));
    EXPECT_EQ (bars().target, &bars().bars[7]);
    bars().mouseUp (mouseAt (bars(), { bars().getWidth() + 40, y }, {}));

    // Parameter names count from 1 and the arrays from 0. The drag began on bars[1], which is
    // stepvel2, so stepvel1 must keep its default of 1.
    EXPECT_NEAR (value ("fx_necho_stepvel1"), 1.0f, 1.0e-6);
    const float expected = value ("fx_necho_stepvel2");
    EXPECT_LT (expected, 0.9f);
    EXPECT_GT (expected, 0.6f);
    for (int n = 3; n <= 8; ++n)
        EXPECT_NEAR (value ("fx_necho_stepvel" + juce::String (n)), expected, 0.03f) << n;
}

TEST_F (EchoFixture, StepButtonsPaintTheFirstStatesOverTheOthers)
{
    setParameter ("fx_necho_repeat", 7.0f);
    // This has to follow the repeat change, because setting the repeat count decides again which
    // steps are enabled.
    buttons().buttons[4].setEnabled (false); // a disabled step keeps its state
    const int y = buttons().getHeight() / 2;
    auto centre = [&] (int i) { return buttons().buttons[i].getBounds().getCentreX(); };

    // The press flips the third step from on to off, and that new state is what the drag then
    // paints. The buttons it crosses are set to off, not flipped one by one.
    buttons().mouseDown (mouseAt (buttons(), { centre (2), y }, left()));
    EXPECT_EQ (value ("fx_necho_steponoff3"), 0.0f);
    // The row is 13 pixels high, so y + 30 lies well below it. Once a drag has begun, only the
    // horizontal position picks the button.
    for (int i = 3; i <= 5; ++i)
        buttons().mouseDrag (mouseAt (buttons(), { centre (i), y + 30 }, left()));
    buttons().mouseUp (mouseAt (buttons(), { centre (5), y }, {}));
    EXPECT_EQ (value ("fx_necho_steponoff4"), 0.0f);
    EXPECT_EQ (value ("fx_necho_steponoff5"), 1.0f);
    EXPECT_EQ (value ("fx_necho_steponoff6"), 0.0f);
    // The drag ended on the sixth button, so the seventh still has its default.
    EXPECT_EQ (value ("fx_necho_steponoff7"), 1.0f);

    // A press in the gap between two buttons changes nothing.
    const int gap = buttons().buttons[0].getRight();
    // getRight() is the first pixel past the button, which puts the press in the gap and not on
    // the button's edge.
    buttons().mouseDown (mouseAt (buttons(), { gap, y }, left()));
    EXPECT_EQ (value ("fx_necho_steponoff1"), 1.0f);
    EXPECT_EQ (value ("fx_necho_steponoff2"), 1.0f);
}

TEST_F (EchoFixture, ShiftBoxTextsAndRestore)
{
    auto& box = steps().shiftBoxes.boxes[0];
    // A box value of 1 stands for a third, so 0.5 is 16.67% and shows as 16.6% after rounding
    // down.
    EXPECT_EQ (box.getTextFromValue (0.5), "+16.6%");
    EXPECT_EQ (box.getTextFromValue (-1.0), "-33.3%");

    juce::ValueTree unit ("MidiFX_NoteEcho");
    // A stored 0.5 counts as off and isn't rounded up to on. The step is on by default, so this
    // load has to change it, and the next one has to change it back.
    unit.setProperty ("fx_necho_steponoff3", "0.5", nullptr);
    echo->loadUnitState (unit);
    EXPECT_EQ (value ("fx_necho_steponoff3"), 0.0f);
    unit.setProperty ("fx_necho_steponoff3", "1", nullptr);
    echo->loadUnitState (unit);
    EXPECT_EQ (value ("fx_necho_steponoff3"), 1.0f);
}

TEST_F (EchoFixture, PowerOffKeepsLabelsAndSyncEnabledAndOnRestoresActiveSteps)
{
    // A value of 2 gives three active steps, indices 0 to 2. Switching the power back on must
    // apply this rule again; enabling the whole row would wrongly wake step index 3.
    setParameter ("fx_necho_repeat", 2.0f);
    echo->powerButton.setToggleState (false, juce::sendNotification);
    EXPECT_FALSE (steps().isEnabled());
    EXPECT_FALSE (echo->offsetKnob.isEnabled());
    EXPECT_TRUE (echo->syncButton.isEnabled());
    echo->powerButton.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (bars().bars[2].isEnabled());
    EXPECT_FALSE (bars().bars[3].isEnabled());
}

TEST_F (EchoFixture, DoubleClicksReturnToTheDefaults)
{
    setParameter ("fx_necho_repeat", 6.0f);
    setParameter ("fx_necho_stepvel2", 0.2f);
    // The default is the raw value 3, shown as "4" because the text counts from one.
    echo->repeatKnob.mouseDoubleClick (mouseAt (echo->repeatKnob, { 5, 5 }, left(), 2));
    EXPECT_EQ (value ("fx_necho_repeat"), 3.0f);
    EXPECT_EQ (echo->repeatKnob.getTextFromValue (echo->repeatKnob.getValue()), "4");

    // The bar's bounds are relative to the row, which is also the component that receives the
    // event, so the point needs no conversion.
    const auto at = bars().bars[1].getBounds().getCentre();
    bars().mouseDoubleClick (mouseAt (bars(), at, left(), 2));
    EXPECT_EQ (value ("fx_necho_stepvel2"), 1.0f);
    EXPECT_EQ (bars().target, &bars().bars[1]);

    // The wheel over the bars changes nothing.
    bars().mouseWheelMove (mouseAt (bars(), at), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    EXPECT_EQ (value ("fx_necho_stepvel2"), 1.0f);
}
