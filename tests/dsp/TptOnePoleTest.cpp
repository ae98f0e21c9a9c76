/*
 * Feeds identical noise to the framework's filter and to TptOnePole and compares the output bytes
 * block by block. Both are set up once per case and keep their state across the 200 blocks, so a
 * rounding difference in one block can carry into the next. A case uses either the block call or
 * the sample call on both sides.
 */
#include "dsp/kernels/TptOnePole.h"

#include <gtest/gtest.h>

#include <cstring>

// The same samples, bit for bit, as the framework's first-order TPT filter, per
// sample and per block (with its snap to zero), for both types, several
// cutoffs and rates, and a signal that dies away below the snap threshold.
TEST (TptOnePole, MatchesTheFrameworkFilterBitForBit)
{
    using JuceType = juce::dsp::FirstOrderTPTFilterType;
    struct Case { double rate; float cutoff; bool highPass; bool blocks; };
    const Case cases[] = {
        { 48000.0, 20.0f, true, true },
        { 48000.0, 20.0f, false, false },
        { 44100.0, 1234.5f, false, true },
        { 96000.0, 15000.0f, true, false },
        { 22050.0, 10000.0f, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, cutoff " << c.cutoff << (c.highPass ? ", high-pass" : ", low-pass")
                                         << (c.blocks ? ", blocks" : ", samples"));
        juce::dsp::FirstOrderTPTFilter<float> reference;
        reference.setType (c.highPass ? JuceType::highpass : JuceType::lowpass);
        reference.prepare ({ c.rate, 64, 1 });
        reference.setCutoffFrequency (c.cutoff);
        vxdsp::TptOnePole filter;
        filter.setup (c.rate, c.cutoff, c.highPass ? vxdsp::TptOnePole::Mode::highPass : vxdsp::TptOnePole::Mode::lowPass);

        juce::Random random (0x3d);
        float expected[64], got[64];

        for (int block = 0; block < 200; ++block)
        {
            // The first 100 blocks carry noise around an offset of 0.3, which charges the state;
            // after that the input drops to 1e-9 and the state decays.
            const float level = block < 100 ? 1.0f : 1.0e-9f;
            for (int i = 0; i < 64; ++i)
                expected[i] = got[i] = (random.nextFloat() * 2.0f - 1.0f) * level + (block < 100 ? 0.3f : 0.0f);

            // Only the block call includes the snap to zero, so the two ways are not mixed within
            // a case.
            if (c.blocks)
            {
                // The reference filters the expected array in place, through a one-channel block
                // that points at it.
                float* channels[] = { expected };
                juce::dsp::AudioBlock<float> b (channels, 1, 64);
                reference.process (juce::dsp::ProcessContextReplacing<float> (b));
                filter.process (got, 64);
            }
            else
            {
                for (int i = 0; i < 64; ++i)
                {
                    expected[i] = reference.processSample (0, expected[i]);
                    got[i] = filter.processSample (got[i]);
                }
            }

            // Stops at the first differing block, as later ones would only repeat a state that has
            // already drifted apart.
            ASSERT_EQ (std::memcmp (expected, got, sizeof (expected)), 0) << "block " << block;
        }
    }
}
