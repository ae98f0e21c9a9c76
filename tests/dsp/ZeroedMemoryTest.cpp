#include "dsp/kernels/ZeroedMemory.h"

#include <gtest/gtest.h>

#include "dsp/ResidentPages.h"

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
                EXPECT_GE ((const char*) data, memory.get());
                EXPECT_LE ((const char*) (data + c.samples), memory.get() + memory.getSize());

                for (size_t i = 0; i < c.samples; ++i)
                    ASSERT_EQ (data[i], 0.0f) << "round " << round << ", channel " << ch << ", sample " << i;
            }

            for (size_t ch = 0; ch < c.channels; ++ch)
                juce::FloatVectorOperations::fill (block.getChannelPointer (ch), 1.5f, (int) c.samples);
        }
    }
}

// A block of a page or more costs resident memory only where it is written
// (the list of channel pointers lives apart), also when it replaces one that
// was written and freed (the allocator would hand back used, resident memory
// and clear it).
TEST (ZeroedMemory, BlocksOfAPageOrMoreAreResidentOnlyWhereWritten)
{
    const auto page = (size_t) sysconf (_SC_PAGESIZE);
    // A delay line, and the work buffer of an oscillator mode at a block size of 512.
    const size_t sampleCases[] = { (size_t) 1 << 20, 512 };

    for (const auto samples : sampleCases)
    {
        vxdsp::ZeroedMemory memory;

        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE (testing::Message() << samples << " samples, round " << round);
            auto block = memory.allocateBlock (4, samples);
            EXPECT_EQ (residentPages (memory.get(), memory.getSize()), 0u);

            block.getChannelPointer (3)[samples / 2] = 1.0f;
            EXPECT_EQ (residentPages (memory.get(), memory.getSize()), 1u);

            // Written all over, as a buffer in use is, before the next round.
            block.fill (0.25f);
            EXPECT_GE (residentPages (memory.get(), memory.getSize()), 4 * samples * sizeof (float) / page);
        }
    }

    vxdsp::ZeroedMemory floats;
    const float* data = floats.allocateFloats (page);
    EXPECT_EQ (residentPages (floats.get(), floats.getSize()), 0u);
    for (size_t i = 0; i < page; ++i)
        ASSERT_EQ (data[i], 0.0f);
}

TEST (ZeroedMemory, ASmallBlockMappedOnRequestIsResidentOnlyOnceWritten)
{
    // A modulator's one-channel work buffer at a block size of 512: half a page.
    vxdsp::ZeroedMemory memory;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        auto block = memory.allocateBlock (1, 512, true);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block.getChannelPointer (0)) % 16, 0u);
        EXPECT_EQ (residentPages (memory.get(), memory.getSize()), 0u);
        EXPECT_EQ (block.getSample (0, 511), 0.0f);
        block.fill (0.5f);
        EXPECT_EQ (residentPages (memory.get(), memory.getSize()), 1u);
    }
}
