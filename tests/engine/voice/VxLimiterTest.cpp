/*
 * Tests the look-ahead limiter and the DC blocker of the voice engine against values that can be
 * worked out by hand. The limiter tests fill a buffer, process it in place and compare it with the
 * input delayed by the hold length, or with the gain of the -0.4 dB threshold. The blocker tests
 * use its recursion as the reference: for one channel, for a stereo pair that starts out
 * identical, and for many blockers processed together. Both objects carry state from block to
 * block, so the order of the blocks is part of each test.
 */
#include <gtest/gtest.h>

#include "engine/voice/VoiceDcBlocker.h"
#include "dsp/kernels/SimdDispatch.h"
#include "engine/voice/limiter/VxLimiter.h"

#include <cmath>
#include <vector>

namespace
{
struct LimiterRig
{
    explicit LimiterRig (double rate, int channels = 2, int block = 256)
        : blockSize (block)
    {
        // The sample rate is handed over before the times are set, because the hold length in
        // samples follows from the attack time and the rate: 2 ms at 48 kHz is 96 samples.
        limiter.prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
        limiter.setAttack (0.002f);
        limiter.setRelease (0.1f);
        limiter.setThreshold (-0.4f);
        buffer.setSize (channels, block);
    }

    void process()
    {
        juce::dsp::AudioBlock<float> block (buffer);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    int blockSize;
    VxLimiter limiter;
    juce::AudioBuffer<float> buffer;
};

TEST (VxLimiterTest, QuietSignalPassesUnchangedDelayedByTheHoldLength)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        LimiterRig rig (rate);
        // 88, 96 and 192 samples for the three rates. 44100 * 0.002 is 88.2, and the fraction is
        // dropped.
        const int hold = (int) (rate * 0.002);   // truncated, as the detector's rate is float
        EXPECT_NEAR (rig.limiter.getHoldLength(), hold, 1) << rate;

        // The envelope starts at 0 dB and settles to the threshold.
        for (int b = 0; b < (int) rate / rig.blockSize; ++b)
        {
            rig.buffer.clear();
            rig.process();
        }

        std::vector<float> input, output;
        for (int b = 0; b < 8; ++b)
        {
            // The phase runs on across blocks, so the delayed comparison meets no jump. The
            // amplitude of 0.5 is below the ceiling of about 0.955, so no limiting is due, and the
            // right channel is the left one inverted.
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < rig.blockSize; ++s)
                    rig.buffer.setSample (c, s, 0.5f * std::sin (0.05f * (float) (b * rig.blockSize + s)) * (c == 0 ? 1.0f : -1.0f));
            // The input has to be copied before processing, since the output overwrites it.
            for (int s = 0; s < rig.blockSize; ++s)
                input.push_back (rig.buffer.getSample (0, s));
            rig.process();
            for (int s = 0; s < rig.blockSize; ++s)
                output.push_back (rig.buffer.getSample (0, s));
        }

        const int h = rig.limiter.getHoldLength();
        for (int i = 0; i < h; ++i)
            ASSERT_EQ (output[(size_t) i], 0.0f) << "empty delay line first";
        // The relative part allows for an envelope that has not quite settled; the small constant
        // keeps the limit above zero where the sine crosses it.
        for (size_t i = (size_t) h; i < output.size(); ++i)
            ASSERT_NEAR (output[i], input[i - (size_t) h], 1.0e-4f * std::abs (input[i - (size_t) h]) + 1.0e-7f)
                << rate << " sample " << i;
    }
}

TEST (VxLimiterTest, PeaksAreHeldAtTheThreshold)
{
    LimiterRig rig (48000.0);
    // -0.4 dB as a gain: 10^(-0.4 / 20) = 10^-0.02, about 0.955.
    const float ceiling = std::pow (10.0f, -0.02f);
    float peak = 0.0f;

    for (int b = 0; b < 20; ++b)
    {
        // The sine at 0.6 stays under the ceiling, so the single sample of 4.0 is what needs
        // limiting. It calls for a gain of about 0.955 / 4 = 0.24, which must be reached by the
        // time it leaves the delay line.
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < rig.blockSize; ++s)
                rig.buffer.setSample (c, s, (b == 5 && s == 17) ? 4.0f : 0.6f * std::sin (0.03f * (float) s));
        rig.process();
        peak = juce::jmax (peak, rig.buffer.getMagnitude (0, rig.blockSize));
    }

    EXPECT_LE (peak, ceiling * 1.01f) << "a single 4.0 peak is already attenuated when it leaves the line";
}

