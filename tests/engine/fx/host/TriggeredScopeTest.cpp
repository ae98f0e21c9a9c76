#include <gtest/gtest.h>

#include "engine/fx/scope/TriggeredScope.h"

#include <vector>

namespace
{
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
    EXPECT_EQ (scope.getNumWaitingSamples (0), ScopeChannel::fifoCapacity - 1);

    push (scope, std::vector<float> (10, 0.3f));
    EXPECT_EQ (scope.getNumWaitingSamples (0), ScopeChannel::fifoCapacity - 1);
}

TEST (TriggeredScopeTest, ExtraChannelsOfABlockAreIgnored)
{
    juce::TimeSliceThread thread ("Scope Thread");
    TriggeredScope scope (thread);

    std::vector<float> left (16, 0.1f), right (32, 0.2f);
    float* channels[] = { left.data(), right.data() };
    scope.pushSamples (juce::dsp::AudioBlock<float> (channels, 2, 16));

    EXPECT_EQ (scope.getNumWaitingSamples (0), 16);
    EXPECT_EQ (scope.getNumWaitingSamples (1), 0);
}
} // namespace
