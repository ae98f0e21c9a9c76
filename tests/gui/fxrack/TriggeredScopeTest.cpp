#include <gtest/gtest.h>

#include "gui/fxrack/TriggeredScope.h"
#include "gui/support/MessagePump.h"

#include <cmath>
#include <vector>

namespace
{
void push (ScopeData& data, std::vector<float> samples)
{
    float* channels[] = { samples.data() };
    data.pushSamples (juce::dsp::AudioBlock<float> (channels, 1, samples.size()));
}

std::vector<float> sine (int numSamples, float period, float phase = 0.0f)
{
    std::vector<float> samples;
    for (int i = 0; i < numSamples; ++i)
        samples.push_back (0.8f * std::sin (juce::MathConstants<float>::twoPi * ((float) i / period + phase)));
    return samples;
}

struct ScopeImageRig
{
    ScopeImageRig()
    {
        scope.setPaletteLookup ([this] (int index) { return index >= 818 ? grid[index - 818] : juce::Colour (0xffffffff); });
        scope.setSize (200, 100);
    }

    // The brightest pixel row of a column of the last rendered image.
    int brightestRow (int x) const
    {
        const auto img = scope.getImageCopy();
        int best = 0;
        for (int y = 0; y < img.getHeight(); ++y)
            if (img.getPixelAt (x, y).getBrightness() > img.getPixelAt (x, best).getBrightness())
                best = y;
        return best;
    }

