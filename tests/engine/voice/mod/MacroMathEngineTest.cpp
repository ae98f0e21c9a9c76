/*
 * Checks the two engines that derive modulation channels from values already at hand: the math
 * engine, which combines two sources sample by sample, and the macro engine, which spreads four
 * stored numbers over a block. MathRig holds the models, a 16-channel modulation block and seven
 * single-value sources; a test sets units with setUnit, calls run and reads the output channel
 * with the unit's index. The output is filled with -7 beforehand, so a channel that was left alone
 * can be told from a written one.
 */
#include "engine/voice/mod/Torvin_MacroEngine.h"
#include "engine/voice/mod/Torvin_MathEngine.h"
#include "models/MacroData.h"
#include "models/MathData.h"
#include "models/SynthGlobalData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int n = 32;

struct MathRig
{
    MathRig() : engine (math, global, 0)
    {
        global.lastStartedVoice.store (0);
        engine.prepare ({ 48000.0, n, 2 });
        mod = juce::dsp::AudioBlock<float> (modMem, 16, n);
        sources = juce::dsp::AudioBlock<float> (sourceMem, 1, 7);
        out = juce::dsp::AudioBlock<float> (outMem, 2, n);
        sources.clear();
        out.fill (-7.0f);

        // Channel c carries a ramp with its own slope, so every channel differs.
        for (int c = 0; c < 16; ++c)
            for (int i = 0; i < n; ++i)
                mod.setSample (c, i, 0.01f * (float) (c + 1) * (float) i / (float) n);
        // Source number s + 1 reads slot s of this block, so source 4 gives 0.4 and source 7 gives
        // 0.7.
        for (int s = 0; s < 7; ++s)
            sources.setSample (0, s, 0.1f * (float) (s + 1));
    }

    // The flag is refreshed after the three stores, so that it is worked out from the new sources.
    void setUnit (int j, int s1, int s2, int op)
    {
        math.mathUnits[j].source1.store (s1);
        math.mathUnits[j].source2.store (s2);
        math.mathUnits[j].operation.store (op);
        math.updateActiveFlag (j);
    }

    void run() { engine.processWithSources (out, sources, mod, 0.0f, true, 0, false, n); }

    MathData math;
    SynthGlobalData global;
    Torvin_MathEngine engine;
    // These own the samples that the AudioBlocks below only point into.
    juce::HeapBlock<char> modMem, sourceMem, outMem;
    juce::dsp::AudioBlock<float> mod, sources, out;
};
} // namespace

TEST (Torvin_MathEngine, SourceNumbersReadTheirChannels)
{
    struct Case
    {
        int source, channel;
    };
    // In these cases sources 8 to 17 lie 8 above their channel and 18 to 21 lie 6 above it: 17
    // gives 9, but 18 gives 12, past channels 10 and 11. -1 means that the source has no channel.
    const Case cases[] = { { 0, -1 }, { 1, -1 }, { 7, -1 }, { 8, 0 }, { 9, 1 }, { 10, 2 }, { 11, 3 },
                           { 13, 5 }, { 14, 6 }, { 17, 9 }, { 18, 12 }, { 21, 15 }, { 22, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (Torvin_MathEngine::channelForSource (c.source), c.channel) << "source " << c.source;
}

TEST (Torvin_MathEngine, OperationsPerSample)
{
    struct Case
    {
        const char* name;
        int s1, s2, op;
        std::function<float (int)> expected;   // per sample i, with the rig's ramps
    };
    // The formula has to match the one in the rig's constructor: channel 0 at sample 16 is 0.01 *
    // 1 * 16 / 32 = 0.005.
    const auto ramp = [] (int channel) { return [channel] (int i) { return 0.01f * (float) (channel + 1) * (float) i / (float) n; }; };
    const auto lfo1 = ramp (0), lfo2 = ramp (1), env1 = ramp (6), macro1 = ramp (12);

    // Operation 0 multiplies, 1 adds and 2 subtracts source 2 from source 1. Source 0 means none,
    // and the other source then passes unchanged, even under "x", where a plain product would give
    // 0.
    const Case cases[] = {
        { "LFO1 x LFO2", 8, 9, 0, [=] (int i) { return lfo1 (i) * lfo2 (i); } },
        { "LFO1 + Env1", 8, 14, 1, [=] (int i) { return lfo1 (i) + env1 (i); } },
        { "Env1 - LFO2", 14, 9, 2, [=] (int i) { return env1 (i) - lfo2 (i); } },
        { "Velocity x Macro1", 4, 18, 0, [=] (int i) { return 0.4f * macro1 (i); } },
        { "Pitch bend + Random", 1, 7, 1, [] (int) { return 0.1f + 0.7f; } },
        { "Mod wheel - Random clipped", 2, 7, 2, [] (int) { return 0.2f - 0.7f; } },
        { "LFO2 alone (x none)", 9, 0, 0, [=] (int i) { return lfo2 (i); } },
        { "LFO2 alone (+ none)", 0, 9, 1, [=] (int i) { return lfo2 (i); } },
        { "unknown operation keeps source 1", 10, 9, 7, ramp (2) },
    };

    for (const auto& c : cases)
    {
        MathRig rig;
        rig.setUnit (1, c.s1, c.s2, c.op);
        rig.run();
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR (rig.out.getSample (1, i), c.expected (i), 1.0e-6f) << c.name << " sample " << i;
        EXPECT_EQ (rig.out.getSample (0, 0), -7.0f) << "an inactive unit leaves its channel: " << c.name;
        EXPECT_EQ (rig.math.mathUnits[1].displayValue.load(), rig.out.getSample (1, 0));
    }

    // "+" and "-" clip to -1..1; "x" does not need to.
    MathRig rig;
    rig.sources.setSample (0, 0, 0.8f);
    rig.sources.setSample (0, 1, 0.8f);
    rig.setUnit (0, 1, 2, 1);
    // Unit 1 takes source 3 minus source 2, -0.9 - 0.8 = -1.7, and unit 0 adds 0.8 + 0.8 = 1.6, so
    // both results lie outside the range.
    rig.sources.setSample (0, 2, -0.9f);
    rig.setUnit (1, 3, 2, 2);
    rig.run();
    EXPECT_EQ (rig.out.getSample (0, 5), 1.0f);
    EXPECT_EQ (rig.out.getSample (1, 5), -1.0f);
}

TEST (Torvin_MacroEngine, FillsFourConstantChannels)
{
    MacroData macros;
    const float values[4] = { -1.0f, 0.25f, 0.0f, 1.0f };
    for (int k = 0; k < 4; ++k)
        macros.macroValues[k].store (values[k]);
    // Replaces the 0 stored for this macro while values[2] stays 0: a macro that is not a number
    // has to come out as 0.
    macros.macroValues[2].store (std::nanf (""));

    Torvin_MacroEngine engine (macros);
    juce::HeapBlock<char> mem;
    juce::dsp::AudioBlock<float> block (mem, 4, 48);
    block.fill (5.0f);
    engine.processMacros (block);

    for (int k = 0; k < 4; ++k)
        for (int i : { 0, 47 })
            EXPECT_EQ (block.getSample (k, i), values[k]) << "macro " << k;
}
