/*
 * Checks how a modulation amount is formed from two slots, each a source number and a depth.
 * Sources 1 to 7 read single values, sources 8 to 23 read the maximum of a channel over the block,
 * and 0 means no source. The products of source and depth are added and limited to just inside -1
 * to 1. A parameter object adds flags that say which slots are active and depths shaped by a
 * curve. The last tests fix the numbering, names and value ranges that this routing relies on.
 */
#include "dsp/tables/CurveFunctions.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "dsp/mod/ModulationRouting.h"
#include "dsp/mod/ModulatableParam.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr int blockSize = 64;

// A voice's 16-channel modulation block and its seven source values.
struct RoutingFixture : ::testing::Test
{
    RoutingFixture() : channels (vxdsp::ModSource::numModChannels, blockSize), values (1, vxdsp::ModSource::numSourceValues)
    {
        // A new buffer's samples are not initialised, and the tests count on silence in the
        // channels and samples not set below.
        channels.clear();

        // LFO1 runs from -1 to 1 over the block.
        for (int i = 0; i < blockSize; ++i)
            channels.setSample (0, i, -1.0f + 2.0f * (float) i / (float) (blockSize - 1));
        // LFO2 constant 0.5.
        juce::FloatVectorOperations::fill (channels.getWritePointer (1), 0.5f, blockSize);
        // Sample-and-hold: a single peak in the middle of the block, 0 at the start.
        channels.setSample (2, 10, 0.9f);
        // Macro 4 constant 0.25.
        juce::FloatVectorOperations::fill (channels.getWritePointer (15), 0.25f, blockSize);

        // The order is that of sources 1 to 7, so source k reads entry k - 1.
        const float v[] = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, -1.0f, 0.7f };
        for (int k = 0; k < vxdsp::ModSource::numSourceValues; ++k)
            values.setSample (0, k, v[k]);
    }

    // Both blocks are views that own nothing; they point into the fixture's buffers and are valid
    // as long as the fixture lives.
    juce::dsp::AudioBlock<float> modBlock() { return juce::dsp::AudioBlock<float> (channels); }
    juce::dsp::AudioBlock<float> sourceBlock() { return juce::dsp::AudioBlock<float> (values); }

    juce::AudioBuffer<float> channels;
    juce::AudioBuffer<float> values;
};
} // namespace

