#pragma once

#include <array>
#include <algorithm>
#include <atomic>

// Fixed-capacity list of display positions that the audio thread appends to
// while a block is recorded and the editor copies once the block is handed
// over. Appending never allocates; values beyond the capacity are dropped.
// The owner's ready flag (release/acquire) separates the writer from the
// reader, so only one side touches the items at a time.
template <typename T, int Capacity>
class TraceBuffer
{
public:
    static constexpr int capacity = Capacity;

    void clear() noexcept { count.store (0, std::memory_order_relaxed); }

    bool append (const T& item) noexcept
    {
        const int n = count.load (std::memory_order_relaxed);

        if (n >= Capacity)
            return false;

        items[(size_t) n] = item;
        count.store (n + 1, std::memory_order_relaxed);
        return true;
    }

    int size() const noexcept { return count.load (std::memory_order_relaxed); }

    const T& operator[] (int index) const noexcept { return items[(size_t) index]; }

    // Copies up to maxItems items and returns how many were copied.
    int copyTo (T* destination, int maxItems) const noexcept
    {
        if (destination == nullptr || maxItems <= 0)
            return 0;

        const int n = std::min (size(), maxItems);

        for (int i = 0; i < n; ++i)
            destination[i] = items[(size_t) i];

        return n;
    }

private:
    std::array<T, (size_t) Capacity> items {};
    std::atomic<int> count { 0 };
};
