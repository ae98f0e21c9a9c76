#include "engine/voice/mod/VxMod_MpeEngine.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"
#include "ModEngineTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
struct MpeRig
{
    explicit MpeRig (double sampleRate = 48000.0) : engine (data, global, 1, 0)
    {
        global.lastStartedVoice.store (0);
        global.stepSeqModes[1].store (1);
        auto& u = unit();
        u.rate.store (1.0f);   // the curve lasts 0.1 s
        u.retrigger.store (true);

        // The rising line 0..1 over the table, so the output shows the position.
        std::vector<float> ramp (1024);
        for (int i = 0; i < 1024; ++i)
            ramp[(size_t) i] = (float) i / 1023.0f;
        data.replaceEnvelopeTable (ramp.data(), 1024, 1);

        engine.prepare ({ sampleRate, 64, 2 });
    }

    StepSeqUnitParams& unit() { return data.units[1]; }
    std::vector<float> render (int samples) { return renderer.render (engine, samples, -1); }

    StepSeqData data;
    SynthGlobalData global;
    VxMod_MpeEngine engine;
    EngineRenderer renderer { 64 };
};
} // namespace

TEST (VxMod_MpeEngine, CurveDurationFromRateAndSync)
{
    struct Case
    {
        int sync;
        float knob, bpm, seconds;
    };
    const Case cases[] = {
        { 0, 0.0f, 120.0f, 20.0f },  // 0.05 Hz
        { 0, 1.0f, 120.0f, 0.1f },   // 10 Hz
        { 1, 0.4f, 120.0f, 2.0f },   // "1/1" at 120 bpm: one bar
        { 1, 0.4f, 60.0f, 4.0f },
        { 3, 0.4f, 120.0f, 3.0f },   // dotted
    };

    for (const auto& c : cases)
    {
        MpeRig rig;
        rig.unit().sync.store (c.sync);
        rig.unit().rate.store (c.knob);
        rig.global.bpm.store (c.bpm);
        rig.render (64);
        EXPECT_NEAR ((double) rig.engine.samplesToPosition (1.0f), c.seconds * 48000.0, c.seconds * 48.0)
            << "sync " << c.sync << " knob " << c.knob;
    }

    // Looping: the 0.1 s curve plays the table and starts again every 4800 samples.
    MpeRig rig;
    rig.engine.noteOn (-1);
    const auto out = rig.render (4800 * 3);
    EXPECT_NEAR (out[2399], 0.5f, 0.01f);
    int wraps = 0;
    for (size_t i = 1; i < out.size(); ++i)
        wraps += out[i] < out[i - 1] - 0.5f ? 1 : 0;
    EXPECT_EQ (wraps, 2);
}

TEST (VxMod_MpeEngine, SustainHoldsUntilReleaseThenPlaysToTheEnd)
{
    MpeRig rig;
    rig.unit().sustainOn.store (true);
    rig.unit().sustainPos.store (0.5f);
    rig.engine.noteOn (-1);

    const auto held = rig.render (4800 * 2);
    EXPECT_NEAR (held[2000], 2000.0f / 4800.0f, 0.01f);
    EXPECT_NEAR (held[2400], 0.5f, 0.01f);
    EXPECT_EQ (held[2400], held.back());   // holding at the sustain point
    EXPECT_TRUE (rig.engine.isSustainReached());

    rig.engine.noteOff (-1);
    const auto released = rig.render (4800);
    // The rest of the curve, 0.49 of its 4800 samples, then the value at 0.99.
    EXPECT_NEAR (released[1000], 0.5f + 1000.0f / 4800.0f, 0.015f);
    EXPECT_NEAR (released[2400], 0.99f, 0.01f);
    EXPECT_EQ (released[2400], released.back());
    EXPECT_TRUE (rig.engine.isFinished());

    // Finished: the end value stays until the next retriggered start.
    EXPECT_NEAR (rig.render (640).back(), 0.99f, 0.01f);
    rig.engine.noteOn (-1);
    EXPECT_LT (rig.render (64)[0], 0.02f);
}