TEST (VxLimiterTest, APeakFollowingALargerOneWithinTheLookAheadIsHeldToo)
{
    // A second, slightly lower peak arrives while the first is still in the
    // delay line; when the first leaves, the envelope must keep holding the
    // second instead of releasing towards the quiet signal around it.
    for (const int gap : { 10, 50, 90 })
    {
        LimiterRig rig (48000.0, 2, 512);
        const float ceiling = std::pow (10.0f, -0.02f);
        rig.buffer.clear();
        rig.process();   // from a settled state

        for (int c = 0; c < 2; ++c)
        {
            rig.buffer.clear (c, 0, rig.blockSize);
            rig.buffer.setSample (c, 100, 4.0f);
            rig.buffer.setSample (c, 100 + gap, 3.96f);
        }
        float peak = 0.0f;
        // The second round feeds silence to bring out what is still in the line. The buffer is
        // cleared after its peak is read; otherwise the output would go in again as input.
        for (int b = 0; b < 2; ++b)
        {
            rig.process();
            peak = juce::jmax (peak, rig.buffer.getMagnitude (0, rig.blockSize));
            rig.buffer.clear();
        }

        EXPECT_LE (peak, ceiling * 1.01f) << "gap " << gap;
        // The lower limit, about 0.936, catches a limiter that meets the ceiling by turning the
        // peaks down too far.
        EXPECT_GT (peak, ceiling * 0.98f) << "gap " << gap;
    }
}

TEST (VxLimiterTest, MonoBlockUsesItsOwnChannel)
{
    LimiterRig rig (48000.0, 1);
    for (int b = 0; b < 10; ++b)
    {
        for (int s = 0; s < rig.blockSize; ++s)
            rig.buffer.setSample (0, s, 3.0f * std::sin (0.02f * (float) s));
        rig.process();
    }
    // Judges the last of ten blocks. The lower limit shows that the signal gets through, as
    // silence would also stay under the ceiling.
    EXPECT_LE (rig.buffer.getMagnitude (0, rig.blockSize), std::pow (10.0f, -0.02f) * 1.01f);
    EXPECT_GT (rig.buffer.getMagnitude (0, rig.blockSize), 0.5f);
}

TEST (VxLimiterTest, ThresholdAtMinus100IsSilence)
{
    LimiterRig rig (48000.0);
    rig.limiter.setThreshold (-100.0f);
    // At -100 dB the gain is exactly 0 and not the 0.00001 that the formula would give, which is
    // why the output can be compared with 0 exactly.
    EXPECT_EQ (rig.limiter.getThresholdGain(), 0.0f);
    for (int b = 0; b < 4; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < rig.blockSize; ++s)
                rig.buffer.setSample (c, s, 0.3f);
        rig.process();
    }
    EXPECT_EQ (rig.buffer.getMagnitude (0, rig.blockSize), 0.0f);
}

TEST (VxLimiterTest, ResetEmptiesTheDelayLineAndHoldStaysInsideIt)
{
    LimiterRig rig (48000.0);
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < rig.blockSize; ++s)
            rig.buffer.setSample (c, s, 0.5f);
    // Leaves the last 96 samples of 0.5 waiting in the delay line. Without the reset they would
    // open the next block.
    rig.process();
    rig.limiter.reset();
    rig.buffer.clear();
    rig.process();
    EXPECT_EQ (rig.buffer.getMagnitude (0, rig.blockSize), 0.0f) << "nothing left from before the reset";

    VxLimiter unprepared;
    unprepared.reset();   // does nothing without prepare
    EXPECT_EQ (unprepared.getThresholdGain(), 1.0f);

    // An attack longer than the delay line is held below its length.
    LimiterRig slow (48000.0);
    // One second would be 48000 samples at this rate. The hold length must stay below delayLength,
    // because it is the distance by which the line is read back.
    slow.limiter.setAttack (1.0f);
    EXPECT_LT (slow.limiter.getHoldLength(), VxLimiter::delayLength);
}

TEST (VoiceDcBlockerTest, ConstantInputDecaysToZero)
{
    VoiceDcBlocker blocker;
    std::vector<float> left (48000, 0.5f), right (48000, -0.25f);
    // The first output equals the input, as there is no history yet. After that a constant input
    // leaves only the 0.996 term, so 0.5 shrinks to about 0.009 after 1000 samples and to
    // practically nothing by the end.
    blocker.process (left.data(), right.data(), (int) left.size());

    EXPECT_NEAR (left.front(), 0.5f, 1.0e-6f);
    EXPECT_NEAR (left.back(), 0.0f, 1.0e-6f);
    EXPECT_NEAR (right.back(), 0.0f, 1.0e-6f);

    // One step of the recursion: y = x - x1 + 0.996 y1.
    blocker.reset();
    // The first sample gives 1 - 0 + 0 = 1 and the second 1 - 1 + 0.996 * 1 = 0.996.
    float l[2] = { 1.0f, 1.0f }, r[2] = { 0.0f, 0.0f };
    blocker.process (l, r, 2);
    EXPECT_FLOAT_EQ (l[1], 0.996f);
}
} // namespace

