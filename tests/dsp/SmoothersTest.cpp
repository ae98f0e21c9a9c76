/*
 * Checks two recursive smoothers that filter blocks in place and keep one state per channel
 * between calls. The one-pole tests compare its coefficient, outputs and stored states with a
 * plain per-sample recursion, to the bit where a shortcut for constant input could differ. The
 * rise/fall tests check that the direction of movement picks the coefficient. Both smoothers must
 * clear tiny states to exact zero when a block ends.
 */
#include "dsp/smoothing/RiseFallSmoother.h"
#include "dsp/smoothing/StereoOnePoleSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Owns the samples that block() points to, so it must stay alive while such a block is in use. It
// starts silent, which some tests use as their input.
struct StereoBuffer
{
    explicit StereoBuffer (int numSamples, int numChannels = 2) : buffer (numChannels, numSamples) { buffer.clear(); }

    juce::dsp::AudioBlock<float> block() { return juce::dsp::AudioBlock<float> (buffer); }

    juce::AudioBuffer<float> buffer;
};
} // namespace

TEST (StereoOnePoleSmoother, CoefficientFollowsTheTangentRule)
{
    vxdsp::StereoOnePoleSmoother s;
    s.setup (48000.0, 100.0f);
    // For 100 Hz at 48 kHz, g is about 0.006545 and the coefficient g / (1 + g) about 0.006503.
    const float g = std::tan (juce::MathConstants<float>::pi * 100.0f / 48000.0f);
    EXPECT_NEAR (s.coefficient, g / (1.0f + g), 1.0e-6f);
    EXPECT_FLOAT_EQ (s.period, 1.0f / 48000.0f);

    // A cutoff at or above Nyquist keeps the filter stable.
    for (float cutoff : { 24000.0f, 30000.0f, 1.0e9f })
    {
        // The tangent rule breaks down here without a limit: at 30000 Hz g would be -2.414 and the
        // coefficient 1.707. The state is multiplied by 1 - 2G per sample on zero input, so it
        // would grow by -2.414 each time.
        s.setup (48000.0, cutoff);
        EXPECT_GE (s.coefficient, 0.0f) << cutoff;
        EXPECT_LT (s.coefficient, 1.0f) << cutoff;
    }
}

TEST (StereoOnePoleSmoother, ConvergesToAConstantInputPerChannel)
{
    vxdsp::StereoOnePoleSmoother s;
    s.setup (48000.0, 200.0f);

    StereoBuffer buf (4096);
    for (int block = 0; block < 12; ++block)
    {
        // The previous pass left filtered output in the buffer, so the constant input has to be
        // written again before each call.
        juce::FloatVectorOperations::fill (buf.buffer.getWritePointer (0), 1.0f, 4096);
        juce::FloatVectorOperations::fill (buf.buffer.getWritePointer (1), -0.5f, 4096);

        auto b = buf.block();
        // The first block goes through the context overload and the rest through the block
        // overload; both must act on the same states.
        if (block == 0)
        {
            s.process (juce::dsp::ProcessContextReplacing<float> (b));
            // The first output of a unit step from rest is G.
            EXPECT_NEAR (buf.buffer.getSample (0, 0), s.coefficient, 1.0e-7f);
        }
        else
        {
            s.process (b);
        }
    }

    EXPECT_NEAR (buf.buffer.getSample (0, 4095), 1.0f, 1.0e-4f);
    EXPECT_NEAR (buf.buffer.getSample (1, 4095), -0.5f, 1.0e-4f);
    // With a constant input the difference x - z shrinks towards zero, so the state ends on the
    // input just as the output does.
    EXPECT_NEAR (s.state0, 1.0f, 1.0e-4f);
    EXPECT_NEAR (s.state1, -0.5f, 1.0e-4f);
}

TEST (StereoOnePoleSmoother, DecayedStatesBecomeExactlyZero)
{
    vxdsp::StereoOnePoleSmoother s;
    s.setup (48000.0, 50.0f);
    // At 50 Hz, 4096 silent samples shrink this to roughly 2e-19, still a non-zero float. Exact
    // zero thus needs the flush and doesn't follow from the decay alone.
    s.state0 = 1.0e-7f;
    s.state1 = -1.0e-7f;

    StereoBuffer buf (4096);
    s.process (buf.block());

    EXPECT_EQ (s.state0, 0.0f);
    EXPECT_EQ (s.state1, 0.0f);

    // One channel touches only the first state.
    s.state1 = 0.25f;
    // A mono block must leave the second state alone, so a value far above the flush threshold is
    // planted there.
    StereoBuffer mono (16, 1);
    s.process (mono.block());
    EXPECT_EQ (s.state1, 0.25f);
}

