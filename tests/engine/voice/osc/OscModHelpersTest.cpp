/*
 * Checks the oscmod helpers against results worked out sample by sample in the tests. The
 * modulation and mixer tests share a small fixture with one LFO channel and one note source. They
 * set a parameter's slots, call the helper, then rebuild the answer from shapeModDepth, the source
 * samples and, for gains, the shared curve tables. The vibrato test runs two phasors side by side,
 * one through the helper and one through the plain fill, and compares output and end phase bit for
 * bit after each block.
 */
#include "dsp/tables/CurveFunctions.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "dsp/mod/ModulatableParam.h"
#include "dsp/phase/LfoPhasor.h"
#include "models/SynthGlobalData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Known modulation signals for the tests: one LFO channel that varies per sample and one note
// source that holds a single value. Everything else is zero, so a helper that reads the wrong
// source gives a visibly different sum.
struct ModFixture
{
    // The audio blocks below allocate their samples in these heap blocks while being constructed,
    // so the heap blocks must stay declared before them.
    juce::HeapBlock<char> modData, noteData;
    juce::dsp::AudioBlock<float> modBlock { modData, 16, 8 };
    juce::dsp::AudioBlock<float> noteSources { noteData, 1, 7 };
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;

    ModFixture()
    {
        // The allocated memory starts uninitialised, so both blocks are cleared before single
        // samples are set.
        modBlock.clear();
        noteSources.clear();
        // LFO 1 (source 8): rises over the first four samples, then a peak at 6.
        const float lfo[] = { 0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.0f, 0.9f, 0.0f };
        for (int i = 0; i < 8; ++i)
            modBlock.setSample (0, i, lfo[i]);
        // Source numbers are offset differently in the two blocks: source 2 sits at sample 1 here,
        // while source 8 is channel 0 of modBlock.
        noteSources.setSample (0, 1, 0.5f); // mod wheel (source 2)
    }
};

void setSlots (vxdsp::ModulatableParam& p, int s1, float d1, int s2, float d2)
{
    p.source1 = s1;
    p.depth1 = d1;
    p.source2 = s2;
    p.depth2 = d2;
    // The flags are derived from the slots, so this comes after the four assignments. Tests that
    // change a slot go through this function to keep them in step.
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
    // Four samples stop before the peak and give 0.4, while eight include the 0.9 at index 6. A
    // count of 100 is held to the block's eight samples, and zero or negative counts give no
    // modulation.
    for (const Case c : { Case { 4, 0.4f }, Case { 8, 0.9f }, Case { 100, 0.9f }, Case { 0, 0.0f }, Case { -3, 0.0f } })
        EXPECT_FLOAT_EQ (oscmod::modulationOf (p, *f.sCurves, 0, f.modBlock, f.noteSources, c.numSamples), d * c.expectedMax)
            << "numSamples " << c.numSamples;
}

