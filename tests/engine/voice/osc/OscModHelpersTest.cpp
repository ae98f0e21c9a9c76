#include "dsp/tables/CurveFunctions.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "dsp/mod/ModulatableParam.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct ModFixture
{
    juce::HeapBlock<char> modData, noteData;
    juce::dsp::AudioBlock<float> modBlock { modData, 16, 8 };
    juce::dsp::AudioBlock<float> noteSources { noteData, 1, 7 };
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;

    ModFixture()
    {
        modBlock.clear();
        noteSources.clear();
        // LFO 1 (source 8): rises over the first four samples, then a peak at 6.
        const float lfo[] = { 0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.0f, 0.9f, 0.0f };
        for (int i = 0; i < 8; ++i)
            modBlock.setSample (0, i, lfo[i]);
        noteSources.setSample (0, 1, 0.5f); // mod wheel (source 2)
    }
};

void setSlots (vxdsp::ModulatableParam& p, int s1, float d1, int s2, float d2)
{
    p.source1 = s1;
    p.depth1 = d1;
    p.source2 = s2;
    p.depth2 = d2;
    p.updateModulationFlags();
}
} // namespace

TEST (OscModHelpers, ModulationTakesTheSignalMaximumOverTheFirstSamplesOnly)
{
    ModFixture f;
    vxdsp::ModulatableParam p;
    setSlots (p, 8, 1.0f, 0, 0.0f);
    const float d = vxdsp::shapeModDepth (*f.sCurves, 1.0f, 0);

    struct Case { int numSamples; float expectedMax; };
    for (const Case c : { Case { 4, 0.4f }, Case { 8, 0.9f }, Case { 100, 0.9f }, Case { 0, 0.0f }, Case { -3, 0.0f } })
        EXPECT_FLOAT_EQ (oscmod::modulationOf (p, *f.sCurves, 0, f.modBlock, f.noteSources, c.numSamples), d * c.expectedMax)
            << "numSamples " << c.numSamples;
}

TEST (OscModHelpers, ModulationShapesDepthsAndIgnoresUnmodulatedParams)
{
    ModFixture f;
    vxdsp::ModulatableParam p;
    EXPECT_EQ (oscmod::modulationOf (p, *f.sCurves, 0, f.modBlock, f.noteSources, 8), 0.0f);

    setSlots (p, 2, -0.6f, 8, 0.5f);
    const float expected = vxdsp::shapeModDepth (*f.sCurves, -0.6f, 1) * 0.5f + vxdsp::shapeModDepth (*f.sCurves, 0.5f, 1) * 0.4f;
    EXPECT_FLOAT_EQ (oscmod::modulationOf (p, *f.sCurves, 1, f.modBlock, f.noteSources, 4), expected);
}

TEST (OscModHelpers, AddModSlotsAddsOnlyTheActiveSlots)
{
    ModFixture f;
    juce::HeapBlock<char> outData;
    juce::dsp::AudioBlock<float> out (outData, 2, 8);

    vxdsp::ModulatableParam p;
    setSlots (p, 2, 1.0f, 8, 0.0f); // slot 2 has no depth: only slot 1 counts
    out.fill (0.25f);
    oscmod::addModSlots (out, p, *f.sCurves, f.noteSources, f.modBlock);

    const float d = vxdsp::shapeModDepth (*f.sCurves, 1.0f, 0);
    for (size_t ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ (out.getSample ((int) ch, i), 0.25f + d * 0.5f);

    setSlots (p, 0, 0.0f, 8, -1.0f);
    out.clear();
    oscmod::addModSlots (out, p, *f.sCurves, f.noteSources, f.modBlock);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (out.getSample (1, i), -d * f.modBlock.getSample (0, i));
}
