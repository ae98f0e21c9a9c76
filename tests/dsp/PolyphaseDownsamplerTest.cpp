#include "dsp/kernels/PolyphaseDownsampler.h"

#include <gtest/gtest.h>

#include "dsp/ResidentPages.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// A high-rate test signal: a chirp with a step and a quiet tail, so the
// filters' states pass through the range their snap to zero acts on.
float testSignal (int i)
{
    const float t = (float) i;
    const float chirp = std::sin (0.0005f * t * t * 0.01f + 0.3f * t);
    const float step = (i / 97) % 2 == 0 ? 0.25f : -0.25f;
    const float fade = i < 3000 ? 1.0f : 1.0e-9f;
    return (0.6f * chirp + step) * fade;
}
} // namespace

// Same samples, bit for bit, as the framework's oversampler filtering the same
// high-rate signal down, whatever the block sizes, the stage count or a reset.
TEST (PolyphaseDownsampler, MatchesTheFrameworkOversamplerBitForBit)
{
    struct Case { int stages; int maxBlock; std::vector<int> blocks; };
    const Case cases[] = {
        { 1, 256, { 256, 256, 17, 1, 200, 256 } },
        { 2, 256, { 256, 3, 128, 256, 255 } },
        { 2, 64, { 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64 } },
        { 3, 32, { 32, 5, 32, 31 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.stages << " stages, blocks of up to " << c.maxBlock);

        juce::dsp::Oversampling<float> reference (1, (size_t) c.stages,
                                                  juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
        reference.initProcessing ((size_t) c.maxBlock);
        vxdsp::PolyphaseDownsampler down;
        down.prepare (c.stages, c.maxBlock);
        ASSERT_EQ (down.getFactor(), (int) reference.getOversamplingFactor());

        std::vector<float> silence ((size_t) c.maxBlock, 0.0f), expected ((size_t) c.maxBlock), got ((size_t) c.maxBlock);
        int position = 0;

        for (int pass = 0; pass < 2; ++pass)
        {
            for (size_t b = 0; b < c.blocks.size(); ++b)
            {
                const int n = c.blocks[b];
                const int high = n * down.getFactor();

                const float* silent = silence.data();
                auto up = reference.processSamplesUp (juce::dsp::AudioBlock<const float> (&silent, 1, (size_t) n));
                for (int i = 0; i < high; ++i)
                    up.setSample (0, i, testSignal (position + i));
                float* expectedData = expected.data();
                juce::dsp::AudioBlock<float> expectedBlock (&expectedData, 1, (size_t) n);
                reference.processSamplesDown (expectedBlock);

                float* buffer = down.getHighRateBuffer();
                for (int i = 0; i < high; ++i)
                    buffer[i] = testSignal (position + i);
                down.process (got.data(), n);

                position += high;
                ASSERT_EQ (std::memcmp (expected.data(), got.data(), sizeof (float) * (size_t) n), 0)
                    << "pass " << pass << ", block " << b;
            }

            reference.reset();
            down.reset();
        }
    }
}

// Downsamplers filtered side by side give, bit for bit, what each gives alone,
// for every lane count (and more lanes than a register holds), whatever the
// stage count and block sizes; each lane carries its own signal and state.
TEST (PolyphaseDownsampler, SideBySideMatchesOneByOneBitForBit)
{
    struct Case { int stages; int count; std::vector<int> blocks; };
    const Case cases[] = {
        { 1, 1, { 256, 17 } },
        { 1, 2, { 256, 1, 200 } },
        { 1, 4, { 256, 256, 31, 256 } },
        { 2, 2, { 256, 3, 256 } },
        { 2, 3, { 128, 256, 255 } },
        { 3, 4, { 32, 5, 256 } },
        { 1, 5, { 256, 64 } },
        // Several pairs interleaved in one loop, and groups of them.
        { 2, 5, { 256, 7, 256 } },
        { 2, 8, { 256, 100 } },
        { 2, 19, { 64, 256 } },
        { 1, 7, { 256, 13 } },
        { 1, 32, { 256, 2 } },
    };
    constexpr int maxBlock = 256;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.stages << " stages, " << c.count << " lanes");

        std::vector<vxdsp::PolyphaseDownsampler> alone ((size_t) c.count), lanes ((size_t) c.count);
        std::vector<vxdsp::PolyphaseDownsampler*> lanePointers;
        std::vector<std::vector<float>> expected, got;
        std::vector<float*> outs;
        for (int j = 0; j < c.count; ++j)
        {
            alone[(size_t) j].prepare (c.stages, maxBlock);
            lanes[(size_t) j].prepare (c.stages, maxBlock);
            lanePointers.push_back (&lanes[(size_t) j]);
            expected.emplace_back ((size_t) maxBlock, 0.0f);
            got.emplace_back ((size_t) maxBlock, -1.0f);
        }
        for (auto& g : got)
            outs.push_back (g.data());

        int position = 0;
        for (size_t b = 0; b < c.blocks.size(); ++b)
        {
            const int n = c.blocks[b];
            const int high = n * alone[0].getFactor();
            for (int j = 0; j < c.count; ++j)
            {
                // Each lane its own stretch of the signal, so lanes differ.
                const int offset = position + 7919 * j;
                float* a = alone[(size_t) j].getHighRateBuffer();
                float* l = lanes[(size_t) j].getHighRateBuffer();
                for (int i = 0; i < high; ++i)
                    a[i] = l[i] = testSignal (offset + i);
                alone[(size_t) j].process (expected[(size_t) j].data(), n);
            }
            vxdsp::PolyphaseDownsampler::processSideBySide (lanePointers.data(), outs.data(), c.count, n);
            position += high;

            for (int j = 0; j < c.count; ++j)
            {
                ASSERT_FALSE (std::isnan (got[(size_t) j][0])) << "block " << b << ", lane " << j;
                ASSERT_EQ (std::memcmp (expected[(size_t) j].data(), got[(size_t) j].data(), sizeof (float) * (size_t) n), 0)
                    << "block " << b << ", lane " << j;
            }
        }
    }
}