// Channels that are the same are filtered once; when they part, each must
// go on as if it had been filtered on its own all along.
TEST (VoiceDcBlockerTest, IdenticalChannelsGoOnAsTwo)
{
    VoiceDcBlocker stereo, left, right;
    std::vector<float> l (300), r (300), alone0 (300), alone1 (300);

    for (int block = 0; block < 4; ++block)
    {
        for (int i = 0; i < 300; ++i)
        {
            const float x = 0.3f + 0.5f * std::sin (0.01f * (float) (block * 300 + i));
            l[(size_t) i] = alone0[(size_t) i] = x;
            // Both channels are alike for two blocks, then the right one jumps to -0.2. Its first
            // output there depends on the last input and output of the block before, so the right
            // channel needs the history that the common filtering built up.
            r[(size_t) i] = alone1[(size_t) i] = block < 2 ? x : -0.2f;
        }
        stereo.process (l.data(), r.data(), 300);
        // A null right pointer makes the blocker process its left channel alone, which provides
        // the reference for each side.
        left.process (alone0.data(), nullptr, 300);
        right.process (alone1.data(), nullptr, 300);

        for (int i = 0; i < 300; ++i)
        {
            ASSERT_EQ (l[(size_t) i], alone0[(size_t) i]) << "block " << block << " at " << i;
            ASSERT_EQ (r[(size_t) i], alone1[(size_t) i]) << "block " << block << " at " << i;
        }
    }
}

// Many blockers side by side give each channel what the recursion gives it
// alone, in SSE2 and in AVX2 registers: counts that fill no, some and several
// groups of lanes, channels left out, lengths that are not whole groups of four.
TEST (VoiceDcBlockerTest, SideBySideEqualsEachChannelAlone)
{
    // The forced baseline is a process-wide setting, so the value found here is put back at the
    // end for the tests that follow.
    const bool wasForced = vxdsp::SimdDispatch::isBaselineForced();

    for (const bool baseline : { true, false })
    for (const int count : { 1, 3, 4, 8, 9, 16 })
        for (const int n : { 1, 6, 64, 131 })
        {
            vxdsp::SimdDispatch::forceBaseline (baseline);
            SCOPED_TRACE (testing::Message() << (baseline ? "baseline, " : "wide, ") << count << " blockers, " << n << " samples");
            std::vector<VoiceDcBlocker> blockers ((size_t) count);
            std::vector<std::vector<float>> left ((size_t) count), right ((size_t) count);
            std::vector<float*> leftPointers, rightPointers;

            for (int v = 0; v < count; ++v)
            {
                for (int i = 0; i < n; ++i)
                {
                    // The left signal is shifted by 7 samples per blocker and the right one rises
                    // in frequency with v, so results written to the wrong lane do not match.
                    left[(size_t) v].push_back (0.2f + std::sin (0.05f * (float) (i + 7 * v)));
                    right[(size_t) v].push_back (-0.1f + std::cos (0.03f * (float) (i * (v + 1))));
                }
                leftPointers.push_back (left[(size_t) v].data());
                // Blocker 1, where there is one, has no right channel. Its buffer is filled all
                // the same, to show later that it was not written to.
                rightPointers.push_back (v == 1 ? nullptr : right[(size_t) v].data());
            }

            // These keep the inputs, since processing overwrites left and right. They feed the
            // reference recursion and refill the buffers for the second pass.
            const auto expectedLeft = left, expectedRight = right;
            std::vector<VoiceDcBlocker*> pointers;
            for (auto& b : blockers)
                pointers.push_back (&b);

            for (int pass = 0; pass < 2; ++pass)   // the second pass starts from the states the first left
            {
                VoiceDcBlocker::processMany (pointers.data(), leftPointers.data(), rightPointers.data(), count, n);

                for (int v = 0; v < count; ++v)
                    for (int c = 0; c < 2; ++c)
                    {
                        if (c == 1 && v == 1)
                        {
                            ASSERT_EQ (right[(size_t) v], expectedRight[(size_t) v]);
                            continue;
                        }

                        const auto& input = c == 0 ? expectedLeft[(size_t) v] : expectedRight[(size_t) v];
                        const auto& got = c == 0 ? left[(size_t) v] : right[(size_t) v];
                        // The reference starts from zero and runs through all passes so far,
                        // comparing in the last one only. In the second pass with n = 6 it
                        // computes 12 samples and checks the final 6. The comparison is exact, so
                        // the SIMD code has to round as this expression does.
                        float x1 = 0.0f, y1 = 0.0f;

                        for (int p = 0; p <= pass; ++p)
                            for (int i = 0; i < n; ++i)
                            {
                                const float x = input[(size_t) i];
                                const float y = x - x1 + VoiceDcBlocker::coefficient * y1;
                                x1 = x;
                                y1 = y;
                                if (p == pass)
                                {
                                    ASSERT_EQ (got[(size_t) i], y) << "blocker " << v << " channel " << c << " sample " << i;
                                }
                            }
                    }

                // The pointers collected above are used again in the next pass. The sizes are
                // unchanged, so the assignment copies into the existing storage and the pointers
                // stay valid.
                left = expectedLeft;
                right = expectedRight;
            }
        }

    vxdsp::SimdDispatch::forceBaseline (wasForced);
}
