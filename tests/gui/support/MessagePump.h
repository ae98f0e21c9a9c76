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
bool pumpUntil (Predicate&& done, int ms = 1000)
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

inline void pumpFor (int ms)
{
    pumpUntil ([] { return false; }, ms);
}
} // namespace torvin_test
