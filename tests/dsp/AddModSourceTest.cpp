/*
 * Checks how a modulation source, picked by number, is scaled by a depth and added to a target
 * block. Numbers 1 to 7 select one constant from the scalars, and 8 to 23 select a channel of the
 * signal block. The fixture fills both with values that are easy to recognise and starts from a
 * silent target.
 */
#include "dsp/mod/AddModSource.h"

#include <gtest/gtest.h>

namespace
{
struct AddModSourceFixture : ::testing::Test
{
    AddModSourceFixture() : target (2, 8), scalars (1, 7), sources (16, 8)
    {
        target.clear();
        sources.clear();
        // Source n reads index n - 1, so source 3 is 0.3.
        for (int k = 0; k < 7; ++k)
            scalars.setSample (0, k, 0.1f * (float) (k + 1));
        for (int i = 0; i < 8; ++i)
        {
            sources.setSample (0, i, (float) i);       // LFO1: a ramp
            sources.setSample (15, i, -(float) i);     // macro 4
        }
    }

    void add (int source, float depth, int numTargetSamples = 8)
    {
        vxdsp::addModSource (juce::dsp::AudioBlock<float> (target).getSubBlock (0, (size_t) numTargetSamples),
                      juce::dsp::AudioBlock<float> (scalars),
                      juce::dsp::AudioBlock<float> (sources), source, depth);
    }

    juce::AudioBuffer<float> target, scalars, sources;
};
} // namespace

TEST_F (AddModSourceFixture, ScalarSourceAddsOneConstant)
{
    add (3, 0.5f); // 0.5 x 0.3
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ (target.getSample (ch, i), 0.15f);
}

TEST_F (AddModSourceFixture, SignalSourceAddsSampleBySampleAndAccumulates)
{
    // Source 8 is channel 0 and source 23 is channel 15. The result 0.5 * i - 0.25 * i = 0.25 * i
    // shows that the second call adds to the first instead of replacing it.
    add (8, 0.5f);
    add (23, 0.25f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ (target.getSample (ch, i), 0.25f * (float) i) << ch << " " << i;
}

TEST_F (AddModSourceFixture, OutOfRangeSourcesAreSafe)
{
    // Zero and negative numbers select no source and leave the target silent.
    add (0, 1.0f);
    add (-2, 1.0f);
    EXPECT_EQ (target.getMagnitude (0, 8), 0.0f);

    add (40, 1.0f); // kept at 23 (macro 4)
    EXPECT_FLOAT_EQ (target.getSample (0, 7), -7.0f);
}

TEST_F (AddModSourceFixture, ShorterSourceBlockLimitsTheSamples)
{
    // The target is twice as long as the 8-sample sources. Sample 7 gets the ramp's last value,
    // and sample 8 keeps its cleared 0.
    juce::AudioBuffer<float> longTarget (1, 16);
    longTarget.clear();
    vxdsp::addModSource (juce::dsp::AudioBlock<float> (longTarget), juce::dsp::AudioBlock<float> (scalars),
                  juce::dsp::AudioBlock<float> (sources), 8, 1.0f);
    EXPECT_EQ (longTarget.getSample (0, 7), 7.0f);
    EXPECT_EQ (longTarget.getSample (0, 8), 0.0f);
}
