/*
 * Replaces the global operators new and delete and, with glibc and neither address nor thread
 * sanitizer, also malloc, calloc and realloc. Each allocation adds one to the calling thread's
 * count if that thread has counting on, then goes on to the C allocator. Freeing is not counted.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace AllocationCounter
{
// Both start from constants, so reading them inside malloc runs no constructor.
thread_local bool counting = false;
thread_local int count = 0;
} // namespace AllocationCounter

namespace
{
// Where malloc itself counts, the operators new leave the count to it.
#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
constexpr bool countsMalloc = true;
#else
constexpr bool countsMalloc = false;
#endif

void* allocate (std::size_t size)
{
    // Otherwise one new would count twice, here and in the malloc it calls.
    if (AllocationCounter::counting && ! countsMalloc)
        ++AllocationCounter::count;
    // new must return a non-null pointer even for size zero, where malloc may return null.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateNoThrow (std::size_t size) noexcept
{
    if (AllocationCounter::counting && ! countsMalloc)
        ++AllocationCounter::count;
    return std::malloc (size == 0 ? 1 : size);
}
} // namespace

// The C allocator too (the framework's containers grow and shrink through
// malloc and realloc), where no sanitizer stands in for it.
#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
extern "C"
{
// glibc's own entry points; calling malloc from its replacement would recurse without end.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);

void* malloc (std::size_t size)
{
    if (AllocationCounter::counting)
        ++AllocationCounter::count;
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    if (AllocationCounter::counting)
        ++AllocationCounter::count;
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    // Counts each call, including one that shrinks a block or leaves it in place.
    if (AllocationCounter::counting)
        ++AllocationCounter::count;
    return __libc_realloc (p, size);
}
}
#endif

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow (size); }
// Matches the malloc behind each operator new above.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
