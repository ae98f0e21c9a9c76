/*
 * Puts values into the FIFO while it has room and otherwise into one packed slot per controller,
 * which drain empties after the FIFO and peek leaves out.
 */
#include "core/ControllerQueue.h"

#include <cstring>

void ControllerQueue::push (int controller, float value, int row) noexcept
{
    // Once the flag is set, the FIFO stays closed even with room: drain would apply a newer value
    // there before the older one in the slot.
    if (! overflowing.load (std::memory_order_acquire) && fifo.getFreeSpace() > 0)
    {
        const auto scope = fifo.write (1);
        scope.forEach ([&] (int index) { entries[(size_t) index] = { value, row }; });
        return;
    }

    if (! juce::isPositiveAndBelow (controller, numControllers))
        return;

    if (latest[(size_t) controller].exchange (pack (value, row), std::memory_order_acq_rel) != 0)
        replaced.fetch_add (1, std::memory_order_relaxed);
    overflowing.store (true, std::memory_order_release);
}

ControllerQueue::Entry ControllerQueue::peek (int index) const noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead (fifo.getNumReady(), start1, size1, start2, size2);
    if (juce::isPositiveAndBelow (index, size1))
        return entries[(size_t) (start1 + index)];
    // The second run holds what wrapped round: with size1 at 4, index 5 reads start2 + 1.
    if (juce::isPositiveAndBelow (index - size1, size2))
        return entries[(size_t) (start2 + index - size1)];
    return {};
}

std::uint64_t ControllerQueue::pack (float value, int row) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    // Bit 63 keeps row -1 with value 0.0f from packing to 0, which marks an empty slot.
    return ((std::uint64_t) (std::uint32_t) (row + 1) << 32) | bits | ((std::uint64_t) 1 << 63);
}

ControllerQueue::Entry ControllerQueue::unpack (std::uint64_t packed) noexcept
{
    const auto bits = (std::uint32_t) (packed & 0xffffffffu);
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return { value, (int) ((packed >> 32) & 0x7fffffffu) - 1 };
}
