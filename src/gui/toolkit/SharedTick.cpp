/*
 * Runs periodic callbacks on one juce::Timer per interval. A SharedTick finds the clock of its
 * interval in a ClockSet shared by all ticks, joins it when activated and leaves it when
 * deactivated or destroyed. The clock starts with its first tick and stops when its last one
 * leaves, but stays in the set for later use.
 */
#include "gui/toolkit/SharedTick.h"

#include <map>
#include <memory>

class SharedTick::Clock : private juce::Timer
{
public:
    explicit Clock (int intervalMs) : interval (intervalMs) {}
    ~Clock() override { stopTimer(); }

    void add (SharedTick& tick)
    {
        ticks.addIfNotAlreadyThere (&tick);
        if (! isTimerRunning())
            startTimer (interval);
    }

    void remove (SharedTick& tick)
    {
        ticks.removeFirstMatchingValue (&tick);
        if (ticks.isEmpty())
            stopTimer();
    }

    bool isRunning() const { return isTimerRunning(); }

private:
    void timerCallback() override
    {
        // A tick may start or stop ticks (its display coming or going): each
        // one still active runs once.
        const auto thisTick = ticks;
        // The membership test comes before the pointer is read, so a tick removed or destroyed
        // earlier in this pass is skipped.
        for (auto* tick : thisTick)
            if (ticks.contains (tick) && tick->callback)
                tick->callback();
    }

    const int interval;
    juce::Array<SharedTick*> ticks;
};

class SharedTick::ClockSet
{
public:
    Clock& forInterval (int intervalMs)
    {
        auto& clock = clocks[intervalMs];
        if (clock == nullptr)
            clock = std::make_unique<Clock> (intervalMs);
        return *clock;
    }

    bool isRunning (int intervalMs) const
    {
        // Looks up without creating, so an interval that has no clock yet answers false.
        const auto found = clocks.find (intervalMs);
        return found != clocks.end() && found->second->isRunning();
    }

private:
    std::map<int, std::unique_ptr<Clock>> clocks;
};

// Intervals below 1 are raised to 1: a tick made with 0 runs on clock 1.
SharedTick::SharedTick (int intervalMs, std::function<void()> onTick, bool startActive)
    : interval (juce::jmax (1, intervalMs)), callback (std::move (onTick))
{
    setActive (startActive);
}

SharedTick::~SharedTick()
{
    setActive (false);
}

void SharedTick::setActive (bool shouldRun)
{
    // A tick that starts inactive returns here and creates no clock.
    if (shouldRun == active)
        return;
    active = shouldRun;
    auto& clock = clocks->forInterval (interval);
    if (active)
        clock.add (*this);
    else
        clock.remove (*this);
}

bool SharedTick::isClockRunning (int intervalMs)
{
    juce::SharedResourcePointer<ClockSet> shared;
    return shared->isRunning (intervalMs);
}
