#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Runs a function once after a delay on the message thread. Owned by the
// component it serves, so a pending call ends with its owner (no dangling
// pointer, nothing left behind); starting again replaces the pending call.
class OneShotCallback : private juce::Timer
{
public:
    ~OneShotCallback() override;

    void start (int delayMs, std::function<void()> function);
    void cancel();
    bool isPending() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;

    std::function<void()> pending;
};