TEST (StereoOnePoleSmoother, NonFiniteInputDoesNotStickInTheState)
{
    vxdsp::StereoOnePoleSmoother s;
    s.setup (48000.0, 1000.0f);
    StereoBuffer buf (8);
    buf.buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    s.process (buf.block());
    // In the recursion a NaN state makes each later output NaN. The state must be finite again
    // after the block, or the following blocks would be lost as well.
    EXPECT_TRUE (std::isfinite (s.state0));
}

// Whatever path a block takes (settled constant, one channel moving, both
// moving), every output and state is the plain per-sample recursion's.
TEST (StereoOnePoleSmoother, EveryBlockGivesThePerSampleRecursion)
{
    struct Block
    {
        // NaN is a marker in this table and is replaced by a sine before filtering.
        float left, right;   // constant values, or NaN for a moving channel
        int numSamples;
    };
    // The long blocks let the filter settle, so the short block of the same values after each one,
    // 5 and 3 samples long, can take the settled path. In between, one channel moves while the
    // other stays constant.
    const Block blocks[] = { { 0.5f, 0.5f, 64 }, { NAN, 0.25f, 33 }, { 0.5f, NAN, 7 }, { NAN, NAN, 129 },
                             { 0.8f, 0.3f, 4000 }, { 0.8f, 0.3f, 5 }, { NAN, 0.3f, 16 }, { 0.0f, 0.0f, 9000 },
                             { 0.0f, 0.0f, 3 } };

    vxdsp::StereoOnePoleSmoother s;
    s.setup (48000.0, 500.0f);
    float reference[2] = {};
    int t = 0;
    int settledBlocks = 0;

    for (const auto& b : blocks)
    {
        StereoBuffer buf (b.numSamples);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < b.numSamples; ++i)
            {
                const float value = c == 0 ? b.left : b.right;
                // The phase uses t + i, so the sine follows one running clock across blocks of
                // different lengths.
                buf.buffer.setSample (c, i, std::isnan (value) ? 0.5f + 0.4f * std::sin (0.031f * (float) (t + i) + (float) c)
                                                               : value);
            }

        juce::AudioBuffer<float> expected (buf.buffer);
        for (int c = 0; c < 2; ++c)
        {
            float z = reference[c];
            float* data = expected.getWritePointer (c);
            for (int i = 0; i < b.numSamples; ++i)
            {
                // The state moves by twice v and the output by once. With a coefficient of 0.25,
                // input 1 and state 0, v and y are 0.25 and the next state is 0.5. The order of
                // operations matters, since regrouping them could change the rounding and break
                // the exact comparison.
                const float v = (data[i] - z) * s.coefficient;
                const float y = z + v;
                z = y + v;
                data[i] = y;
            }
            // Tiny or non-finite states are cleared once per block, not per sample; clearing
            // inside the loop would change later outputs.
            reference[c] = std::abs (z) > 1.0e-8f && std::isfinite (z) ? z : 0.0f;
        }

        // A settled pair says so beforehand, with the outputs the block gets.
        float settledLeft = 0.0f, settledRight = 0.0f;
        // Asked before process, so the answer is a prediction that the block can be held to.
        // Blocks with a moving channel skip the question.
        const bool settled = ! std::isnan (b.left) && ! std::isnan (b.right)
                          && s.settledOn (b.left, b.right, settledLeft, settledRight);
        const float before[2] = { s.state0, s.state1 };

        s.process (buf.block());
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < b.numSamples; ++i)
                ASSERT_EQ (buf.buffer.getSample (c, i), expected.getSample (c, i)) << "block at " << t << " channel " << c << " sample " << i;
        if (settled)
        {
            EXPECT_EQ (s.state0, before[0]) << t;
            EXPECT_EQ (s.state1, before[1]) << t;
            // A settled block has one output value per channel, so the last left sample and the
            // first right one serve equally well.
            EXPECT_EQ (buf.buffer.getSample (0, b.numSamples - 1), settledLeft) << t;
            EXPECT_EQ (buf.buffer.getSample (1, 0), settledRight) << t;
        }
        EXPECT_EQ (s.state0, reference[0]) << t;
        EXPECT_EQ (s.state1, reference[1]) << t;
        settledBlocks += settled ? 1 : 0;
        t += b.numSamples;
    }
    // Without this count the settled checks could be skipped throughout and the test would still
    // pass. The blocks of 5 and 3 samples are the two expected.
    EXPECT_GE (settledBlocks, 2);
}

TEST (RiseFallSmoother, FollowsRisesAndHoldsFalls)
{
    vxdsp::RiseFallSmoother r;
    // A rise coefficient of 1 jumps to the input and a fall coefficient of 0 keeps the state,
    // which turns the smoother into a peak hold: after 0.5, an input of 0.3 still gives 0.5.
    r.riseCoefficient = 1.0f;
    r.fallCoefficient = 0.0f;

    StereoBuffer buf (5, 1);
    const float input[] = { 0.2f, 0.5f, 0.3f, 0.8f, 0.1f };
    const float expected[] = { 0.2f, 0.5f, 0.5f, 0.8f, 0.8f };
    for (int i = 0; i < 5; ++i)
        buf.buffer.setSample (0, i, input[i]);

    r.process (buf.block(), 5);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (buf.buffer.getSample (0, i), expected[i]) << i;
    EXPECT_EQ (r.state[0], 0.8f);
}

