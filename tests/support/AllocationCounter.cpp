#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace AllocationCounter
{
thread_local bool counting = false;
thread_local int count = 0;
} // namespace AllocationCounter

namespace
{
void* allocate (std::size_t size)
{
    if (AllocationCounter::counting)
        ++AllocationCounter::count;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateNoThrow (std::size_t size) noexcept
{
    if (AllocationCounter::counting)
        ++AllocationCounter::count;
    return std::malloc (size == 0 ? 1 : size);
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
