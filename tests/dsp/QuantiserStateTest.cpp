/*
 * Checks block quantisers that round audio in place to multiples of 1 / a. A rig supplies seeded
 * random state and a noise buffer, and quantiseBlock carries its state from one call to the next,
 * so each scenario starts with a fresh rig. The tests cover the output grid, the average of the
 * shaped modes, silence for quiet input, the draws taken from the generator, agreement between
 * fixed and modulated scale, and recovery from non-finite samples.
 */
#include <gtest/gtest.h>

#include "dsp/kernels/QuantiserState.h"

#include <cmath>

namespace
{
// Holds the memory behind the state's noise block. AudioBlock only points at samples, so the rig
// must outlive any use of its state, and a block passed in should not be longer than capacity.
struct QuantiserRig
{
    explicit QuantiserRig (int capacity = 512)
    {
        // This constructor allocates storage and points the block into it, so it has to run before
        // the block is copied into the state.
        noise = juce::dsp::AudioBlock<float> (storage, 1, (size_t) capacity);
        state.noise = noise;
        // A fixed seed makes runs repeatable and gives two rigs the same noise sequence.
        state.random.setSeed (1234);
    }

    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<float> noise;
    vxdsp::QuantiserState state;
};

juce::AudioBuffer<float> sine (int n, float level, int channels = 2)
{
    juce::AudioBuffer<float> b (channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample (c, i, level * std::sin (0.013f * (float) i + (float) c));
    return b;
}

bool onGrid (float v, float step)
{
    const float k = v / step;
    return std::abs (k - std::round (k)) < 1.0e-4f;
}

TEST (QuantiserStateTest, OutputsLieOnTheGridInEveryMode)
{
    // As the lo-fi delay calls it at 2 and 8 bits: a = s / 2, b = 1 / a, noise 2^-bits.
    struct Case { int mode; float a; float noise; };
    // For 2 bits s is 3, so a is 1.5 and the noise 0.25; for 8 bits s is 255, so a is 127.5 and
    // the noise 1/256.
    const Case cases[] = { { 0, 1.5f, 0.25f }, { 1, 1.5f, 0.25f }, { 2, 1.5f, 0.25f }, { 0, 127.5f, 1.0f / 256.0f },
                           { 1, 127.5f, 1.0f / 256.0f }, { 2, 127.5f, 1.0f / 256.0f } };

    for (const auto& c : cases)
    {
        QuantiserRig rig;
        auto b = sine (2000, 0.8f);
        juce::dsp::AudioBlock<float> block (b);
        // Four calls of 500 fit the rig's 512 noise samples and also carry the state over block
        // borders.
        for (size_t start = 0; start < 2000; start += 500)
            vxdsp::quantiseBlock (rig.state, block.getSubBlock (start, 500), c.a, 1.0f / c.a, c.noise, c.mode);

        // Zero lies on the grid too, so a silent output would pass the grid check; over half of
        // the 4000 samples must be non-zero.
        int nonZero = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 2000; ++i)
            {
                ASSERT_TRUE (onGrid (b.getSample (ch, i), 1.0f / c.a)) << "mode " << c.mode << " a " << c.a;
                nonZero += b.getSample (ch, i) != 0.0f;
            }
        EXPECT_GT (nonZero, 2000) << "mode " << c.mode;
    }
}

TEST (QuantiserStateTest, NoiseShapingFollowsTheInputOnAverage)
{
    // The shaped modes push their error into high frequencies: a 200-sample
    // average of the output tracks the input's average.
    for (const int mode : { 0, 1 })
    {
        // All 4000 samples go through in one call, so the noise buffer needs more than the default
        // 512.
        QuantiserRig rig (4096);
        juce::AudioBuffer<float> b (1, 4000);
        for (int i = 0; i < 4000; ++i)
            b.setSample (0, i, 0.3f + 0.2f * std::sin (0.002f * (float) i));
        // Quantising overwrites the buffer, so the input is copied first.
        const juce::AudioBuffer<float> input (b);
        juce::dsp::AudioBlock<float> block (b);
        vxdsp::quantiseBlock (rig.state, block, 1.5f, 1.0f / 1.5f, 0.25f, mode);

        // The first 1000 samples are left out as settling time. The input moves between 0.1 and
        // 0.5 while the grid step is 0.667, so an average within 0.05 can't come from a single
        // output level.
        for (int start = 1000; start < 3800; start += 400)
        {
            double in = 0.0, out = 0.0;
            for (int i = start; i < start + 200; ++i)
            {
                in += input.getSample (0, i);
                out += b.getSample (0, i);
            }
            EXPECT_NEAR (out / 200.0, in / 200.0, 0.05) << "mode " << mode << " at " << start;
        }
    }
}

TEST (QuantiserStateTest, QuietInputsAndUnknownModes)
{
    struct Case { int mode; float level; };
    // These levels are above half a step, 1 / 255 or about 0.0039: 0.004 * 127.5 is 0.51, which
    // plain rounding would turn into one step at the peaks. Exact zeros therefore need more than
    // rounding.
    for (const auto& c : { Case { 2, 0.004f }, Case { 1, 0.0085f }, Case { 0, 0.0049f } })
    {
        QuantiserRig rig;
        // Both channels start without a residue that could add to the quiet input.
        rig.state.integrator1[0] = rig.state.integrator1[1] = 0.0f;
        auto b = sine (400, c.level);
        juce::dsp::AudioBlock<float> block (b);
        // Mode 2 sees a tenth of the noise: 0.004 + 0.0001 stays below 0.005.
        vxdsp::quantiseBlock (rig.state, block, 127.5f, 1.0f / 127.5f, 1.0f / 1024.0f, c.mode);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 400; ++i)
                ASSERT_EQ (b.getSample (ch, i), 0.0f) << "mode " << c.mode << " at " << i;
    }

