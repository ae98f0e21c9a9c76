#include <gtest/gtest.h>

#include "platform/MessageThreadWaker.h"

#include <atomic>
#include <thread>

namespace juce
{
// The framework's Linux message loop, one message at a time.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// A plug-in built or destroyed on a host thread adds and removes descriptors
// of the event loop while the message thread sleeps in it: that must not wait
// for the sleeping thread (the framework's loop held its lock in poll() and
// let it go every 2 s).
TEST (MessageLoop, DescriptorsComeAndGoWhileTheMessageThreadSleeps)
{
    constexpr int rounds = 5;
    std::atomic<int> roundsDone { 0 };
    std::atomic<bool> woken { false };
    double tookMs = 0.0;

    std::thread host ([&]
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        for (int round = 0; round < rounds; ++round)
        {
            {
                MessageThreadWaker waker ([&woken] { woken = true; });
                waker.wake();
            }
            ++roundsDone;
            juce::MessageManager::callAsync ([] {});
        }
        tookMs = juce::Time::getMillisecondCounterHiRes() - start;
    });

    while (roundsDone.load() < rounds)
        juce::dispatchNextMessageOnSystemQueue (false);
    host.join();
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}

    EXPECT_LT (tookMs, 1000.0) << "each round waited for the message thread to wake";
}

// While no timer runs the timer thread sleeps; a timer started after that
// still waits its whole interval.
TEST (MessageLoop, ATimerStartedAfterAnIdleSpellWaitsItsInterval)
{
    struct OneShot : public juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            firedAt = juce::Time::getMillisecondCounterHiRes();
        }
        double firedAt = 0.0;
    };

    // One timer fires, so the thread runs; then none runs and the thread sleeps.
    OneShot first;
    first.startTimer (1);
    while (first.firedAt == 0.0)
        juce::dispatchNextMessageOnSystemQueue (false);
    juce::Thread::sleep (300);

    OneShot timer;
    const auto startedAt = juce::Time::getMillisecondCounterHiRes();
    timer.startTimer (200);
    while (timer.firedAt == 0.0)
        juce::dispatchNextMessageOnSystemQueue (false);

    EXPECT_GE (timer.firedAt - startedAt, 190.0);
}
