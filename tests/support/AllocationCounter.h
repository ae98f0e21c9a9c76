#pragma once

// Counts heap allocations made on the calling thread while counting is on.
// The replacement operators (AllocationCounter.cpp) serve the whole test
// executable; they only count while a test has switched counting on for its
// own thread.
extern thread_local bool countingAllocations;
extern thread_local int allocationCount;
