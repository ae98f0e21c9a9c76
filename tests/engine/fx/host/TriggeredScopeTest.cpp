/*
 * Follows samples through the oscilloscope: a push puts them in a FIFO, a drain folds each four
 * into one minimum and maximum pixel of a ring, a trigger search picks where the image starts, and
 * rendering draws it. Most tests leave the time slice thread stopped and call the drain and the
 * render themselves, which makes the results exact. The others start the thread to check that it
 * drains the FIFO, and that a hidden scope stops it. The thread object is declared before the
 * scope that uses it, so it outlives the scope.
 */
#include <gtest/gtest.h>

#include "engine/fx/scope/TriggeredScope.h"
#include "engine/fx/scope/VxRackFx_OscilloEngine.h"

#include <cmath>
#include <vector>

namespace
{
// The vector comes by value to give the audio block writable memory. The block only points into
// it, and the vector dies when this returns, so the scope must have copied the samples by then.
void push (TriggeredScope& scope, std::vector<float> samples)
{
    float* channels[] = { samples.data() };
    scope.pushSamples (juce::dsp::AudioBlock<float> (channels, 1, samples.size()));
}

TEST (TriggeredScopeTest, FoldsPushedSamplesIntoPixelsOnARunningThread)
{
    juce::TimeSliceThread thread ("Scope Thread");
    thread.startThread();

    {
        // The inner braces end the scope's life while the thread still runs, so the client count
        // afterwards shows that the destructor took it off the thread.
        TriggeredScope scope (thread);
        EXPECT_EQ (thread.getNumClients(), 1);
        ASSERT_EQ (scope.getNumChannels(), 1);

        // 400 samples: 100 pixels of 4, each holding -0.25 and 0.5.
        std::vector<float> samples;
        for (int i = 0; i < 400; ++i)
            samples.push_back (i % 4 == 0 ? -0.25f : (i % 4 == 2 ? 0.5f : 0.0f));
        push (scope, samples);

        // The thread drains every 10 ms; wait generously for it.
        for (int i = 0; i < 500 && scope.getWritePosition (0) < 100; ++i)
            juce::Thread::sleep (10);

        // 400 samples at 4 per pixel fill pixels 0 to 99. The write position names the next pixel
        // to fill, so pixel 100 is still the empty range.
        EXPECT_EQ (scope.getWritePosition (0), 100);
        EXPECT_EQ (scope.getNumWaitingSamples (0), 0);
        EXPECT_EQ (scope.getPixel (0, 0), juce::Range<float> (-0.25f, 0.5f));
        EXPECT_EQ (scope.getPixel (0, 99), juce::Range<float> (-0.25f, 0.5f));
        EXPECT_EQ (scope.getPixel (0, 100), juce::Range<float> (0.0f, 0.0f));

        scope.resetChannelBuffers();
        EXPECT_EQ (scope.getNumChannels(), 1);
        EXPECT_EQ (scope.getWritePosition (0), 0);
        EXPECT_EQ (scope.getPixel (0, 0), juce::Range<float> (0.0f, 0.0f));
    }

    // The scope left the thread, which keeps running without it.
    EXPECT_EQ (thread.getNumClients(), 0);
    EXPECT_TRUE (thread.isThreadRunning());
    EXPECT_TRUE (thread.stopThread (2000));
}

TEST (TriggeredScopeTest, FullFifoKeepsTheOldestSamples)
{
    juce::TimeSliceThread thread ("Scope Thread"); // not started: nothing drains
    TriggeredScope scope (thread);

    push (scope, std::vector<float> (30000, 0.1f));
    EXPECT_EQ (scope.getNumWaitingSamples (0), 30000);

    push (scope, std::vector<float> (5000, 0.2f));
    // Only part of the 5000 fits. A ring FIFO leaves one slot free to tell full from empty, hence
    // capacity - 1.
    EXPECT_EQ (scope.getNumWaitingSamples (0), ScopeChannel::fifoCapacity - 1);

    // With the FIFO full, a further push must add nothing and leave the count as it is.
    push (scope, std::vector<float> (10, 0.3f));
    EXPECT_EQ (scope.getNumWaitingSamples (0), ScopeChannel::fifoCapacity - 1);
}

TEST (TriggeredScopeTest, ExtraChannelsOfABlockAreIgnored)
{
    juce::TimeSliceThread thread ("Scope Thread");
    TriggeredScope scope (thread);

    std::vector<float> left (16, 0.1f), right (32, 0.2f);
    // The right vector is longer than the block on purpose: the number of samples comes from the
    // block, 16. Asking for a channel the scope does not have gives 0.
    float* channels[] = { left.data(), right.data() };
    scope.pushSamples (juce::dsp::AudioBlock<float> (channels, 2, 16));

    EXPECT_EQ (scope.getNumWaitingSamples (0), 16);
    EXPECT_EQ (scope.getNumWaitingSamples (1), 0);
}

std::vector<float> sine (int numSamples, float period, float phase = 0.0f)
{
    std::vector<float> samples;
    for (int i = 0; i < numSamples; ++i)
        samples.push_back (0.8f * std::sin (juce::MathConstants<float>::twoPi * ((float) i / period + phase)));
    return samples;
}

TEST (TriggeredScopeTest, TriggerFindsARisingCrossingOrFallsBackToOneWidthBack)
{
    juce::TimeSliceThread thread ("Scope Thread");
    const int width = 300;

    {
        // A sine of 40 pixels per cycle: the trigger pixel rises through 0.
        TriggeredScope scope (thread);
        push (scope, sine (4 * 2000, 160.0f, 0.37f));
        scope.drainFifos();
        const int r = scope.findTriggerPoint (width);
        // 2000 pixels were written, so the search starts at 2000 - 300 = 1700. The sine repeats
        // every 40 pixels, so a rising crossing must turn up from 1660 to 1700.
        const int start = scope.getWritePosition (0) - width;
        EXPECT_LE (scope.getPixel (0, r - 1).getStart(), 0.0f);
        EXPECT_GT (scope.getPixel (0, r).getEnd(), 0.0f);
        EXPECT_LE (r, start);
        EXPECT_GT (r, start - 41) << "the nearest crossing at or before one width back";
    }

    for (const float level : { 0.0f, 0.5f, -0.5f })
    {
        // Never crossing: the search ends one image width before the newest pixel.
        TriggeredScope scope (thread);
        push (scope, std::vector<float> (4 * 1000, level));
        scope.drainFifos();
        // 1000 - 300 = 700 here. Adding 4096 before the modulo keeps the index positive when the
        // write position is smaller than the width.
        const int start = (scope.getWritePosition (0) - width + 4096) % 4096;
        if (level > 0.0f)
        {
            // Pixels never written are 0 and pixels written are 0.5: a crossing at the ring's seam.
            EXPECT_EQ (scope.findTriggerPoint (width), 0) << level;
        }
        else
        {
            // At -0.5 the seam after the newest pixel goes from -0.5 up to an unwritten 0, but a
            // crossing needs a pixel that reaches above 0, so this does not count.
            EXPECT_EQ (scope.findTriggerPoint (width), start) << level;
        }
    }
}

struct ScopeImageRig
{
    ScopeImageRig()
    {
        // Indices from 818 read the grid colours and must stay below 818 + 19; lower ones give
        // white, which makes the trace the brightest thing in a column.
        scope.setPaletteLookup ([this] (int index) { return index >= 818 ? grid[index - 818] : juce::Colour (0xffffffff); });
        scope.setSize (200, 100);
    }

