/*
 * Passes floats through a ring: push drops its value when no slot is free, while popLast drains
 * everything and keeps the newest.
 */
#include "core/WheelQueue.h"

void WheelQueue::push (float value) noexcept
{
    const auto scope = fifo.write (1);
    if (scope.blockSize1 > 0)
        values[scope.startIndex1] = value;
    else if (scope.blockSize2 > 0)
        values[scope.startIndex2] = value;
}

bool WheelQueue::popLast (float& value) noexcept
{
    const int ready = fifo.getNumReady();
    if (ready <= 0)
        return false;
    const auto scope = fifo.read (ready);
    // A non-empty second block means the read wrapped, so the newest value ends that block.
    value = scope.blockSize2 > 0 ? values[scope.startIndex2 + scope.blockSize2 - 1]
                                 : values[scope.startIndex1 + scope.blockSize1 - 1];
    return true;
}
