#include "engine/voice/mod/Torvin_SahEngine.h"
#include "models/SahData.h"
#include "models/SynthGlobalData.h"
#include "ModEngineTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
struct SahRig
{
    explicit SahRig (double sampleRate = 48000.0) : engine (sah, global, 0)
    {
        global.lastStartedVoice.store (0);
        sah.on.store (true);
        sah.rate.store (1.0f);   // 20 new values a second
        engine.prepare ({ sampleRate, 64, 2 });
        engine.setValueSeed (1234);
    }

    std::vector<float> render (int samples) { return renderer.render (engine, samples); }

    SahData sah;
    SynthGlobalData global;
    Torvin_SahEngine engine;
    EngineRenderer renderer { 64 };
};
} // namespace

TEST (Torvin_SahEngine, HoldsANewRandomValueEveryCycle)
{
    struct Case
    {
        int sync;
        float knob, hz;
    };
    const Case cases[] = { { 0, 1.0f, 20.0f }, { 0, 0.0f, 0.01f }, { 1, 0.8f, 8.0f }, { 2, 0.8f, 12.0f } };
    for (const auto& c : cases)
    {
        SahRig rig;
        rig.sah.sync.store (c.sync);
        rig.sah.rate.store (c.knob);
        rig.render (64);
        EXPECT_NEAR (rig.engine.getPhasor().rate.getTargetValue(), c.hz, c.hz * 1.0e-3f) << "sync " << c.sync << " knob " << c.knob;
    }

    // At 20 Hz: a value at once, then one every 2400 samples, held in between.
    SahRig rig;
    const auto out = rig.render (48000);
    const auto changes = changePoints (out);
    ASSERT_GE (changes.size(), 18u);
    EXPECT_LE (changes.size(), 20u);
    for (size_t k = 1; k < changes.size(); ++k)
        EXPECT_NEAR (changes[k] - changes[k - 1], 2400, 2);

    std::set<float> values (out.begin(), out.end());
    EXPECT_GE (values.size(), 19u);
    for (float v : values)
    {
        EXPECT_GE (v, 0.0f);
        EXPECT_LT (v, 1.0f);
    }
}

TEST (Torvin_SahEngine, GlideModeReachesEachValueAsTheNextIsDrawn)
{
    SahRig rig;
    rig.sah.mode.store (1);
    rig.render (64 * 20);   // the rate glide settles
    const auto out = rig.render (48000 / 2);

    // Linear segments of one cycle: the second difference vanishes inside a
    // cycle, and at each draw the glide stands at the value drawn before.
    int kinks = 0;
    for (size_t i = 2; i < out.size(); ++i)
        kinks += std::abs ((out[i] - out[i - 1]) - (out[i - 1] - out[i - 2])) > 1.0e-5f ? 1 : 0;
    EXPECT_LE (kinks, 2 * 11);
    EXPECT_GE (kinks, 2 * 9);

    const auto span = std::minmax_element (out.begin(), out.end());
    EXPECT_GT (*span.second - *span.first, 0.1f);
}

TEST (Torvin_SahEngine, RangeOffsetLevelAndClip)
{
    struct Case
    {
        const char* name;
        bool bipolar;
        float offset, level, lo, hi;
    };
    const Case cases[] = {
        { "unipolar", false, 0.5f, 1.0f, 0.0f, 1.0f },
        { "bipolar", true, 0.5f, 1.0f, -1.0f, 1.0f },
        { "offset 1 clips at the top", false, 1.0f, 1.0f, 1.0f, 1.0f },
        { "offset 0 clips at 1e-8", false, 0.0f, 1.0f, 1.0e-8f, 1.0e-8f },
        { "level 0.5", false, 0.5f, 0.5f, 0.0f, 0.5f },
        { "bipolar offset 0", true, 0.0f, 1.0f, -1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SahRig rig;
        rig.sah.bipolar.store (c.bipolar);
        rig.sah.offset.store (c.offset);
        rig.sah.level.store (c.level);
        const auto out = rig.render (48000);
        const auto [lo, hi] = std::minmax_element (out.begin(), out.end());
        EXPECT_GE (*lo, c.lo - 1.0e-6f) << c.name;
        EXPECT_LE (*hi, c.hi + 1.0e-6f) << c.name;
        if (c.lo == c.hi)
            EXPECT_NEAR (*lo, c.lo, 1.0e-6f) << c.name;
        else
            EXPECT_GT (*hi - *lo, (c.hi - c.lo) * 0.5f) << c.name;
    }

    // Off: silence, and no display update.
    SahRig rig;
    rig.sah.on.store (false);
    rig.global.modulationDisplay[9].store (0.25f);
    EXPECT_EQ (rig.render (64)[0], 0.0f);
    EXPECT_EQ (rig.global.modulationDisplay[9].load(), 0.25f);
}

TEST (Torvin_SahEngine, RetriggerDrawsAtTheNextBlockAfterTheDelay)
{
    SahRig rig;
    rig.sah.rate.store (0.0f);   // one value per 100 s
    rig.sah.retrigger.store (true);
    const float first = rig.render (64)[0];
    EXPECT_EQ (rig.render (4800).back(), first);

    // A note start in mid-cycle draws a new value at the next block's first sample.
    rig.engine.noteOn (-1);
    const auto out = rig.render (128);
    EXPECT_NE (out[0], first);
    EXPECT_EQ (out[0], out.back());

    // With a delay of 0.5: 7500 samples of silence first.
    rig.sah.delay.store (0.5f);
    rig.engine.noteOn (-1);
    EXPECT_EQ (rig.engine.getDelayCounter(), 7500);
    const auto delayed = rig.render (8000);
    EXPECT_EQ (*std::max_element (delayed.begin(), delayed.begin() + 7488), 0.0f);
    EXPECT_GT (delayed[7488], 0.0f);
}

TEST (Torvin_SahEngine, SmoothingTimeConstantAndDisplay)
{
    // Smooth 1: a time constant of 0.6 s, so a value is approached slowly.
    SahRig rig;
    rig.sah.rate.store (0.0f);
    rig.sah.offset.store (1.0f);   // every value clipped to 1
    rig.sah.smooth.store (1.0f);
    const auto out = rig.render (28800);   // 0.6 s
    EXPECT_NEAR (out.back(), 1.0f - std::exp (-1.0f), 0.01f);

    // The display shows the first sample; the panel value the last one.
    EXPECT_EQ (rig.global.modulationDisplay[9].load(), out[28800 - 64]);
    EXPECT_NEAR (rig.sah.displayValue.load(), out.back(), 1.0e-6f);

    // The shared engine forwards processWithSources to its block processing.
    SahRig shared;
    shared.sah.offset.store (1.0f);
    juce::HeapBlock<char> mem;
    juce::dsp::AudioBlock<float> block (mem, 1, 64);
    block.clear();
    shared.engine.processWithSources (block, block, block, 0.0f, true, 0, false, 64);
    EXPECT_EQ (block.getSample (0, 63), 1.0f);
}
