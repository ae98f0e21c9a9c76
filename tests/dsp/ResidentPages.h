/*
 * Counts the resident pages under a memory range by asking mincore for one flag byte per page.
 */
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Pages of [data, data + bytes) that are resident, from the kernel.
inline size_t residentPages (const void* data, size_t bytes)
{
    const auto page = (size_t) sysconf (_SC_PAGESIZE);
    // mincore needs a page-aligned address: with 4096-byte pages, 5000 becomes 4096.
    const auto start = reinterpret_cast<std::uintptr_t> (data) & ~(std::uintptr_t) (page - 1);
    const auto end = reinterpret_cast<std::uintptr_t> (data) + bytes;
    // Rounds up so that a partly covered last page has a flag.
    std::vector<unsigned char> flags ((end - start + page - 1) / page);

    // Failure returns the largest size_t, which callers must tell apart from a count.
    if (mincore (reinterpret_cast<void*> (start), end - start, flags.data()) != 0)
        return (size_t) -1;

    size_t n = 0;
    for (auto f : flags)
        n += (f & 1);
    return n;
}
