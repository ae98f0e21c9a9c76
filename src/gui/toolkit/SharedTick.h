#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Periodic work of the editor on shared clocks, one per interval: every active
// tick of an interval runs on the same timer, so the polls of a whole editor
// that share an interval wake the message thread once per period. A clock
// runs while any of its ticks is active. Message thread only.
class SharedTick
{
public:
    // The interval of the editor's live displays that poll the engine (meters,
    // modulation tiles, the keyboard's keys).
    static constexpr int displayFrameMs = 50;

    SharedTick (int intervalMs, std::function<void()> callback, bool startActive = true);
    ~SharedTick();

    void setActive (bool shouldRun);
    bool isActive() const noexcept { return active; }

    // Whether the clock of this interval is running.
    static bool isClockRunning (int intervalMs);

private:
    class Clock;
    class ClockSet;

    const int interval;
    const std::function<void()> callback;
    bool active = false;
    juce::SharedResourcePointer<ClockSet> clocks;

    JUCE_DECLARE_NON_COPYABLE (SharedTick)
};
