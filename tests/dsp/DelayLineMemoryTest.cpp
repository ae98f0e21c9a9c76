#include "dsp/kernels/DelayLineMemory.h"

#include <gtest/gtest.h>

#include "dsp/ResidentPages.h"

namespace
{
// A line of `size` samples written `count` times from `position`, as a delay
// line writes: it reports each time its position comes round to 0.
int writeLine (vxdsp::DelayLineMemory& memory, float* samples, int size, int position, int count)
{
    for (int i = 0; i < count; ++i)
    {
        samples[position] = 1.0f;
        if (++position >= size)
        {
            position = 0;
            memory.wrapped();
        }
    }
    return position;
}
} // namespace

// A clear leaves a line that has not moved unmapped and zeroes one that has,
// also when it went all the way round back to where the last clear left it.
TEST (DelayLineMemory, AClearZeroesALineThatMovedAndLeavesAnIdleOneUnmapped)
{
    constexpr int size = 48000;
    vxdsp::DelayLineMemory memory;
    float* samples = memory.allocate (size);
    const auto bytes = sizeof (float) * (size_t) size;

    memory.clear (0);
    EXPECT_EQ (residentPages (samples, bytes), 0u) << "an idle line is not touched";

    struct Case { int from, count; };
    const Case cases[] = { { 0, 1 }, { 100, 500 }, { 300, size }, { 0, 3 * size } };
    int position = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " + " << c.count);
        memory.clear (position);
        position = c.from;
        memory.clear (position);  // moved by its owner, not written: nothing to zero
        position = writeLine (memory, samples, size, position, c.count);
        memory.clear (position);
        for (int i = 0; i < size; ++i)
            ASSERT_EQ (samples[i], 0.0f) << i;
    }
}