    // The brightest pixel row of a column of the last rendered image.
    int brightestRow (int x) const
    {
        // The comparison is strict, so among equally bright rows the topmost wins.
        const auto img = scope.getImageCopy();
        int best = 0;
        for (int y = 0; y < img.getHeight(); ++y)
            if (img.getPixelAt (x, y).getBrightness() > img.getPixelAt (x, best).getBrightness())
                best = y;
        return best;
    }

    juce::TimeSliceThread thread { "Scope Thread" };
    TriggeredScope scope { thread };
    juce::Colour grid[19] { juce::Colour (0xff400000), juce::Colour (0xff004000), juce::Colour (0xff000040) };
};

TEST (TriggeredScopeTest, SilenceDrawsACentreLineAndASineCrossesUpwardAtTheCentre)
{
    ScopeImageRig rig;
    const float scale = rig.scope.getDisplayScale();
    // The image is in physical pixels, so expected positions are scaled in the same way as its
    // size.
    const int w = juce::roundToInt (200 * scale), h = juce::roundToInt (100 * scale);

    push (rig.scope, std::vector<float> (4 * 600, 0.0f));
    rig.scope.drainFifos();
    rig.scope.renderImage();
    EXPECT_TRUE (rig.scope.isRepaintPending());
    ASSERT_EQ (rig.scope.getImageCopy().getWidth(), w);
    for (const int x : { w / 4, w / 2, 3 * w / 4 })
        EXPECT_NEAR (rig.brightestRow (x), h / 2, 1) << x;

    // A sine: left of the centre the trace is below the middle, right of it above.
    ScopeImageRig sineRig;
    // One cycle is 80 pixels, so 10 pixels from the centre is an eighth of a cycle, where the sine
    // is at 0.8 x 0.707 = 0.57. Rows count downward: a larger row is a lower signal.
    push (sineRig.scope, sine (4 * 1200, 4.0f * 80.0f, 0.1f));
    sineRig.scope.drainFifos();
    sineRig.scope.renderImage();
    EXPECT_GT (sineRig.brightestRow (w / 2 - 10), h / 2 + 5);
    EXPECT_LT (sineRig.brightestRow (w / 2 + 10), h / 2 - 5);

    // Zoom 0 flattens it onto the centre line.
    sineRig.scope.setVerticalZoom (0.0f);
    sineRig.scope.renderImage();
    EXPECT_NEAR (sineRig.brightestRow (w / 2 + 10), h / 2, 1);
}

TEST (TriggeredScopeTest, ThemeChangeRebuildsTheGrid)
{
    ScopeImageRig rig;
    // Fetches a new copy on each call, so that the second check sees the rebuilt background and
    // not the old one.
    const auto corner = [&rig] { return rig.scope.getBackgroundCopy().getPixelAt (0, 0); };
    EXPECT_GT (corner().getRed(), corner().getGreen());
    rig.scope.setColourScheme (1);
    EXPECT_GT (corner().getGreen(), corner().getRed());
}

TEST (TriggeredScopeTest, HiddenScopeStopsItsThreadAndStaysBlank)
{
    juce::TimeSliceThread thread ("Scope Thread");
    thread.startThread();
    TriggeredScope scope (thread);
    scope.setSize (200, 100);

    // Not on screen: inactive, and the thread it was rendering on stops.
    scope.updateActiveState();
    EXPECT_FALSE (scope.isActive());
    EXPECT_FALSE (thread.isThreadRunning());

    // Samples keep arriving (up to the FIFO's size) while nothing renders.
    push (scope, std::vector<float> (1000, 0.25f));
    // Three of the thread's 10 ms drain periods: if it were still serving the scope, the FIFO
    // would be empty by now.
    juce::Thread::sleep (30);
    EXPECT_EQ (scope.getNumWaitingSamples (0), 1000);

    // Minimised or disabled stays inactive.
    scope.getEnableValue() = 1;
    scope.setEnabled (false);
    EXPECT_FALSE (scope.isActive());
    EXPECT_FALSE (thread.isThreadRunning());
}

TEST (TriggeredScopeTest, OscilloEngineCopiesTheFirstChannelOnly)
{
    juce::TimeSliceThread thread ("Scope Thread");
    TriggeredScope scope (thread);
    VxRackFx_OscilloEngine engine (&scope);
    engine.prepare ({ 48000.0, 64, 2 });

    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, 0.5f);
        buffer.setSample (1, i, -0.5f);
    }
    juce::dsp::AudioBlock<float> block (buffer);
    engine.process (juce::dsp::ProcessContextReplacing<float> (block));

    EXPECT_EQ (buffer.getSample (0, 10), 0.5f) << "the signal passes unchanged";
    EXPECT_EQ (buffer.getSample (1, 10), -0.5f);
    // 64 and not 128, so the right channel was not queued. The pixel below would otherwise reach
    // down to -0.5.
    EXPECT_EQ (scope.getNumWaitingSamples (0), 64);
    scope.drainFifos();
    EXPECT_EQ (scope.getPixel (0, 0), juce::Range<float> (0.5f, 0.5f));
}
} // namespace
