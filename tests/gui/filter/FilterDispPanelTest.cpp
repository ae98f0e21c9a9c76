/*
 * Checks the filter display from the arithmetic up to its polling. The calculator turns published
 * values into filter coefficients and those into a path. FilterData holds the published values and
 * flags; the panel polls the flags, lets one calculator per filter rebuild its curve, and rests on
 * a slower shared tick when nothing changes. The audio side publishes from another thread, so two
 * tests run a real thread against the panel: one holds the display lock, the other publishes while
 * the panel polls.
 */
#include <gtest/gtest.h>

#include "gui/filter/FilterDispPanel.h"
#include "support/AllocationCounter.h"
#include "gui/toolkit/WatchTick.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

// Resonance comes before cutoff. Both are floats from the same kind of range, so swapping them
// compiles without a warning.
FilterDisplayValues values (int slot, float resonance, float cutoff, int type)
{
    FilterDisplayValues v;
    v.slot = slot;
    v.resonance = resonance;
    v.cutoff = cutoff;
    v.typeCode = type;
    return v;
}

TEST (FilterCurveCalculator, FrequencyQAndLevelMapping)
{
    EXPECT_NEAR (FilterCurveCalculator::frequencyFor (0.0f), 25.0f, 1e-3f);
    // Halfway is the geometric mean of the two ends, the square root of 25 x 19900 = 705.3, so
    // equal steps of the control are equal musical intervals.
    EXPECT_NEAR (FilterCurveCalculator::frequencyFor (0.5f), 705.3f, 0.1f);
    EXPECT_NEAR (FilterCurveCalculator::frequencyFor (1.0f), 19900.0f, 0.5f);

    FilterCurveCalculator calc;
    EXPECT_FLOAT_EQ (calc.qFor (0.0f), 0.707f);
    // Q is 0.707 + 9.293 x resonance: 10 at full resonance and -8.586 at -1.
    EXPECT_NEAR (calc.qFor (1.0f), 10.0f, 1e-4f);
    EXPECT_NEAR (calc.qFor (-1.0f), 0.707f - 9.293f, 1e-4f) << "the sign of the resonance is kept";

    const float h = 100.0f;
    // The height is on a decibel scale clamped at both ends. A magnitude of 0.05 is about -26 dB,
    // under the floor, so it lands on the same 113 as 0. A magnitude of 8.4 is about +18.5 dB and
    // already sits at the top clamp with 100.
    const std::pair<float, float> levels[] = {
        { 1.0f, 50.002f },   // 0 dB at half the height
        { 0.0f, 113.0f },    // nothing: -24 dB, below the area
        { 0.05f, 113.0f },   // under the -24 dB floor
        { 100.0f, 1.703f },  // +18.4 dB and more at the top clamp
        { 8.4f, 1.703f },
    };
    for (const auto& [magnitude, y] : levels)
        EXPECT_NEAR (FilterCurveCalculator::yForMagnitude (magnitude, h), y, 0.01f) << magnitude;
    EXPECT_NEAR (FilterCurveCalculator::yForMagnitude (std::nanf (""), h), 113.0f, 0.01f) << "NaN draws as silence";
}

TEST (FilterCurveCalculator, StagesByDisplayType)
{
    struct Case
    {
        int type;
        size_t first, second;
    };
    // A second-order stage stores six numbers and a first-order stage four. Types 2 and 6
    // therefore chain a first-order and a second-order stage, types 3 and 7 chain two second-order
    // ones, and type 8 builds nothing.
    const Case cases[] = { { 1, 6, 0 }, { 2, 4, 6 }, { 3, 6, 6 }, { 4, 6, 0 }, { 5, 6, 0 }, { 6, 4, 6 }, { 7, 6, 6 }, { 8, 0, 0 } };
    for (const auto& c : cases)
    {
        FilterCurveCalculator calc;
        calc.update (values (0, 0.6f, 0.5f, c.type));
        EXPECT_EQ (calc.stage1.size(), c.first) << c.type;
        EXPECT_EQ (calc.stage2.size(), c.second) << c.type;
    }

    // Pole setting 2: the first stage always has Q 0.707, the second the resonant Q.
    FilterCurveCalculator calc;
    calc.update (values (0, 0.6f, 0.5f, 3));
    std::vector<float> plain, resonant;
    const float f = FilterCurveCalculator::frequencyFor (0.5f);
    FilterCurveCalculator::appendFilterStageCoefficients (plain, FilterCurveCalculator::Stage::lowPass2, f, 0.707f);
    FilterCurveCalculator::appendFilterStageCoefficients (resonant, FilterCurveCalculator::Stage::lowPass2, f, calc.qFor (0.6f));
    EXPECT_EQ (calc.stage1, plain);
    EXPECT_EQ (calc.stage2, resonant);

    // The same values again rebuild nothing.
    calc.stage1.clear();
    calc.update (values (0, 0.6f, 0.5f, 3));
    EXPECT_TRUE (calc.stage1.empty());
}

