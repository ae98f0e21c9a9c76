/*
 * Runs all registered checks from one timer. A WatchTick joins the Clock when constructed and
 * leaves it when destroyed, and the timer runs only while at least one is registered.
 */
#include "gui/toolkit/WatchTick.h"

class WatchTick::Clock : private juce::Timer
{
public:
    ~Clock() override { stopTimer(); }

    void add (WatchTick& watch)
    {
        watches.add (&watch);
        if (! isTimerRunning())
            startTimer (intervalMs);
    }

    void remove (WatchTick& watch)
    {
        watches.removeFirstMatchingValue (&watch);
        if (watches.isEmpty())
            stopTimer();
    }

    bool isRunning() const { return isTimerRunning(); }

private:
    void timerCallback() override
    {
        // A check may add or remove watches (its display coming or going):
        // each one still registered runs once.
        const auto thisTick = watches;
        // contains compares pointers only, so a watch destroyed by an earlier callback is skipped
        // without being touched.
        for (auto* watch : thisTick)
            if (watches.contains (watch) && watch->callback)
                watch->callback();
    }

    juce::Array<WatchTick*> watches;
};

WatchTick::WatchTick (std::function<void()> check) : callback (std::move (check))
{
    clock->add (*this);
}

WatchTick::~WatchTick()
{
    clock->remove (*this);
}

bool WatchTick::isClockRunning()
{
    // If no Clock exists this creates one for the call; its timer is idle, so the answer is false.
    juce::SharedResourcePointer<Clock> shared;
    return shared->isRunning();
}