    ScopeData data;
    juce::TimeSliceThread thread { "Scope Thread" }; // not started: the test runs the slices
    TriggeredScope scope { data, thread };
    juce::Colour grid[19] { juce::Colour (0xff400000), juce::Colour (0xff004000), juce::Colour (0xff000040) };
};

TEST (TriggeredScopeTest, RendersOnAThreadOfTheProcessor)
{
    ScopeData data;
    juce::TimeSliceThread thread ("Scope Thread");
    thread.startThread();

    {
        TriggeredScope scope (data, thread);
        scope.setSize (100, 50);
        EXPECT_EQ (thread.getNumClients(), 1);
        push (data, sine (4000, 160.0f));

        // The thread slices every 10 ms; wait generously for it.
        for (int i = 0; i < 500 && (data.getWritePosition (0) < 1000 || scope.getNumRenders() == 0); ++i)
            juce::Thread::sleep (10);
        EXPECT_GT (scope.getNumRenders(), 0);
        EXPECT_EQ (data.getWritePosition (0), 1000);
    }

    // The display left the thread, which keeps running without it.
    EXPECT_EQ (thread.getNumClients(), 0);
    EXPECT_TRUE (thread.isThreadRunning());
    EXPECT_TRUE (thread.stopThread (2000));
}

TEST (TriggeredScopeTest, SilenceDrawsACentreLineAndASineCrossesUpwardAtTheCentre)
{
    ScopeImageRig rig;
    const float scale = rig.scope.getDisplayScale();
    const int w = juce::roundToInt (200 * scale), h = juce::roundToInt (100 * scale);

    push (rig.data, std::vector<float> (4 * 600, 0.0f));
    rig.scope.renderPending();
    EXPECT_TRUE (rig.scope.isRepaintPending());
    ASSERT_EQ (rig.scope.getImageCopy().getWidth(), w);
    for (const int x : { w / 4, w / 2, 3 * w / 4 })
        EXPECT_NEAR (rig.brightestRow (x), h / 2, 1) << x;

    // A sine: left of the centre the trace is below the middle, right of it above.
    ScopeImageRig sineRig;
    push (sineRig.data, sine (4 * 1200, 4.0f * 80.0f, 0.1f));
    sineRig.scope.renderPending();
    EXPECT_GT (sineRig.brightestRow (w / 2 - 10), h / 2 + 5);
    EXPECT_LT (sineRig.brightestRow (w / 2 + 10), h / 2 - 5);

    // Zoom 0 flattens it onto the centre line.
    sineRig.scope.setVerticalZoom (0.0f);
    sineRig.scope.renderPending();
    EXPECT_NEAR (sineRig.brightestRow (w / 2 + 10), h / 2, 1);
}

TEST (TriggeredScopeTest, AFlatSignalIsRenderedOnceAndThenLeftAlone)
{
    ScopeImageRig rig;
    rig.scope.renderPending();
    const int first = rig.scope.getNumRenders();
    EXPECT_EQ (first, 1) << "a new display renders once";

    // Silent blocks keep arriving, as from a host that plays nothing.
    for (int block = 0; block < 50; ++block)
    {
        push (rig.data, std::vector<float> (256, 0.0f));
        rig.scope.renderPending();
    }
    EXPECT_EQ (rig.scope.getNumRenders(), first);

    // Nothing arriving renders nothing either.
    rig.scope.renderPending();
    EXPECT_EQ (rig.scope.getNumRenders(), first);

    // A sound renders on every slice with new pixels...
    for (int block = 0; block < 4; ++block)
    {
        push (rig.data, sine (256, 160.0f, 0.25f * (float) block));
        rig.scope.renderPending();
    }
    EXPECT_EQ (rig.scope.getNumRenders(), first + 4);

    // ...and so does the silence after it until the ring is flat again.
    for (int block = 0; block < 4 * ScopeChannel::ringSize / 256; ++block)
    {
        push (rig.data, std::vector<float> (256, 0.0f));
        rig.scope.renderPending();
    }
    const int settled = rig.scope.getNumRenders();
    EXPECT_GT (settled, first + 4);
    for (int block = 0; block < 10; ++block)
    {
        push (rig.data, std::vector<float> (256, 0.0f));
        rig.scope.renderPending();
    }
    EXPECT_EQ (rig.scope.getNumRenders(), settled);

    // A change of the picture itself renders again once.
    for (auto change : std::initializer_list<std::function<void()>> {
             [&] { rig.scope.setVerticalZoom (2.0f); },
             [&] { rig.scope.setColourScheme (1); },
             [&] { rig.scope.setSize (150, 90); } })
    {
        const int before = rig.scope.getNumRenders();
        change();
        rig.scope.renderPending();
        rig.scope.renderPending();
        EXPECT_EQ (rig.scope.getNumRenders(), before + 1);
    }
}

TEST (TriggeredScopeTest, ThemeChangeRebuildsTheGrid)
{
    ScopeImageRig rig;
    const auto corner = [&rig] { return rig.scope.getBackgroundCopy().getPixelAt (0, 0); };
    EXPECT_GT (corner().getRed(), corner().getGreen());
    rig.scope.setColourScheme (1);
    EXPECT_GT (corner().getGreen(), corner().getRed());
}

TEST (TriggeredScopeTest, HiddenScopeStopsItsThreadAndTimer)
{
    ScopeData data;
    juce::TimeSliceThread thread ("Scope Thread");
    thread.startThread();
    TriggeredScope scope (data, thread);
    scope.setSize (200, 100);

    // Not on screen: inactive, and the thread it was rendering on stops.
    scope.updateActiveState();
    EXPECT_FALSE (scope.isActive());
    EXPECT_FALSE (scope.isRepaintTimerRunning());
    EXPECT_FALSE (thread.isThreadRunning());

    // Samples keep arriving (up to the FIFO's size) while nothing renders.
    push (data, std::vector<float> (1000, 0.25f));
    EXPECT_EQ (data.getNumWaitingSamples (0), 1000);

    // Minimised or disabled stays inactive.
    scope.getEnableValue() = 1;
    scope.setEnabled (false);
    EXPECT_FALSE (scope.isActive());
    EXPECT_FALSE (thread.isThreadRunning());
}

TEST (TriggeredScopeTest, TheThreadRunsWhileAnyDisplayShows)
{
    ScopeData data;
    juce::TimeSliceThread thread ("Scope Thread");
    auto window = [] (TriggeredScope& scope)
    {
        auto w = std::make_unique<juce::Component>();
        w->setBounds (0, 0, 200, 100);
        w->addAndMakeVisible (scope);
        scope.setBounds (0, 0, 200, 100);
        w->addToDesktop (0);
        w->setVisible (true);
        return w;
    };

    TriggeredScope first (data, thread), second (data, thread);
    auto firstWindow = window (first);
    auto secondWindow = window (second);
    ASSERT_TRUE (first.isActive() && second.isActive());
    EXPECT_TRUE (thread.isThreadRunning());
    EXPECT_TRUE (first.isRepaintTimerRunning());

    // One display hidden: the other still renders.
    firstWindow->setVisible (false);
    EXPECT_FALSE (first.isActive());
    EXPECT_FALSE (first.isRepaintTimerRunning());
    EXPECT_TRUE (thread.isThreadRunning());

    // The last one gone: the thread stops.
    secondWindow->removeChildComponent (&second);
    EXPECT_FALSE (second.isActive());
    EXPECT_FALSE (thread.isThreadRunning());
    EXPECT_EQ (data.activeViews.load(), 0);
}
} // namespace