TEST (OscModHelpers, ModulationShapesDepthsAndIgnoresUnmodulatedParams)
{
    ModFixture f;
    vxdsp::ModulatableParam p;
    // A default parameter has no active slot, so the result is exactly 0 although the fixture's
    // sources are not silent.
    EXPECT_EQ (oscmod::modulationOf (p, *f.sCurves, 0, f.modBlock, f.noteSources, 8), 0.0f);

    setSlots (p, 2, -0.6f, 8, 0.5f);
    // The slots add up, each depth shaped with the same curve index 1 that is passed to
    // modulationOf. The wheel contributes its 0.5, the LFO its maximum of 0.4 over the first four
    // samples.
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
    // A non-zero start value shows that the helper adds to the block instead of overwriting it.
    // The single wheel value must reach all eight samples of both channels.
    out.fill (0.25f);
    oscmod::addModSlots (out, p, *f.sCurves, f.noteSources, f.modBlock);

    const float d = vxdsp::shapeModDepth (*f.sCurves, 1.0f, 0);
    for (size_t ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ (out.getSample ((int) ch, i), 0.25f + d * 0.5f);

    // Now slot 2 works alone, with slot 1 empty. The LFO is applied sample by sample rather than
    // as a maximum, and a depth of -1 must shape to the exact opposite of +1, so sample 6 becomes
    // -0.9 x d.
    setSlots (p, 0, 0.0f, 8, -1.0f);
    out.clear();
    oscmod::addModSlots (out, p, *f.sCurves, f.noteSources, f.modBlock);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (out.getSample (1, i), -d * f.modBlock.getSample (0, i));
}

// Mixer gains, per sample, for every mix of a fixed and a modulated level and
// pan: levelCurve (level + modulation) x scale x sqrt (1 - pan) on the left and
// x sqrt (pan) on the right, the block's largest gain returned; the pan clamps
// to 1e-8..1 and the level to 1e-8..1.
TEST (OscModHelpers, MixerGainsFollowLevelAndPanPerSample)
{
    ModFixture f;
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    const auto& levelTable = (*curves)[oscmod::levelCurve];
    const auto& sqrtTable = (*curves)[oscmod::sqrtCurve];

    struct Case { float level, levelDepth, pan, panDepth, scale; };
    const Case cases[] = {
        { 0.7f, 0.0f, 0.5f, 0.0f, 1.0f },
        { 0.7f, 0.0f, 0.0f, 0.0f, 0.5f },     // hard left: the pan clamps to 1e-8
        { 1.4f, 0.0f, 1.0f, 0.0f, 1.0f },     // the level clamps to 1
        { 0.3f, 0.8f, 0.25f, 0.0f, 1.0f },    // modulated level, fixed pan
        { 0.6f, 0.0f, 0.5f, -0.9f, 0.8f },    // fixed level, modulated pan
        { 0.2f, 1.0f, 0.9f, 0.7f, 1.0f },     // both modulated
    };

    juce::HeapBlock<char> gainData, panData;
    juce::dsp::AudioBlock<float> gains (gainData, 2, 8), pans (panData, 2, 8);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "level " << c.level << "/" << c.levelDepth << ", pan " << c.pan << "/" << c.panDepth);
        vxdsp::ModulatableParam level, pan;
        level.value = c.level;
        pan.value = c.pan;
        // A zero depth also gets source 0, which leaves the parameter unmodulated, so each case
        // picks its mix of fixed and modulated inputs through the depths alone.
        setSlots (level, c.levelDepth != 0.0f ? 8 : 0, c.levelDepth, 0, 0.0f);
        setSlots (pan, c.panDepth != 0.0f ? 8 : 0, c.panDepth, 0, 0.0f);
        // Marks the block so that a sample the helper fails to write shows up as -1 in the
        // comparison.
        gains.fill (-1.0f);

        const float largest = oscmod::computeMixerGains (gains, pans, level, pan, c.scale, *curves, *f.sCurves,
                                                         f.modBlock, f.noteSources, 8);

        float expectedLargest = 0.0f;
        for (int i = 0; i < 8; ++i)
        {
            const float mod = f.modBlock.getSample (0, i);
            float l = c.level;
            // The modulation is added to the raw level, and the sum is limited only afterwards.
            // Limiting the level first would give other gains whenever the modulation brings an
            // out-of-range value back.
            if (c.levelDepth != 0.0f)
                l = vxdsp::shapeModDepth (*f.sCurves, c.levelDepth, 0) * mod + c.level;
            float p = c.pan;
            if (c.panDepth != 0.0f)
                p = c.pan + vxdsp::shapeModDepth (*f.sCurves, c.panDepth, 0) * mod;

            // The scale is applied after the curve, so the level limit does not affect it: a level
            // of 1.4 reads the curve at 1 and is then scaled.
            const float g = levelTable.processSampleUnchecked (juce::jlimit (1.0e-8f, 1.0f, l)) * c.scale;
            p = juce::jlimit (1.0e-8f, 1.0f, p);
            // The limit is on the pan, not on 1 - pan. At pan 1 the left lookup gets exactly 0,
            // while at pan 0 the right one gets 1e-8 and the left one 1, since 1 - 1e-8 rounds to
            // 1 in float.
            const float left = g * sqrtTable.processSampleUnchecked (1.0f - p);
            const float right = g * sqrtTable.processSampleUnchecked (p);

            EXPECT_FLOAT_EQ (gains.getSample (0, i), left) << "sample " << i;
            EXPECT_FLOAT_EQ (gains.getSample (1, i), right) << "sample " << i;
            expectedLargest = juce::jmax (expectedLargest, left, right);
        }

        EXPECT_FLOAT_EQ (largest, expectedLargest);
    }
}

