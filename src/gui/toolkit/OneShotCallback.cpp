/*
 * Turns a repeating timer into a single call: the callback stops it, empties the stored function,
 * then runs it, so that function may call start again.
 */
#include "gui/toolkit/OneShotCallback.h"

OneShotCallback::~OneShotCallback()
{
    stopTimer();
}

void OneShotCallback::start (int delayMs, std::function<void()> function)
{
    pending = std::move (function);
    startTimer (juce::jmax (1, delayMs));
}

void OneShotCallback::cancel()
{
    stopTimer();
    pending = nullptr;
}

void OneShotCallback::timerCallback()
{
    stopTimer();
    auto function = std::move (pending);
    pending = nullptr;
    if (function)
        function();
}