TEST (RiseFallSmoother, SeparateCoefficientsAndFlush)
{
    vxdsp::RiseFallSmoother r;
    // Each step adds coefficient * (input - state). Rising to 1 gives 0.5, then 0.75; falling to
    // -1 gives -0.25, then -0.25 - 0.25 * 0.75 = -0.4375. Direction decides, not magnitude: the
    // second channel grows in size but uses the fall coefficient.
    r.riseCoefficient = 0.5f;
    r.fallCoefficient = 0.25f;

    StereoBuffer buf (2);
    buf.buffer.setSample (0, 0, 1.0f);
    buf.buffer.setSample (0, 1, 1.0f);
    buf.buffer.setSample (1, 0, -1.0f);
    buf.buffer.setSample (1, 1, -1.0f);
    r.process (buf.block(), 2);

    EXPECT_FLOAT_EQ (buf.buffer.getSample (0, 0), 0.5f);
    EXPECT_FLOAT_EQ (buf.buffer.getSample (0, 1), 0.75f);
    EXPECT_FLOAT_EQ (buf.buffer.getSample (1, 0), -0.25f);
    EXPECT_FLOAT_EQ (buf.buffer.getSample (1, 1), -0.4375f);

    // A sample count past the block is limited to the block.
    r.state[0] = 1.0e-9f;
    r.state[1] = 0.5f;
    StereoBuffer zeros (4);
    r.process (zeros.block(), 1000);
    EXPECT_EQ (r.state[0], 0.0f);
    // Four falling steps leave 0.5 * 0.75^4, about 0.158; a thousand would leave practically
    // nothing, so this value proves the limit.
    EXPECT_NEAR (r.state[1], 0.5f * std::pow (0.75f, 4.0f), 1.0e-6f);
}

// On a constant block the outputs are the filter's own steps, bit for bit:
// from rest, from a state on the value, from a state a few steps of rounding
// away (where the steps stop moving it), and for the other sign of zero; one
// differing sample anywhere, even the last, is filtered as usual.
TEST (StereoOnePoleSmoother, ConstantBlocksGiveTheFiltersOwnStepsBitForBit)
{
    struct Case { float state, input; };
    // Near 0.7 neighbouring floats are about 6e-8 apart. From 4e-7 below, the coefficient of about
    // 0.032 gives a step near 1.3e-8, which rounds away, so the filter stays short of 0.7 and
    // copying the input would be wrong. From state 0 with input -0, the sum 0 + -0 is +0, again
    // not the input.
    const Case cases[] = {
        { 0.0f, 0.7f }, { 0.7f, 0.7f }, { std::nextafter (0.7f, 0.0f), 0.7f },
        { 0.7f - 4.0e-7f, 0.7f }, { -0.25f + 1.0e-7f, -0.25f }, { 0.0f, -0.0f }, { 0.3f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "state " << c.state << ", input " << c.input);
        vxdsp::StereoOnePoleSmoother s;
        s.setup (48000.0, 500.0f);
        s.state0 = s.state1 = c.state;

        StereoBuffer buf (64);
        juce::FloatVectorOperations::fill (buf.buffer.getWritePointer (0), c.input, 64);
        juce::FloatVectorOperations::fill (buf.buffer.getWritePointer (1), c.input, 64);
        // One differing sample at the very end means the second channel isn't constant, which a
        // check of the first samples alone would miss.
        buf.buffer.setSample (1, 63, c.input + 1.0f);
        s.process (buf.block());

        for (int ch = 0; ch < 2; ++ch)
        {
            float z = c.state;
            for (int i = 0; i < 64; ++i)
            {
                const float x = ch == 1 && i == 63 ? c.input + 1.0f : c.input;
                const float v = (x - z) * s.coefficient;
                const float y = z + v;
                z = y + v;
                const float got = buf.buffer.getSample (ch, i);
                // Compares bytes because == treats 0 and -0 as equal.
                ASSERT_EQ (std::memcmp (&got, &y, sizeof (float)), 0) << "channel " << ch << ", sample " << i << ": " << got << " vs " << y;
            }

            // Mirrors the flush at the end of a block, so the stored state can be compared by its
            // bits too.
            if (std::abs (z) <= 1.0e-8f)
                z = 0.0f;
            const float state = ch == 0 ? s.state0 : s.state1;
            EXPECT_EQ (std::memcmp (&state, &z, sizeof (float)), 0) << "channel " << ch;
        }
    }
}