// The vibrato LFO, phases or wave, equals the phasor's own fill followed by
// the sine lookup bit for bit, its end state included: steady and gliding
// rates, phases next to a wrap, and phasors the fast fill leaves alone.
// Without a fill the phasor ends where the fill would leave it.
TEST (OscModHelpers, VibratoLfoEqualsThePhasorFillAndSineLookup)
{
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    const auto& sine = (*curves)[oscmod::sineCurve];
    struct Case { float startPhase; float rate; float laterRate; float offset; bool oneShot; };
    const Case cases[] = {
        { 0.0f, 5.5f, 5.5f, 0.0f, false },
        { 0.999f, 20.0f, 3.0f, 0.0f, false },
        { 0.3f, 0.0f, 11.0f, 0.0f, false },
        { -0.0f, 7.0f, 7.0f, 0.0f, false },
        { 0.4f, 6.0f, 6.0f, 0.25f, false },
        { 0.2f, 9.0f, 9.0f, 0.0f, true },
        { std::nanf (""), 5.0f, 5.0f, 0.0f, false },
        { 0.5f, 30000.0f, 30000.0f, 0.0f, false },
    };
    // Odd and very short blocks mixed with full ones, 586 samples per round of six, so the phase
    // is carried over block ends at many different positions. None may exceed the 256 samples
    // allocated below.
    const int lengths[] = { 256, 1, 7, 64, 255, 3 };

    for (const auto& c : cases)
        for (const auto fill : { oscmod::VibratoFill::wave, oscmod::VibratoFill::phases, oscmod::VibratoFill::none })
        {
            const bool wave = fill == oscmod::VibratoFill::wave;
            SynthGlobalData global;
            vxdsp::LfoPhasor fast, plain;
            for (auto* p : { &fast, &plain })
            {
                // The start state is written after prepare, so both phasors begin with the same
                // phase, offset and mode whatever prepare sets.
                p->prepare (48000.0);
                p->phase = c.startPhase;
                p->phaseOffset = c.offset;
                p->oneShot = c.oneShot;
            }

            juce::HeapBlock<char> memory;
            juce::dsp::AudioBlock<float> block (memory, 1, 256);
            std::vector<float> expected (256);
            for (int b = 0; b < 40; ++b)
            {
                const int n = lengths[b % 6];
                // The rate changes once, at block 20, while the phasors keep their state, so the
                // second half starts from a running phase.
                global.vibratoRateHz = b < 20 ? c.rate : c.laterRate;
                oscmod::fillVibratoLfo (fast, block, *curves, global, n, fill);

                plain.setRate (std::abs (global.vibratoRateHz.load()));
                float* channels[] = { expected.data() };
                // Wraps the vector without copying, cut to n samples so that both phasors advance
                // by the same amount.
                vxdsp::fillLfoPhaseBlock (plain, juce::dsp::AudioBlock<float> (channels, 1, (size_t) n), n);
                // Without a fill only the phasor's state counts.
                for (int i = 0; i < (fill == oscmod::VibratoFill::none ? 0 : n); ++i)
                {
                    const float e = wave ? sine.processSample (expected[(size_t) i]) : expected[(size_t) i];
                    const float got = block.getSample (0, i);
                    // Comparing bytes tells -0 from +0 and accepts a NaN with the same bits,
                    // neither of which == would do.
                    ASSERT_EQ (std::memcmp (&e, &got, sizeof (float)), 0)
                        << "start " << c.startPhase << " rate " << c.rate << " block " << b << " sample " << i;
                }
                // Checked after every block and for all three fills, because a phase that is off
                // here would carry into each later block.
                ASSERT_EQ (std::memcmp (&fast.phase, &plain.phase, sizeof (float)), 0) << "start " << c.startPhase;
            }
        }
}