TEST_F (RoutingFixture, AmountOfTwoSlots)
{
    struct Case
    {
        int source1;
        float depth1;
        int source2;
        float depth2;
        float expected;
        const char* what;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();

    // For sources 7 and 9 the sum is 0.7 * 0.5 + 0.5 * 0.2 = 0.45. Sources 8 and 9 at depths 0.8
    // and 1 reach 0.8 + 0.5 = 1.3, which the limit cuts to 0.999999. The limit applies to the sum,
    // not to each slot.
    const Case cases[] = {
        { 0, 0.5f, 0, 0.5f, 0.0f, "both slots without a source" },
        { 8, 0.0f, 9, 0.0f, 0.0f, "both depths 0" },
        { 8, 0.5f, 0, 0.0f, 0.5f, "LFO1 uses its block maximum, not its current sample" },
        { 10, 1.0f, 0, 0.0f, 0.9f, "a peak anywhere in the block counts" },
        { 1, 1.0f, 0, 0.0f, 0.1f, "pitch bend is source value 0" },
        { 4, 0.5f, 0, 0.0f, 0.2f, "velocity is source value 3" },
        { 6, -0.5f, 0, 0.0f, 0.5f, "alternate at -1" },
        { 0, 1.0f, 2, 0.5f, 0.1f, "second slot alone" },
        { 7, 0.5f, 9, 0.2f, 0.45f, "a MIDI source and a signal source add" },
        { 8, 0.8f, 9, 1.0f, 0.999999f, "sum above 1 is clamped" },
        { 8, -0.8f, 9, -1.0f, -0.999999f, "sum below -1 is clamped" },
        { 23, 1.0f, 0, 0.0f, 0.25f, "macro 4 is channel 15" },
        { 30, 1.0f, 0, 0.0f, 0.25f, "a number above 23 is kept at 23" },
        { -3, 1.0f, 0, 0.0f, 0.0f, "a negative source contributes nothing" },
        { 8, nan, 0, 0.0f, 0.0f, "a depth that is not a number gives no modulation" },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (vxdsp::getModulationAmount (modBlock(), sourceBlock(), c.source1, c.depth1, c.source2, c.depth2),
                     c.expected, 1.0e-6f)
            << c.what;

    // The tolerance above is about as wide as the gap between 0.999999 and 1, so the exact limit
    // is compared here.
    EXPECT_EQ (vxdsp::getModulationAmount (modBlock(), sourceBlock(), 8, 0.8f, 9, 1.0f), 0.999999f);
}

TEST_F (RoutingFixture, AmountOverPartOfTheBlock)
{
    // A view of the first ten samples misses the sample-and-hold peak at 10
    // and LFO1's top.
    auto view = modBlock().getSubBlock (0, 10);
    EXPECT_EQ (vxdsp::getModulationAmount (view, sourceBlock(), 10, 1.0f, 0, 0.0f), 0.0f);
    // LFO1 rises, so the view's maximum is its last sample, number 9: -1 + 2 * 9 / 63 = -0.714. A
    // maximum below 0 is kept as it is and not raised to 0.
    EXPECT_NEAR (vxdsp::getModulationAmount (view, sourceBlock(), 8, 1.0f, 0, 0.0f), -1.0f + 18.0f / 63.0f, 1.0e-6f);

    // A block with fewer channels (the synthesiser's 11-channel global block)
    // and an empty source block contribute nothing instead of reading past them.
    juce::AudioBuffer<float> global (vxdsp::ModSource::numGlobalModChannels, blockSize);
    global.clear();
    juce::AudioBuffer<float> noValues (1, 0);
    // Source 23 needs channel 15 of a block that has 11, and source 4 needs value 3 of a block
    // that has none.
    EXPECT_EQ (vxdsp::getModulationAmount (juce::dsp::AudioBlock<float> (global), juce::dsp::AudioBlock<float> (noValues), 23, 1.0f, 4, 1.0f), 0.0f);
}

TEST_F (RoutingFixture, ModulatableParamSlotsAndShapedAmount)
{
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;

    struct Case
    {
        int source1;
        float depth1;
        int source2;
        float depth2;
        int expectedMask;
    };

    // Bit 0 stands for the first slot and bit 1 for the second. A slot counts only with both a
    // source and a depth other than 0; a negative depth counts too.
    const Case cases[] = {
        { 0, 0.5f, 0, 0.0f, 0 },
        { 8, 0.5f, 0, 0.0f, 1 },
        { 0, 0.0f, 3, 0.1f, 2 },
        { 8, 0.5f, 3, -0.1f, 3 },
        { 8, 0.0f, 3, 0.0f, 0 },
    };

    for (const auto& c : cases)
    {
        vxdsp::ModulatableParam p;
        p.value = 0.2f;
        p.source1 = c.source1;
        p.depth1 = c.depth1;
        p.source2 = c.source2;
        p.depth2 = c.depth2;
        // The mask is derived from the four slot fields, so this call has to follow any change to
        // them.
        p.updateModulationFlags();
        EXPECT_EQ (p.slotMask.load(), c.expectedMask);

        const float expected = c.expectedMask == 0
                                 ? 0.0f
                                 : vxdsp::getModulationAmount (modBlock(), sourceBlock(),
                                                        c.source1, vxdsp::shapeModDepth (*sCurves, c.depth1, 0),
                                                        c.source2, vxdsp::shapeModDepth (*sCurves, c.depth2, 0));
        // Called without a curve index, the parameter form has to equal the plain form given
        // depths shaped by curve 0, to the last bit.
        EXPECT_EQ (vxdsp::getModulationAmount (modBlock(), sourceBlock(), p, *sCurves), expected);
        EXPECT_EQ (vxdsp::getModulatedValue (modBlock(), sourceBlock(), p, *sCurves), 0.2f + expected);
    }

    // Shaping: LFO1 at depth 0.5 through curve 0 is less than the raw 0.5;
    // an index outside 0..4 leaves the depth as it is.
    vxdsp::ModulatableParam lfo;
    lfo.source1 = 8;
    lfo.depth1 = 0.5f;
    lfo.updateModulationFlags();
    EXPECT_LT (vxdsp::getModulationAmount (modBlock(), sourceBlock(), lfo, *sCurves, 0), 0.45f);
    EXPECT_NEAR (vxdsp::getModulationAmount (modBlock(), sourceBlock(), lfo, *sCurves, 5), 0.5f, 1.0e-6f);

    // Without the modulated flag the slots are ignored.
    lfo.modulated = false;
    EXPECT_EQ (vxdsp::getModulationAmount (modBlock(), sourceBlock(), lfo, *sCurves), 0.0f);
}

TEST (ModSource, IndicesOfValuesChannelsAndDisplaySlots)
{
    struct Case
    {
        int source;
        int value;
        int channel;
        int display;
    };

    // Values take sources 1 to 7 and channels 8 to 23, so no source has both. Display slots are
    // the source number minus 1 but stop at source 17. Source 24 has no channel here, although the
    // amount above treats numbers over 23 as 23.
    const Case cases[] = {
        { 0, -1, -1, -1 },
        { 1, 0, -1, 0 },
        { 7, 6, -1, 6 },
        { 8, -1, 0, 7 },
        { 10, -1, 2, 9 },
        { 13, -1, 5, 12 },
        { 14, -1, 6, 13 },
        { 17, -1, 9, 16 },
        { 18, -1, 10, -1 },
        { 23, -1, 15, -1 },
        { 24, -1, -1, -1 },
        { -1, -1, -1, -1 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (vxdsp::ModSource::valueIndex (c.source), c.value) << c.source;
        EXPECT_EQ (vxdsp::ModSource::channelIndex (c.source), c.channel) << c.source;
        EXPECT_EQ (vxdsp::ModSource::displaySlot (c.source), c.display) << c.source;
    }
}

TEST (ModSource, ShortNames)
{
    // A name's place in this list is its source number minus 1, so a name inserted in the middle
    // would renumber all that follow.
    const char* expected[] = { "PB", "MW", "PS", "V", "KT", "A", "R", "LFO1", "LFO2", "SAH",
                               "SEQMENV1", "SEQMENV2", "SEQMENV3", "ENV1", "ENV2", "ENV3", "ENV4",
                               "MATH1", "MATH2", "MACRO1", "MACRO2", "MACRO3", "MACRO4" };

    for (int s = 1; s <= 23; ++s)
    {
        EXPECT_STREQ (vxdsp::ModSource::shortName (s), expected[s - 1]);
        EXPECT_EQ (vxdsp::ModSource::fromShortName (expected[s - 1]), s);
    }

    EXPECT_STREQ (vxdsp::ModSource::shortName (0), "");
    EXPECT_STREQ (vxdsp::ModSource::shortName (24), "");
    // A name that is not in the list gives 0, the number for no source.
    EXPECT_EQ (vxdsp::ModSource::fromShortName ("LFO3"), 0);
    EXPECT_EQ (vxdsp::ModSource::fromShortName (""), 0);
}

TEST (ModSource, MidiSourceValueRanges)
{
    // Bend is measured from the centre 8192, so the top is one step short: 8191 / 8192 = 0.99988,
    // while the bottom comes within 0.000003 of -1.
    EXPECT_NEAR (vxdsp::ModSource::pitchBendValue (0), -0.9999974f, 1.0e-6f);
    EXPECT_NEAR (vxdsp::ModSource::pitchBendValue (16383), 0.9998754f, 1.0e-6f);
    EXPECT_EQ (vxdsp::ModSource::pitchBendValue (8192), 0.0f);
    // The divisors differ: a controller gives 127 / 128 and never quite reaches 1, velocity gives
    // 127 / 127 = 1, and key tracking gives (127 - 64) / 64 = 0.984375.
    EXPECT_EQ (vxdsp::ModSource::controllerValue (127), 0.9921875f);
    EXPECT_EQ (vxdsp::ModSource::velocityValue (127), 1.0f);
    EXPECT_EQ (vxdsp::ModSource::keyTrackValue (0), -1.0f);
    EXPECT_EQ (vxdsp::ModSource::keyTrackValue (127), 0.984375f);
}
