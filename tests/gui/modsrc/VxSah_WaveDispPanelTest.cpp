/*
 * Steps a scrolling value trace by hand, without waiting for real timers. A value stored in the
 * shared data is noticed by a poll, which marks the display dirty, and the step callback then adds
 * one point to the path. The tests read the end of that path to check scaling, rejected values,
 * wrapping and restarts.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/VxSah_WaveDispPanel.h"
#include "models/SahData.h"

#include <limits>

namespace
{
struct SahTrace : public ::testing::Test
{
    void SetUp() override { display.setSize (252, 102); } // the first step starts at the left edge

    // Publishes a value and lets the display take one step for it.
    void publish (float v)
    {
        data.displayValue.store (v);
        display.poll();
        // A value that poll does not accept as new leaves the display clean, so no step is taken
        // and the trace stays where it is.
        if (display.isDirty())
            display.timerCallback (VxSah_WaveDispPanel::stepTimer);
    }

    float lastX() const { return display.getTracePath().getCurrentPosition().x; }
    float lastY() const { return display.getTracePath().getCurrentPosition().y; }

    // Declared before the display, which is given its address, so it is built first and destroyed
    // last.
    SahData data;
    VxSah_WaveDispPanel display { &data };
};

TEST_F (SahTrace, PlotAreaAndFirstValue)
{
    const auto plot = display.getPlotArea();
    // The margins scale with the size: 252 * 0.015 puts the left edge at 3.78, and 102 * 0.041
    // puts the top at 4.182.
    EXPECT_FLOAT_EQ (plot.getX(), 252.0f * 0.015f);
    EXPECT_FLOAT_EQ (plot.getY(), 102.0f * 0.041f);
    EXPECT_FLOAT_EQ (display.getPosition(), 0.0f);
    EXPECT_FLOAT_EQ (lastX(), plot.getX());
}

TEST_F (SahTrace, ValuesArePlottedFromBottomToTop)
{
    const auto plot = display.getPlotArea();
    struct Case { float v; float y; };
    // The height grows with the value: 0.5 lands in the centre, and -3 is held at the same floor
    // as 0.
    const Case cases[] = {
        { 1.0f, plot.getY() },
        { 0.0f, plot.getBottom() - 1.0e-8f * plot.getHeight() },
        { 0.5f, plot.getCentreY() },
        { -3.0f, plot.getBottom() - 1.0e-8f * plot.getHeight() },
    };
    for (const auto& c : cases)
    {
        publish (0.25f); // a change, so the next value is new
        publish (c.v);
        EXPECT_NEAR (lastY(), c.y, 1.0e-3f) << c.v;
    }
}

TEST_F (SahTrace, NonFiniteValuesAreIgnored)
{
    publish (0.5f);
    const float x = lastX();
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        publish (bad);
        EXPECT_FALSE (std::isnan (display.getCurrentValue()));
        EXPECT_FLOAT_EQ (lastX(), x) << "no step for a value that is not a number";
    }
}

TEST_F (SahTrace, WrapsAfter127StepsAndOnRestart)
{
    const auto plot = display.getPlotArea();
    for (int i = 1; i <= 126; ++i)
    {
        // Alternating values make every publish a change. Each one advances 1/128 of the plot
        // width, so i = 64 lands halfway.
        publish ((i % 2) != 0 ? 0.2f : 0.8f);
        EXPECT_NEAR (lastX(), plot.getX() + (float) i / 128.0f * plot.getWidth(), 1.0e-3f) << i;
    }
    publish (0.3f); // the 127th value starts again at the left edge
    EXPECT_FLOAT_EQ (display.getPosition(), 0.0f);
    EXPECT_FLOAT_EQ (lastX(), plot.getX());

    publish (0.6f);
    ASSERT_GT (display.getPosition(), 0.0f);
    // A restart reaches every display of the unit (docked and floating).
    VxSah_WaveDispPanel second (&data);
    second.setSize (display.getWidth(), display.getHeight());
    second.poll();
    // Stepped directly, to take this display off the left edge so that its later return to 0 can
    // be seen.
    second.traceStep();
    second.traceStep();
    ASSERT_GT (second.getPosition(), 0.0f);
    // One increment must restart both displays, so neither may use up the request for the other.
    data.traceRestarts.fetch_add (1);
    publish (0.9f);
    EXPECT_FLOAT_EQ (display.getPosition(), 0.0f);
    second.poll();
    second.traceStep();
    EXPECT_FLOAT_EQ (second.getPosition(), 0.0f);
    publish (0.5f);
    EXPECT_GT (display.getPosition(), 0.0f) << "one restart per request";
}

TEST_F (SahTrace, ADisabledDisplayKeepsOnlyItsFrame)
{
    publish (0.4f);
    EXPECT_TRUE (display.trace.isVisible());
    display.setEnabled (false);
    // Disabling only marks the display dirty; the trace is hidden by the next step callback.
    EXPECT_TRUE (display.isDirty());
    display.timerCallback (VxSah_WaveDispPanel::stepTimer);
    EXPECT_FALSE (display.trace.isVisible());
    EXPECT_FALSE (display.frame.getPath().isEmpty());
}

TEST_F (SahTrace, PollsOnlyWhileShowing)
{
    // The display was never put in a window, so the watch callback finds it not showing and must
    // start neither timer.
    display.timerCallback (VxSah_WaveDispPanel::watchTimer);
    EXPECT_FALSE (display.isTimerRunning (VxSah_WaveDispPanel::pollTimer));
    EXPECT_FALSE (display.isTimerRunning (VxSah_WaveDispPanel::stepTimer));
}
} // namespace
