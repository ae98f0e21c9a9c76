#include "dsp/kernels/LinearRingDelay.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

// The same samples, bit for bit, as the framework's linear delay line pushing
// and popping one sample at a time: whole and fractional delays, none, the
// longest, delays past the end (clamped), changes between blocks, many turns
// of the ring and a reset.
TEST (LinearRingDelay, MatchesTheFrameworkDelayLineBitForBit)
{
    struct Case { int maxDelay; std::vector<float> delays; };
    const Case cases[] = {
        { 1000, { 0.0f, 1.0f, 17.25f, 999.0f, 1000.0f, 998.75f, 3.5f } },
        { 2, { 0.0f, 0.5f, 1.999f, 3.0f, 2.0f } },   // shorter than the framework's smallest ring
        { 48000, { 110.36f, 47999.5f, 12.0f, 65000.0f, -4.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "longest delay " << c.maxDelay);
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> reference (c.maxDelay);
        reference.prepare ({ 48000.0, 512, 1 });
        vxdsp::LinearRingDelay delay;
        delay.setMaximumDelay (c.maxDelay);
        ASSERT_EQ (delay.getMaximumDelay(), reference.getMaximumDelayInSamples());

        juce::Random random (0x7e1a);
        const int blockLength = c.maxDelay + 333;   // each block turns the ring at least once

        for (int pass = 0; pass < 2; ++pass)
        {
            for (float d : c.delays)
            {
                delay.setDelay (d);
                const float clamped = juce::jlimit (0.0f, (float) reference.getMaximumDelayInSamples(), d);

                for (int i = 0; i < blockLength; ++i)
                {
                    const float x = random.nextFloat() * 2.0f - 1.0f;
                    reference.pushSample (0, x);
                    const float expected = reference.popSample (0, clamped);
                    const float got = delay.pushThenPop (x);
                    ASSERT_EQ (std::memcmp (&expected, &got, sizeof (float)), 0)
                        << "pass " << pass << ", delay " << d << ", sample " << i << ": " << got << " vs " << expected;
                }
            }

            reference.reset();
            delay.reset();
        }
    }
}

// A line whose cursors run fewer pushes than it holds is cleared only where
// reads reach: after writes partway round the ring, just all the way round and
// many times round, in runs of one to the longest, the line after a reset reads
// as the framework's reset line, bit for bit, with delays that change between
// runs, from none to the longest.
TEST (LinearRingDelay, ResetLineWithRunsShorterThanTheRingReadsAsNew)
{
    constexpr int maxDelay = 1000, longestRun = 64;
    const int pushes[] = { 0, 1, 2, 63, 64, 500, 1000, 1001, 1002, 5000 };
    const float delays[] = { 17.5f, 0.0f, 300.25f, 999.5f, 1000.0f, 2.0f, 640.0f };

    for (const int total : pushes)
    {
        SCOPED_TRACE (testing::Message() << total << " pushes");
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> reference (maxDelay);
        reference.prepare ({ 48000.0, 512, 1 });
        vxdsp::LinearRingDelay delay;
        delay.setMaximumDelay (maxDelay, longestRun);
        juce::Random random (0x3c1d);

        for (int round = 0; round < 4; ++round)
        {
            // A note of `total` pushes, then one of 1100 that reads the ring
            // back at every delay; the delay moves on every third run.
            for (const int length : { total, 1100 })
            {
                for (int done = 0, run = 1, runs = 0; done < length; done += run, run = run % longestRun + 1, ++runs)
                {
                    const float d = delays[(size_t) (runs / 3 + round) % std::size (delays)];
                    delay.setDelay (d);
                    auto c = delay.cursor();
                    for (int i = 0; i < juce::jmin (run, length - done); ++i)
                    {
                        const float x = random.nextFloat() * 2.0f - 1.0f;
                        reference.pushSample (0, x);
                        const float expected = reference.popSample (0, d);
                        const float got = c.pushThenPop (x);
                        ASSERT_EQ (std::memcmp (&expected, &got, sizeof (float)), 0)
                            << "round " << round << ", note of " << length << ", push " << done + i << ", delay " << d
                            << ": " << got << " vs " << expected;
                    }
                    delay.restore (c);
                }
                reference.reset();
                delay.reset();
            }
        }
    }
}