TEST (FilterCurveCalculator, CookbookCoefficients)
{
    const float f = 1000.0f, q = 2.0f;
    const double w = 2.0 * juce::MathConstants<double>::pi * f / 44100.0;
    const double c = std::cos (w), s = std::sin (w), a = s / (2.0 * q), k = std::tan (juce::MathConstants<double>::pi * f / 44100.0);

    struct Case
    {
        FilterCurveCalculator::Stage kind;
        std::vector<double> expected;
    };
    // The numerator comes first, then the denominator, and nothing is divided by the leading
    // denominator term. For 1000 Hz and Q 2, w is about 0.1425, a about 0.0355 and k about 0.0714.
    // The first-order stages use k and ignore q. The band-pass numerator s / 2 is q times a, so
    // its peak gain equals Q.
    const Case cases[] = {
        { FilterCurveCalculator::Stage::lowPass2, { (1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a } },
        { FilterCurveCalculator::Stage::bandPass2, { s / 2, 0, -s / 2, 1 + a, -2 * c, 1 - a } },
        { FilterCurveCalculator::Stage::highPass2, { (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a } },
        { FilterCurveCalculator::Stage::lowPass1, { k, k, k + 1, k - 1 } },
        { FilterCurveCalculator::Stage::highPass1, { 1, -1, k + 1, k - 1 } },
    };
    for (const auto& cs : cases)
    {
        std::vector<float> list;
        FilterCurveCalculator::appendFilterStageCoefficients (list, cs.kind, f, q);
        ASSERT_EQ (list.size(), cs.expected.size());
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_NEAR (list[i], cs.expected[i], 1e-5) << (int) cs.kind << " " << i;
    }
}

TEST (FilterCurveCalculator, LowPassAndHighPassShapes)
{
    // The drawing area is one pixel smaller on each side, which leaves 255 steps across and 100 px
    // of height for the level scale.
    const juce::Rectangle<float> area (0, 0, 257, 102); // w' 255, h' 100

    FilterCurveCalculator lp;
    lp.update (values (0, 0.0f, 0.5f, 1));
    juce::Path lpPath;
    lp.buildPath (area, lpPath);
    auto p = pointsOf (lpPath);
    ASSERT_GE (p.size(), 256u);
    // The first point lies left of the area, at -1. Point i after it sits at x = i + 1, so point
    // 255 reaches 256.
    EXPECT_FLOAT_EQ (p[0].x, -1.0f);
    EXPECT_NEAR (p[0].y, 50.0f, 0.1f) << "pass band at 0 dB";
    EXPECT_FLOAT_EQ (p[1].x, 2.0f) << "points after the first sit one step to the right";
    EXPECT_FLOAT_EQ (p[255].x, 256.0f);
    EXPECT_GT (p[255].y, 100.0f) << "12 dB per octave falls below the area before 22 kHz";
    EXPECT_FLOAT_EQ (lpPath.getBounds().getRight(), 256.0f);
    // The path is closed far below the area, at y = 201, about one height under the bottom.
    EXPECT_FLOAT_EQ (lpPath.getBounds().getBottom(), 201.0f);

    FilterCurveCalculator hp;
    hp.update (values (1, 0.0f, 0.5f, 5));
    juce::Path hpPath;
    hp.buildPath (area, hpPath);
    auto q = pointsOf (hpPath);
    EXPECT_GT (q[0].y, 100.0f);
    EXPECT_NEAR (q[255].y, 50.0f, 0.2f);
    EXPECT_FLOAT_EQ (q[256].x, 356.0f) << "high-pass runs 100 px past the right end";
    EXPECT_FLOAT_EQ (q[256].y, q[255].y);

    // Full resonance, one stage: the peak sits at the top clamp.
    FilterCurveCalculator peak;
    // Resonance 1 means Q 10, so the gain at the cutoff is about 10, or +20 dB. That is more than
    // the top clamp allows.
    peak.update (values (0, 1.0f, 0.5f, 1));
    juce::Path peakPath;
    peak.buildPath (area, peakPath);
    float top = 1000.0f;
    for (auto pt : pointsOf (peakPath))
        top = juce::jmin (top, pt.y);
    EXPECT_NEAR (top, 1.703f, 0.01f);

    // No valid first stage: the path keeps what it had.
    FilterCurveCalculator none;
    juce::Path kept;
    kept.addRectangle (0, 0, 5, 5);
    none.buildPath (area, kept);
    EXPECT_EQ (kept.getBounds(), juce::Rectangle<float> (0, 0, 5, 5));
}

struct FilterDisplay : public ::testing::Test
{
    // A fixture member, so it outlives the panels that the tests create on the stack and that keep
    // using it.
    FilterData data;

    void SetUp() override { data.initialise(); }

    // Switches the filter on or off to match the display type before publishing. The call returns
    // false when the values are not taken; with no other thread around it has to succeed.
    void publish (int slot, float resonance, float cutoff, int type)
    {
        data.filters[slot].type.store (type == 0 ? 0 : 1);
        ASSERT_TRUE (data.setDisplayValues (values (slot, resonance, cutoff, type), slot));
    }

    // The panel filling a window on the desktop, its showing check run.
    juce::Component window;
    // The order matters: the panel counts as showing only once it is in a visible window on the
    // desktop, so the check runs last. The window outlives the panel, which removes itself from
    // its parent when destroyed.
    void showInWindow (FilterDispPanel& panel)
    {
        window.setBounds (0, 0, 300, 120);
        window.addAndMakeVisible (panel);
        panel.setBounds (window.getLocalBounds());
        window.addToDesktop (0);
        window.setVisible (true);
        panel.checkVisibility();
    }
};

TEST_F (FilterDisplay, UpdateCycleBuildsClearsAndKeepsCurves)
{
    FilterDispPanel panel (data);
    panel.setSize (200, 100);
    publish (0, 0.2f, 0.4f, 1);
    publish (1, 0.2f, 0.7f, 5);
    // One cycle takes the change flag, rebuilds both curves and releases the calculators.
    panel.runUpdateCycle();
    EXPECT_FALSE (panel.curves[0].isEmpty());
    EXPECT_FALSE (panel.curves[1].isEmpty());
    EXPECT_FALSE (data.displayChanged.load());
    EXPECT_FALSE (panel.calculators[0].busy);

    // No change published: nothing is rebuilt.
    const auto before = panel.curves[0];
    panel.calculators[0].stage1.clear();
    panel.runUpdateCycle();
    EXPECT_EQ (panel.curves[0], before);

    // Filter 2 set to "--": its curve goes, filter 1's stays.
    data.handlesParameter ("synth_filter2_type", 0.0f);
    panel.runUpdateCycle();
    EXPECT_TRUE (panel.curves[1].isEmpty());
    EXPECT_FALSE (panel.curves[0].isEmpty());

    // A display of width 0 rebuilds nothing.
    panel.setSize (0, 100);
    publish (0, 0.9f, 0.1f, 1);
    // The earlier path must survive: a rebuild at width 0 would replace a good curve with a
    // degenerate one.
    const auto kept = panel.curves[0];
    panel.runUpdateCycle();
    EXPECT_EQ (panel.curves[0], kept);
}

TEST_F (FilterDisplay, TypeOffWhileTheLockIsBusyStillClearsTheCurve)
{
    FilterDispPanel panel (data);
    panel.setSize (200, 100);
    publish (1, 0.2f, 0.7f, 5);
    panel.runUpdateCycle();
    ASSERT_FALSE (panel.curves[1].isEmpty());
    // Without this the cycle at the end could clear the curve because of an older change, and the
    // test would prove nothing.
    ASSERT_FALSE (data.displayChanged.load());

    // Filter 2 is switched off while another thread holds the display lock:
    // the model can only note the blank for later.
    juce::WaitableEvent locked, release;
    std::thread holder ([&]
    {
        const juce::ScopedLock sl (data.displayLock);
        locked.signal();
        release.wait();
    });
    // Waits until the lock is really held. The call below must then return without waiting for it,
    // since release is signalled afterwards; a blocking lock there would hang the test.
    locked.wait();
    data.handlesParameter ("synth_filter2_type", 0.0f);
    release.signal();
    holder.join();

    panel.runUpdateCycle();
    EXPECT_TRUE (panel.curves[1].isEmpty());
}

TEST_F (FilterDisplay, ResizeNudgesThePublishedCutoffsSoBothCurvesAreRebuilt)
{
    FilterDispPanel panel (data);
    publish (0, 0.0f, 0.5f, 1);
    // Clears the flag that publish has set, so the next check sees the one set by the resize.
    data.displayChanged.store (false);
    panel.setSize (120, 60);
    EXPECT_TRUE (data.displayChanged.load());
    // The calculators skip values they have already used, so a new size alone would not redraw.
    // Moving the cutoff by 0.0001, from 0.5 to 0.5001, makes it count as a change; a cutoff at the
    // upper end stays at 1.
    EXPECT_FLOAT_EQ (data.getDisplayValues (0).cutoff, 0.5001f);
    EXPECT_FLOAT_EQ (data.getDisplayValues (1).cutoff, 1.0f) << "never past 1";
}

TEST_F (FilterDisplay, ANewDisplayDrawsThePublishedValuesOnceItHasASize)
{
    juce::Path shown;
    {
        FilterDispPanel panel (data);
        panel.setSize (200, 100);
        publish (0, 0.3f, 0.6f, 2);
        panel.runUpdateCycle();
        shown = panel.curves[0];
        ASSERT_FALSE (shown.isEmpty());
    }
    FilterDispPanel reopened (data);
    EXPECT_TRUE (reopened.curves[0].isEmpty()) << "no size, no curve";
    reopened.setSize (200, 100);
    EXPECT_EQ (reopened.curves[0], shown) << "before its first tick";
    EXPECT_TRUE (reopened.curves[1].isEmpty()) << "unit 2 is off";
    EXPECT_TRUE (data.displayChanged.load()) << "the new display rebuilds on its first tick";

    // Drawn back to front: unit 2 area and outline, then unit 1's.
    ASSERT_EQ (reopened.group.getNumChildComponents(), 4);
    EXPECT_EQ (reopened.group.getChildComponent (3), &reopened.outlines[0]);
    EXPECT_EQ (reopened.group.getChildComponent (0), &reopened.areas[1]);
    EXPECT_EQ (reopened.areas[0].getFill().colour.getAlpha(), 20);
}

TEST_F (FilterDisplay, PollsAndAsksForIdleRefreshesOnlyWhileShowing)
{
    FilterDispPanel panel (data);
    // The panel is not showing yet, so its own timers are not running. The shared tick has to run
    // already, because it is what notices that the panel has appeared.
    EXPECT_TRUE (WatchTick::isClockRunning()) << "the check runs on the shared tick";
    const int timers[] = { FilterDispPanel::updateTimerId, FilterDispPanel::idleRefreshTimerId };

    showInWindow (panel);
    for (int id : timers)
        EXPECT_TRUE (panel.isTimerRunning (id)) << id;
    EXPECT_EQ (panel.getTimerInterval (FilterDispPanel::idleRefreshTimerId), FilterData::refreshIntervalMs);

    data.displayRefreshDue.store (false);
    panel.timerCallback (FilterDispPanel::idleRefreshTimerId);
    EXPECT_TRUE (data.displayRefreshDue.load());

    // Hiding the window leaves the panel's own visible flag set, so the check has to look at
    // whether the panel is really showing.
    window.setVisible (false);
    panel.checkVisibility();
    for (int id : timers)
        EXPECT_FALSE (panel.isTimerRunning (id)) << id;
}

TEST_F (FilterDisplay, RestsOnTheSharedTickWhileNothingChangesAndWakesOnAChange)
{
    FilterDispPanel panel (data);
    showInWindow (panel);
    const auto bothTimers = [&] { return panel.isTimerRunning (FilterDispPanel::updateTimerId)
                                         && panel.isTimerRunning (FilterDispPanel::idleRefreshTimerId); };

    // This poll rebuilds and so does not count as quiet. The quiet polls are counted from the next
    // one.
    EXPECT_TRUE (panel.runUpdateCycle()) << "the new display's first poll rebuilds";
    for (int i = 0; i < FilterDispPanel::quietPollsBeforeRest - 1; ++i)
        panel.timerCallback (FilterDispPanel::updateTimerId);
    EXPECT_TRUE (bothTimers()) << "one quiet poll short of a rest";
    EXPECT_FALSE (panel.isResting());
    // The last quiet poll stops both of the panel's timers and leaves it on the shared tick alone.
    panel.timerCallback (FilterDispPanel::updateTimerId);
    EXPECT_TRUE (panel.isResting());
    EXPECT_FALSE (panel.isTimerRunning (FilterDispPanel::updateTimerId));
    EXPECT_FALSE (panel.isTimerRunning (FilterDispPanel::idleRefreshTimerId));
    EXPECT_TRUE (SharedTick::isClockRunning (SharedTick::displayFrameMs));
    panel.checkVisibility();
    EXPECT_TRUE (panel.isResting()) << "the visibility check leaves a rest alone";

    // Resting, every third shared tick asks for an idle refresh.
    data.displayRefreshDue.store (false);
    // The exchange reads the flag and resets it, so a request from one tick cannot be mistaken for
    // the next. Of the six ticks, the third and the sixth ask.
    for (int tick = 1; tick <= 6; ++tick)
    {
        panel.timerCallback (FilterDispPanel::restTickId);
        EXPECT_EQ (data.displayRefreshDue.exchange (false), tick % 3 == 0) << tick;
    }
    EXPECT_TRUE (panel.isResting());

    // A published change is drawn on the next tick and the display polls again.
    publish (0, 0.2f, 0.4f, 1);
    // The same tick that finds the change also draws it and restarts both timers, so no change
    // waits for a second tick.
    panel.timerCallback (FilterDispPanel::restTickId);
    EXPECT_FALSE (panel.isResting());
    EXPECT_TRUE (bothTimers());
    EXPECT_FALSE (data.displayChanged.load()) << "the change was taken";

    // Hidden, neither the timers nor the rest tick run.
    for (int i = 0; i < FilterDispPanel::quietPollsBeforeRest; ++i)
        panel.timerCallback (FilterDispPanel::updateTimerId);
    ASSERT_TRUE (panel.isResting());
    window.setVisible (false);
    panel.checkVisibility();
    EXPECT_FALSE (panel.isResting());
    EXPECT_FALSE (panel.isTimerRunning (FilterDispPanel::updateTimerId));
    // Hiding has also ended the rest, so the panel comes back with its timers running and not in
    // the slower state.
    window.setVisible (true);
    panel.checkVisibility();
    EXPECT_TRUE (bothTimers()) << "shown again, it polls at once";
}

TEST_F (FilterDisplay, PublishingNeverAllocatesWhileTheDisplayPolls)
{
    FilterDispPanel panel (data);
    panel.setSize (300, 120);
    // Both filters are switched on before the thread starts, so that the display has two curves to
    // work on.
    data.filters[0].type.store (1);
    data.filters[1].type.store (3);

    std::atomic<bool> done { false };
    // Starts at -1 so that the final comparison with 0 can pass only if the thread has stored its
    // result.
    std::atomic<int> allocations { -1 };
    std::atomic<int> refused { 0 };
    std::thread audio ([&]
    {
        AllocationCounter::start();
        for (int i = 0; i < 20000; ++i)
        {
            // The cutoff steps by 0.001 and starts again every 1000 passes, so successive
            // publishes differ and keep the display rebuilding. The second filter sweeps the other
            // way.
            const float c = (float) (i % 1000) / 1000.0f;
            if (! data.setDisplayValues (values (0, 0.3f, c, 2), 0))
                ++refused;
            data.setDisplayValues (values (1, 0.1f, 1.0f - c, 6), 1);
        }
        allocations = AllocationCounter::stop();
        // Set after the count has been stored, so the polling loop cannot end before the result is
        // there.
        done = true;
    });
    while (! done)
        panel.runUpdateCycle();
    audio.join();

    EXPECT_EQ (allocations.load(), 0);
    // The loop may have stopped before the last publish was picked up, so one more cycle runs
    // after the join.
    panel.runUpdateCycle();
    EXPECT_FALSE (panel.curves[0].isEmpty());
}
} // namespace
