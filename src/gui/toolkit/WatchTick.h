#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// The editor's slow checks (is a display shown, enabled, opened) on one clock:
// every check runs on the same tick instead of on a timer of its own, so the
// checks of a whole editor wake the message thread once per tick. The clock
// runs while any check is registered. Message thread only.
class WatchTick
{
public:
    static constexpr int intervalMs = 500;

    explicit WatchTick (std::function<void()> check);
    ~WatchTick();

    // Message thread: whether the shared clock is running.
    static bool isClockRunning();

private:
    class Clock;

    std::function<void()> callback;
    juce::SharedResourcePointer<Clock> clock;

    JUCE_DECLARE_NON_COPYABLE (WatchTick)
};