TEST (VxMod_MpeEngine, EarlyReleaseJumpsToTheSustainPoint)
{
    MpeRig rig;
    rig.unit().sustainOn.store (true);
    rig.unit().sustainPos.store (0.6f);
    rig.engine.noteOn (-1);
    rig.render (640);              // at about 0.13 of the curve
    rig.engine.noteOff (-1);
    const auto out = rig.render (4800);
    EXPECT_NEAR (out[0], 0.6f, 0.01f);
    EXPECT_NEAR (out.back(), 0.99f, 0.01f);
    EXPECT_TRUE (rig.engine.isFinished());
}

TEST (VxMod_MpeEngine, SustainPositionLimitsAndHeldNoteCount)
{
    struct Case
    {
        float position, heldValue;
    };
    for (const auto& c : { Case { 0.0f, 0.01f }, Case { 1.0f, 0.99f }, Case { 0.25f, 0.25f } })
    {
        MpeRig rig;
        rig.unit().sustainOn.store (true);
        rig.unit().sustainPos.store (c.position);
        rig.engine.noteOn (-1);
        EXPECT_NEAR (rig.render (9600).back(), c.heldValue, 0.01f) << "sustain position " << c.position;
    }

    // Two overlapping notes on a shared unit: the release waits for both.
    MpeRig rig;
    rig.unit().sustainOn.store (true);
    rig.engine.noteOn (-1);
    rig.engine.noteOn (-1);
    rig.render (4800);
    rig.engine.noteOff (0);
    EXPECT_FALSE (rig.engine.isReleased());
    rig.engine.noteOff (0);
    EXPECT_TRUE (rig.engine.isReleased());

    // A reset forgets the held notes: the next note-off releases at once.
    rig.engine.noteOn (-1);
    rig.engine.noteOn (-1);
    rig.engine.reset();
    EXPECT_EQ (rig.engine.getHeldNotes(), 0);
}

TEST (VxMod_MpeEngine, OneShotHoldsTheEndAndTablesArriveByVersion)
{
    MpeRig rig;
    rig.unit().oneShot.store (true);
    rig.engine.noteOn (-1);
    const auto out = rig.render (4800 * 3);
    EXPECT_NEAR (out[4700], 0.98f, 0.01f);
    EXPECT_NEAR (out.back(), 0.99f, 0.01f);
    EXPECT_EQ (out[4800 * 2], out.back());

    // A new drawn table reaches a running unit at its next periodic refresh
    // (every 0.3 s), not before.
    std::vector<float> half (1024, 0.5f);
    rig.unit().oneShot.store (false);
    rig.unit().retrigger.store (false);
    rig.engine.noteOn (-1);
    rig.data.replaceEnvelopeTable (half.data(), 1024, 1);
    const auto after = rig.render (48000 / 2);
    EXPECT_NE (after[100], 0.5f);
    EXPECT_EQ (after.back(), 0.5f);
}

TEST (VxMod_MpeEngine, AUnitSwitchedOnDuringItsNotePlaysItsCurve)
{
    MpeRig rig;
    rig.unit().enabled.store (false);
    rig.engine.noteOn (-1);
    EXPECT_EQ (rig.render (64)[0], 0.0f);

    rig.unit().enabled.store (true);
    const auto out = rig.render (2400);
    EXPECT_NEAR (out.back(), 0.5f, 0.01f);  // half way through the 0.1 s ramp
}

TEST (VxMod_MpeEngine, DelayBipolarAndOff)
{
    MpeRig rig;
    rig.unit().delay.store (0.5f);
    rig.unit().bipolar.store (true);
    rig.engine.noteOn (-1);
    const auto out = rig.render (8000);
    EXPECT_EQ (*std::max_element (out.begin(), out.begin() + 7488), 0.0f);
    EXPECT_NEAR (out[7488], -1.0f, 0.01f);   // the curve's start, bipolar

    rig.unit().enabled.store (false);
    EXPECT_EQ (rig.render (64)[0], 0.0f);
    EXPECT_EQ (rig.global.modulationDisplay[11].load(), 0.0f);
}