    // An integrator left over from loud input is pulled back to silence
    // by the leak between blocks.
    {
        QuantiserRig rig;
        rig.state.integrator1[0] = 0.3f;
        juce::AudioBuffer<float> b (1, 32);
        juce::dsp::AudioBlock<float> block (b);
        for (int call = 0; call < 200; ++call)
        {
            // The call writes its output into the block, so without clearing, the next call would
            // take that output as input. Noise is 0, which leaves the integrator as the one source
            // of sound over 200 * 32 = 6400 samples.
            block.clear();
            vxdsp::quantiseBlock (rig.state, block, 127.5f, 1.0f / 127.5f, 0.0f, 1);
        }
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ (b.getSample (0, i), 0.0f) << i;
    }

    // Mode 3 leaves the block alone but still draws its noise.
    QuantiserRig rig, reference;
    auto b = sine (300, 0.5f);
    const juce::AudioBuffer<float> input (b);
    juce::dsp::AudioBlock<float> block (b);
    vxdsp::quantiseBlock (rig.state, block, 1.5f, 1.0f / 1.5f, 0.25f, 3);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (b.getSample (0, i), input.getSample (0, i));
    // The block has two channels of 300 samples, but 300 draws are expected: one per sample
    // position, shared by the channels.
    for (int i = 0; i < 300; ++i)
        reference.state.random.nextFloat();
    // Both generators had the same seed, so equal next values show that they advanced by the same
    // number of draws.
    EXPECT_EQ (rig.state.random.nextInt(), reference.state.random.nextInt());
}

TEST (QuantiserStateTest, ModulatedScaleMatchesTheFixedOneAndBadInputStaysFinite)
{
    // Equal seeds give both rigs the same noise, which the exact comparison below depends on.
    QuantiserRig fixedRig, modRig;
    auto fixed = sine (256, 0.7f);
    auto modulated = fixed;
    juce::AudioBuffer<float> control (2, 256);
    for (int i = 0; i < 256; ++i)
    {
        // Channel 0 carries a and channel 1 its reciprocal, the same pair the fixed call receives
        // as two numbers.
        control.setSample (0, i, 7.5f);
        control.setSample (1, i, 1.0f / 7.5f);
    }
    juce::dsp::AudioBlock<float> fixedBlock (fixed), modBlock (modulated), controlBlock (control);
    vxdsp::quantiseBlock (fixedRig.state, fixedBlock, 7.5f, 1.0f / 7.5f, 1.0f / 16.0f, 0);
    vxdsp::quantiseBlockModulated (modRig.state, modBlock, controlBlock.getSingleChannelBlock (0),
                            controlBlock.getSingleChannelBlock (1), 1.0f / 16.0f, 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (fixed.getSample (1, i), modulated.getSample (1, i));

    QuantiserRig bad;
    auto b = sine (64, 0.5f);
    b.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    b.setSample (1, 7, std::numeric_limits<float>::infinity());
    juce::dsp::AudioBlock<float> block (b);
    // State and block are reused, so modes 1 and 2 run on the previous mode's output and on the
    // state left after the bad samples.
    for (const int mode : { 0, 1, 2 })
    {
        vxdsp::quantiseBlock (bad.state, block, 7.5f, 1.0f / 7.5f, 0.1f, mode);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (b.getSample (ch, i))) << "mode " << mode;
    }
}
} // namespace
