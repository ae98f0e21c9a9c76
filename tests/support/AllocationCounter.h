#pragma once

// Counts heap allocations made on the calling thread while counting is on.
// The replacement operators new serve the whole test executable; they only
// count while a test has switched counting on for its own thread.
namespace AllocationCounter
{
extern thread_local bool counting;
extern thread_local int count;

inline void start() noexcept
{
    count = 0;
    counting = true;
}

// Stops counting and returns the number of allocations since start().
inline int stop() noexcept
{
    counting = false;
    return count;
}
} // namespace AllocationCounter
