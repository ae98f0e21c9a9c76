#pragma once

#include "gui/toolkit/SharedTick.h"

// The editor's slow checks (is a display shown, enabled, opened) on one clock:
// every check runs on the same 500 ms tick instead of on a timer of its own, so
// the checks of a whole editor wake the message thread once per tick.
class WatchTick : public SharedTick
{
public:
    static constexpr int intervalMs = 500;

    explicit WatchTick (std::function<void()> check) : SharedTick (intervalMs, std::move (check)) {}

    static bool isClockRunning() { return SharedTick::isClockRunning (intervalMs); }
};
