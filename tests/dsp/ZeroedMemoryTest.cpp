#include "dsp/kernels/ZeroedMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace
{
// Pages of [data, data + bytes) that are resident, from the kernel.
size_t residentPages (const char* data, size_t bytes)
{
    const auto page = (size_t) sysconf (_SC_PAGESIZE);
    const auto start = reinterpret_cast<std::uintptr_t> (data) & ~(std::uintptr_t) (page - 1);
    const auto end = reinterpret_cast<std::uintptr_t> (data) + bytes;
    std::vector<unsigned char> flags ((end - start + page - 1) / page);

    if (mincore (reinterpret_cast<void*> (start), end - start, flags.data()) != 0)
        return (size_t) -1;

    size_t n = 0;
    for (auto f : flags)
        n += (f & 1);
    return n;
}
} // namespace

// Blocks of the small (allocator) and the large (system) kind: laid out as
// the framework lays them out, inside the memory, zeroed, and zeroed again when a block
// that was written is allocated anew.
TEST (ZeroedMemory, GivesZeroedAlignedChannelsEveryTime)
{
    struct Case { size_t channels, samples; };
    const Case cases[] = { { 1, 7 }, { 2, 513 }, { 20, 2049 }, { 2, 96001 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.channels << " x " << c.samples);
        vxdsp::ZeroedMemory memory;

        for (int round = 0; round < 2; ++round)
        {
            auto block = memory.allocateBlock (c.channels, c.samples);
            EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block.getChannelPointer (0)) % 16, 0u);
            ASSERT_EQ (block.getNumChannels(), c.channels);
            ASSERT_EQ (block.getNumSamples(), c.samples);

            for (size_t ch = 0; ch < c.channels; ++ch)
            {
                const float* data = block.getChannelPointer (ch);
                // As the framework lays a block out: the first channel
                // aligned, the others following it.
                EXPECT_EQ (data, block.getChannelPointer (0) + ch * c.samples);
                EXPECT_GE ((const char*) data, memory.get() + c.channels * sizeof (float*));
                EXPECT_LE ((const char*) (data + c.samples), memory.get() + memory.getSize());

                for (size_t i = 0; i < c.samples; ++i)
                    ASSERT_EQ (data[i], 0.0f) << "round " << round << ", channel " << ch << ", sample " << i;
            }

            for (size_t ch = 0; ch < c.channels; ++ch)
                juce::FloatVectorOperations::fill (block.getChannelPointer (ch), 1.5f, (int) c.samples);
        }
    }
}

// A large block costs resident memory only where it is written, also when it
// replaces one that was written and freed (the allocator would hand back used,
// resident memory and clear it).
TEST (ZeroedMemory, LargeBlocksAreResidentOnlyWhereWritten)
{
    constexpr size_t samples = 1 << 20;
    const auto page = (size_t) sysconf (_SC_PAGESIZE);
    vxdsp::ZeroedMemory memory;

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (testing::Message() << "round " << round);
        auto block = memory.allocateBlock (2, samples);
        // The list of channel pointers at the start.
        EXPECT_EQ (residentPages (memory.get(), memory.getSize()), 1u);

        block.getChannelPointer (1)[samples / 2] = 1.0f;
        EXPECT_EQ (residentPages (memory.get(), memory.getSize()), 2u);

        // Written all over, as a line in use is, before the next round.
        block.fill (0.25f);
        EXPECT_GE (residentPages (memory.get(), memory.getSize()), 2 * samples * sizeof (float) / page);
    }
}