// A list that mixes downsamplers of different stage counts (the voices of
// two oscillator modes at once) still gives each what it gives alone.
TEST (PolyphaseDownsampler, MixedPreparationsSideBySideMatchOneByOne)
{
    constexpr int maxBlock = 128;
    const int stageCounts[] = { 2, 2, 1, 1, 1, 2, 3, 1, 2, 2, 2 };
    constexpr int count = (int) std::size (stageCounts);

    std::vector<vxdsp::PolyphaseDownsampler> alone ((size_t) count), lanes ((size_t) count);
    std::vector<vxdsp::PolyphaseDownsampler*> lanePointers;
    std::vector<std::vector<float>> expected, got;
    std::vector<float*> outs;
    for (int j = 0; j < count; ++j)
    {
        alone[(size_t) j].prepare (stageCounts[j], maxBlock);
        lanes[(size_t) j].prepare (stageCounts[j], maxBlock);
        lanePointers.push_back (&lanes[(size_t) j]);
        expected.emplace_back ((size_t) maxBlock, 0.0f);
        got.emplace_back ((size_t) maxBlock, -1.0f);
        outs.push_back (got.back().data());
    }

    for (int b = 0; b < 3; ++b)
    {
        const int n = b == 1 ? 37 : maxBlock;
        for (int j = 0; j < count; ++j)
        {
            const int high = n * alone[(size_t) j].getFactor();
            float* a = alone[(size_t) j].getHighRateBuffer();
            float* l = lanes[(size_t) j].getHighRateBuffer();
            for (int i = 0; i < high; ++i)
                a[i] = l[i] = testSignal (5003 * j + 1000 * b + i);
            alone[(size_t) j].process (expected[(size_t) j].data(), n);
        }
        vxdsp::PolyphaseDownsampler::processSideBySide (lanePointers.data(), outs.data(), count, n);

        for (int j = 0; j < count; ++j)
            ASSERT_EQ (std::memcmp (expected[(size_t) j].data(), got[(size_t) j].data(), sizeof (float) * (size_t) n), 0)
                << "block " << b << ", lane " << j;
    }
}

// A prepared downsampler's high-rate buffer stays unmapped until its engine
// writes it (an oscillator mode not in use costs no resident memory), and
// reads as zero.
TEST (PolyphaseDownsampler, PreparedBufferIsResidentOnlyOnceWritten)
{
    for (const int stages : { 1, 2 })
    {
        SCOPED_TRACE (testing::Message() << stages << " stages");
        vxdsp::PolyphaseDownsampler d;
        d.prepare (stages, 512);
        const auto count = (size_t) d.getFactor() * 512;
        const float* high = d.getHighRateBuffer();

        EXPECT_EQ (residentPages (high, count * sizeof (float)), 0u);
        d.getHighRateBuffer()[0] = 1.0f;
        EXPECT_EQ (residentPages (high, count * sizeof (float)), 1u);

        // (A page only read maps the system's shared zero page, which the
        // kernel counts as present: these reads come last.)
        for (size_t i = 1; i < count; ++i)
            ASSERT_EQ (high[i], 0.0f);
    }
}
