#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>
#include <cstdint>

// Controller values on their way from the audio thread to the message thread:
// a fixed-size single-producer single-consumer FIFO that never allocates.
// While the FIFO is full each controller keeps only its latest value; those
// are handed over after the FIFO's contents, so every parameter still ends at
// the newest value it was sent.
class ControllerQueue
{
public:
    struct Entry
    {
        float value = 0.0f;
        int row = -1; // the parameter row, -1 when the controller is bound to none
    };

    static constexpr int capacity = 1024;
    static constexpr int numControllers = 128;

    // Audio thread.
    void push (int controller, float value, int row) noexcept;

    // Message thread: hands every waiting value to apply (a callable taking
    // an Entry), oldest first, and drops it.
    template <typename Apply>
    void drain (Apply&& apply)
    {
        // Read before the FIFO: once the flag is seen, every value that went
        // into the FIFO ahead of the latest values is there to be drained first.
        const bool overflowed = overflowing.load (std::memory_order_acquire);
        {
            const auto scope = fifo.read (fifo.getNumReady());
            scope.forEach ([&] (int index) { apply (entries[(size_t) index]); });
        }
        if (overflowed)
        {
            drainLatest (apply);
            overflowing.store (false, std::memory_order_release);
            // Catches a value written while the flag was being cleared.
            drainLatest (apply);
        }
    }

    // Message thread: the values waiting in the FIFO, without taking them.
    int getNumReady() const noexcept { return fifo.getNumReady(); }
    Entry peek (int index) const noexcept;
    // Values that a newer one of their controller replaced while the FIFO was full.
    int getNumReplaced() const noexcept { return replaced.load (std::memory_order_relaxed); }

private:
    template <typename Apply>
    void drainLatest (Apply& apply)
    {
        for (auto& slot : latest)
        {
            const auto packed = slot.exchange (0, std::memory_order_acq_rel);
            if (packed != 0)
                apply (unpack (packed));
        }
    }

    static std::uint64_t pack (float value, int row) noexcept;
    static Entry unpack (std::uint64_t packed) noexcept;

    juce::AbstractFifo fifo { capacity };
    std::array<Entry, capacity> entries {};
    // Per controller: (row + 1) in the high half, the value's bits in the low
    // half; 0 when empty.
    std::array<std::atomic<std::uint64_t>, numControllers> latest {};
    std::atomic<bool> overflowing { false };
    std::atomic<int> replaced { 0 };
};
