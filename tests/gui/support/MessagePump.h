#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace torvin_test
{
// Runs the message loop (timers, async updates, command messages) for up to
// `ms`, returning as soon as `done` holds.
template <typename Predicate>
bool pumpUntil (Predicate&& done, int ms = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    for (;;)
    {
        if (done())
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    }
}

// Delivers the messages already posted (async updates, command messages,
// calls, window events) and those they post in turn, returning once none is
// left; false when it is still busy after `ms`.
inline bool deliverPending (int ms = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (juce::dispatchNextMessageOnSystemQueue (true))
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
    return true;
}

// Runs the message loop until `done` holds and still holds once every posted
// message is delivered; false when that takes longer than `ms` at a stretch.
template <typename Predicate>
bool settle (Predicate&& done, int ms = 10000)
{
    for (;;)
    {
        if (! pumpUntil (done, ms) || ! deliverPending (ms))
            return false;
        if (done())
            return true;
    }
}
} // namespace torvin_test