// With nothing new to draw the display falls asleep; samples arriving wake
// it (through the message thread) and the quick pace is back at once.
TEST (TriggeredScopeTest, QuietInputPutsTheDisplayToSleepUntilSamplesArrive)
{
    ScopeImageRig rig;
    auto& client = rig.scope;
    push (rig.data, sine (4 * 600, 160.0f));
    EXPECT_EQ (client.useTimeSlice(), TriggeredScope::busyIntervalMs);

    std::vector<int> intervals;
    for (int i = 0; i < 12; ++i)
        intervals.push_back (client.useTimeSlice());
    const int busy = TriggeredScope::busyIntervalMs, asleep = TriggeredScope::sleepingIntervalMs;
    EXPECT_EQ (intervals, (std::vector<int> { busy, busy, busy, busy, busy, busy, busy, busy, busy, asleep, asleep, asleep }));
    EXPECT_TRUE (client.isAsleep());
    const int renders = client.getNumRenders();

    push (rig.data, sine (4 * 600, 100.0f));
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return ! client.isAsleep(); }, 10000));
    EXPECT_EQ (client.useTimeSlice(), busy);
    EXPECT_EQ (client.getNumRenders(), renders + 1);
}

// On screen, a quiet display stops its repaint timer and its thread; a sound
// starts both again and is drawn.
TEST (TriggeredScopeTest, ASleepingDisplayStopsItsTimerAndThreadUntilASound)
{
    ScopeData data;
    juce::TimeSliceThread thread ("Scope Thread");
    TriggeredScope scope (data, thread);
    juce::Component window;
    window.setBounds (0, 0, 200, 100);
    window.addAndMakeVisible (scope);
    scope.setBounds (0, 0, 200, 100);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (scope.isActive());

    const auto stopped = [&] { return scope.isAsleep() && ! scope.isRepaintTimerRunning() && ! thread.isThreadRunning(); };
    EXPECT_TRUE (torvin_test::pumpUntil (stopped, 20000));
    EXPECT_EQ (data.activeViews.load(), 0);

    // Silence is looked at until the ring can hold nothing else; more of it
    // leaves the display asleep.
    for (int block = 0; block < 4 * (ScopeChannel::ringSize + 1) / 256 + 1; ++block)
        push (data, std::vector<float> (256, 0.0f));
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return ! data.hasArrival() && stopped(); }, 20000));
    push (data, std::vector<float> (256, 0.0f));
    EXPECT_FALSE (data.hasArrival()) << "nothing new to look at";
    EXPECT_TRUE (stopped());

    const int renders = scope.getNumRenders();
    push (data, sine (4 * 600, 160.0f));
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return scope.getNumRenders() > renders; }, 20000));
    EXPECT_FALSE (scope.isAsleep());
    EXPECT_TRUE (scope.isRepaintTimerRunning());
    EXPECT_TRUE (thread.isThreadRunning());
    EXPECT_EQ (data.activeViews.load(), 1);

    // A change of the picture wakes it as well.
    EXPECT_TRUE (torvin_test::pumpUntil (stopped, 20000));
    const int quiet = scope.getNumRenders();
    scope.setVerticalZoom (2.0f);
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return scope.getNumRenders() > quiet; }, 20000));

    window.removeChildComponent (&scope);
    EXPECT_FALSE (thread.isThreadRunning());
    EXPECT_EQ (data.activeViews.load(), 0);
}
