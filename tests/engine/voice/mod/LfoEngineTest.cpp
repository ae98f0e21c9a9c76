#include "dsp/mod/LfoShapes.h"
#include "engine/voice/mod/Torvin_LfoEngine.h"
#include "models/LfoData.h"
#include "models/SynthGlobalData.h"
#include "ModEngineTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
struct LfoRig
{
    explicit LfoRig (double sampleRate = 48000.0, int unit = 0, int voice = 0)
        : engine (lfo, global, unit, voice)
    {
        global.lastStartedVoice.store (voice);
        global.ppqPosition.store (-1.0f);
        engine.prepare ({ sampleRate, 64, 2 });
    }

    LfoUnitRecord& unit() { return lfo.units[engine.getUnitIndex()]; }
    std::vector<float> render (int samples) { return renderer.render (engine, samples); }

    LfoData lfo;
    SynthGlobalData global;
    Torvin_LfoEngine engine;
    EngineRenderer renderer { 64 };
};

std::pair<float, float> range (const std::vector<float>& v)
{
    const auto [lo, hi] = std::minmax_element (v.begin(), v.end());
    return { *lo, *hi };
}
} // namespace

TEST (LfoShapes, ShapeTypesAtKeyPhases)
{
    struct Case
    {
        int type;
        float x, expected;
    };
    const Case cases[] = {
        { 0, 0.0f, 0.0f },       { 0, 0.5f, 1.0f },        { 0, 1.0f, 0.0f },       // "Sin"
        { 2, 0.0f, 0.0f },       { 2, 0.5f, 1.0f },        { 2, 1.0f, 0.0f },       // "Tri"
        { 3, 0.0f, 1.0f },       { 3, 0.5f, 0.0f },                                 // half a cycle later
        { 6, 0.3f, 0.3f },       { 6, 0.8f, 0.8f },                                 // "ExpLog": the ramp
        { 7, 0.5f, 0.5f },       { 7, 0.25f, 0.0718f },    { 7, 0.75f, 0.9282f },   // "Up": S-curve
        { 9, 0.25f, 0.75f },     { 11, 0.5f, 0.9375f },
        { 12, 0.2f, 0.371428f }, { 12, 0.5f, 0.5f },       { 12, 0.8f, 0.628572f }, // "UpC1"
        { 14, 0.5f, 1.0f },      { 14, 0.51f, 0.0f },      { 17, 0.3f, 1.0f },
        { 15, 0.25f, 0.00318f },  { 15, 0.75f, 0.99682f },                         // "UpDown": near-square
        { 19, 0.2f, 0.0f },      { 19, 0.5f, 0.5f },       { 19, 0.9f, 1.0f },      // "RectUp"
        { 20, 0.1f, 0.0f },      { 20, 0.3f, 0.333333f },  { 20, 0.6f, 0.666666f }, { 20, 0.9f, 1.0f }, // "Rnd"
    };

    for (const auto& c : cases)
        EXPECT_NEAR (vxdsp::makeLfoShape (c.type) (c.x), c.expected, 2.0e-3f) << "type " << c.type << " at " << c.x;

    // Unknown types and type 18 fall back to type 0; the default shape is type 7.
    for (float x : { 0.1f, 0.37f, 0.5f, 0.81f })
    {
        EXPECT_EQ (vxdsp::makeLfoShape (18) (x), vxdsp::makeLfoShape (0) (x));
        EXPECT_EQ (vxdsp::makeLfoShape (21) (x), vxdsp::makeLfoShape (0) (x));
        EXPECT_EQ (vxdsp::makeLfoShape (-3) (x), vxdsp::makeLfoShape (0) (x));
        EXPECT_EQ (vxdsp::makeDefaultLfoShape() (x), vxdsp::makeLfoShape (7) (x));
    }

    // Control points on the diagonal give the straight line; the shape of
    // type 8 starts at 0 and ends at 1.
    for (float x : { 0.0f, 0.2f, 0.5f, 0.9f, 1.0f })
        EXPECT_NEAR (vxdsp::evalCubicBezier (x, 1.0f / 3.0f, 1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f), x, 1.0e-4f);
    EXPECT_NEAR (vxdsp::makeLfoShape (8) (0.0f), 0.0f, 1.0e-5f);
    EXPECT_NEAR (vxdsp::makeLfoShape (8) (1.0f), 1.0f, 1.0e-5f);
}

TEST (Torvin_LfoEngine, WaveTablesFollowTheShapes)
{
    LfoRig rig;
    for (int wave = 0; wave < Torvin_LfoEngine::numWaves; ++wave)
    {
        const auto shape = vxdsp::makeLfoShape (vxdsp::lfoShapeTypeForWave (wave));
        // Table points fall at multiples of 1/127; the steps of the stepped
        // waves are only tested away from their edges.
        for (float x : { 0.0f, 10.0f / 127.0f, 0.45f, 90.0f / 127.0f, 1.0f })
            EXPECT_NEAR (rig.engine.waveValue (wave, x), shape (x), wave >= 5 ? 0.02f : 2.0e-3f) << "wave " << wave << " at " << x;
    }
}

TEST (Torvin_LfoEngine, RateFromKnobSyncAndTempo)
{
    struct Case
    {
        int sync;
        float knob, bpm, hz;
    };
    const Case cases[] = {
        { 0, 0.0f, 120.0f, 0.01f },  { 0, 1.0f, 120.0f, 20.0f },         // free: 0.01 to 20 Hz
        { 1, 0.4f, 120.0f, 0.5f },   { 2, 0.4f, 120.0f, 0.75f },         // 1/1 bar; triplet
        { 3, 0.4f, 120.0f, 1.0f / 3.0f }, { 1, 0.4f, 60.0f, 0.25f },     // dotted; half the tempo
        { 1, 1.0f, 120.0f, 32.0f },  { 1, 1.01f, 120.0f, 1.0f },         // 1/64 bar; past the last division
        { 1, 0.4f, 1.0f, 0.5f * 10.0f / 120.0f },                        // tempo floored at 10
    };

    for (const auto& c : cases)
    {
        LfoRig rig;
        rig.unit().sync.store (c.sync);
        rig.unit().rate.store (c.knob);
        rig.global.bpm.store (c.bpm);
        rig.render (64);
        EXPECT_NEAR (rig.engine.getPhasor().rate.getTargetValue(), c.hz, c.hz * 1.0e-3f)
            << "sync " << c.sync << " knob " << c.knob << " bpm " << c.bpm;
    }

    // At 20 Hz the ramp wave wraps 20 times a second once the rate glide is over.
    LfoRig rig;
    rig.unit().wave.store (2);
    rig.unit().rate.store (1.0f);
    rig.render (48 * 64);
    const auto second = rig.render (48000);
    int wraps = 0;
    for (size_t i = 1; i < second.size(); ++i)
        wraps += second[i] < second[i - 1] - 0.5f ? 1 : 0;
    EXPECT_NEAR (wraps, 20, 1);
}

TEST (Torvin_LfoEngine, OutputStagesAndClip)
{
    struct Case
    {
        const char* name;
        bool invert, square, bipolar;
        float offset, level, lo, hi;
    };
    const Case cases[] = {
        { "default", false, false, false, 0.5f, 1.0f, 0.0f, 1.0f },
        { "bipolar", false, false, true, 0.5f, 1.0f, -1.0f, 1.0f },
        { "offset +1 clips at the top", false, false, false, 1.0f, 1.0f, 1.0f, 1.0f },
        { "offset +0.5", false, false, false, 0.75f, 1.0f, 0.5f, 1.0f },
        { "offset -1", false, false, false, 0.0f, 1.0f, -1.0f, 0.0f },
        { "level 0.5", false, false, false, 0.5f, 0.5f, 0.0f, 0.5f },
        { "bipolar level 0.25", false, false, true, 0.5f, 0.25f, -0.25f, 0.25f },
        { "invert square", true, true, false, 0.5f, 1.0f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        LfoRig rig;
        auto& u = rig.unit();
        u.wave.store (2);        // the ramp x
        u.rate.store (1.0f);     // 20 Hz
        u.invert.store (c.invert);
        u.square.store (c.square);
        u.bipolar.store (c.bipolar);
        u.offset.store (c.offset);
        u.level.store (c.level);
        rig.render (4800);
        const auto [lo, hi] = range (rig.render (4800));
        EXPECT_NEAR (lo, c.lo, 0.01f) << c.name;
        EXPECT_NEAR (hi, c.hi, 0.01f) << c.name;
    }

    // The unit switched off gives silence and shows 0.
    LfoRig rig;
    rig.unit().enabled.store (false);
    rig.unit().offset.store (1.0f);
    rig.global.modulationDisplay[7].store (0.3f);
    const auto [lo, hi] = range (rig.render (256));
    EXPECT_EQ (lo, 0.0f);
    EXPECT_EQ (hi, 0.0f);
    EXPECT_EQ (rig.global.modulationDisplay[7].load(), 0.0f);
}

TEST (Torvin_LfoEngine, TempoSyncFollowsTheSongPosition)
{
    LfoRig rig;
    rig.unit().wave.store (2);
    rig.unit().sync.store (1);
    rig.unit().rate.store (0.4f);   // one cycle per bar: 0.5 Hz at 120 bpm
    rig.render (64);                // the rate update

    for (const float ppq : { 0.0f, 1.0f, 3.0f, 4.5f })
    {
        rig.global.ppqPosition.store (ppq);
        const auto out = rig.render (64);
        const float expected = std::fmod (ppq * 0.5f * 0.5f, 1.0f) + 0.5f / 48000.0f;
        EXPECT_NEAR (out[0], expected, 2.0e-3f) << "ppq " << ppq;
    }

    // A retriggered LFO ignores the song position.
    rig.unit().retrigger.store (true);
    rig.engine.noteOn (-1);
    rig.global.ppqPosition.store (3.0f);
    EXPECT_NEAR (rig.render (64)[0], 0.5f / 48000.0f, 1.0e-4f);
}

TEST (Torvin_LfoEngine, RetriggerDelayFadeStartPhaseAndOneShot)
{
    // Delay 0.5 waits round (0.5^6 x 10 x 48000) = 7500 samples, counted in
    // blocks of 64: the LFO starts with the block after the count ran out.
    {
        LfoRig rig;
        auto& u = rig.unit();
        u.wave.store (2);
        u.retrigger.store (true);
        u.delay.store (0.5f);
        rig.engine.noteOn (-1);
        EXPECT_EQ (rig.engine.getDelayCounter(), 7500);
        const auto out = rig.render (8000);
        EXPECT_EQ (*std::max_element (out.begin(), out.begin() + 7488), 0.0f);
        EXPECT_GT (out[7488], 0.0f);
    }

    // Without retrigger a note start changes nothing: no delay, no restart.
    {
        LfoRig rig;
        rig.unit().wave.store (2);
        rig.unit().delay.store (0.5f);
        rig.render (1000);
        const float before = rig.engine.getPhasor().phase;
        rig.engine.noteOn (-1);
        EXPECT_EQ (rig.engine.getDelayCounter(), 0);
        EXPECT_EQ (rig.engine.getPhasor().phase, before);
    }

    // Fade 0.5: a 7500-sample linear ramp from 0 to 1.
    {
        LfoRig rig;
        auto& u = rig.unit();
        u.offset.store (1.0f);   // constant 1 after the clip
        u.retrigger.store (true);
        u.fade.store (0.5f);
        rig.engine.noteOn (-1);
        const auto out = rig.render (8000);
        EXPECT_NEAR (out[0], 1.0f / 7500.0f, 1.0e-5f);
        EXPECT_NEAR (out[3749], 0.5f, 1.0e-3f);
        EXPECT_EQ (out[7600], 1.0f);
    }

    // Start phase 0.25 with the ramp wave; one-shot holds at the end of the cycle.
    {
        LfoRig rig;
        auto& u = rig.unit();
        u.wave.store (2);
        u.rate.store (1.0f);
        u.phase.store (0.25f);
        u.retrigger.store (true);
        u.oneShot.store (true);
        rig.render (64);
        rig.engine.noteOn (-1);
        const auto out = rig.render (9600);
        EXPECT_NEAR (out[0], 0.25f, 2.0e-3f);
        EXPECT_NEAR (out[9599], 0.25f + 0.9999f - 1.0f, 2.0e-3f);
        EXPECT_EQ (out[9599], out[7000]);
    }
}

TEST (Torvin_LfoEngine, DisplayAndTraceForTheDisplayVoiceOnly)
{
    LfoRig display (48000.0, 1, 3);
    display.unit().offset.store (1.0f);
    display.lfo.traceRecording.store (true);
    display.render (64);
    EXPECT_EQ (display.global.modulationDisplay[8].load(), 1.0f);
    EXPECT_EQ (display.lfo.units[1].phaseTrace.size(), 1);

    // Another voice's engine of a per-voice unit leaves the display alone.
    LfoRig other (48000.0, 1, 3);
    other.global.lastStartedVoice.store (5);
    other.unit().offset.store (1.0f);
    other.render (64);
    EXPECT_EQ (other.global.modulationDisplay[8].load(), 0.0f);

    // A shared unit always shows its value.
    other.unit().triggerMode.store (1);
    other.render (64);
    EXPECT_EQ (other.global.modulationDisplay[8].load(), 1.0f);
}

TEST (Torvin_LfoEngine, RetriggerStartsAtTheCurrentRate)
{
    // A knob turned while the engine sat idle applies from the note's first
    // sample instead of gliding there over the following blocks.
    LfoRig rig;
    rig.unit().wave.store (2);
    rig.unit().retrigger.store (true);
    rig.unit().rate.store (0.0f);
    rig.render (64);
    rig.unit().rate.store (1.0f);
    rig.engine.noteOn (-1);
    const auto out = rig.render (64);
    EXPECT_NEAR (out[63], 64.0f * 20.0f / 48000.0f, 1.0e-3f);
}

// A display voice's block that nothing reads works out only the first value
// of its wave: the editor shows, and out[0] holds, what the whole wave starts
// with, and the phase, delay and fade-in move on as the whole wave's do.
TEST (Torvin_LfoEngine, UnreadBlockShowsTheFirstValueOfTheWave)
{
    struct Case
    {
        const char* name;
        std::function<void (LfoUnitRecord&)> set;
        bool shared;
    };
    const Case cases[] = {
        { "ramp", [] (LfoUnitRecord& u) { u.wave.store (2); u.rate.store (0.8f); }, false },
        { "shaped", [] (LfoUnitRecord& u)
          {
              u.wave.store (3);
              u.rate.store (0.7f);
              u.invert.store (true);
              u.square.store (true);
              u.saturate.store (true);
              u.bipolar.store (true);
              u.offset.store (0.7f);
              u.level.store (0.8f);
          }, false },
        { "off", [] (LfoUnitRecord& u) { u.enabled.store (false); u.offset.store (1.0f); }, false },
        { "delay and fade-in", [] (LfoUnitRecord& u)
          {
              u.wave.store (1);
              u.rate.store (0.9f);
              u.retrigger.store (true);
              u.delay.store (0.3f);
              u.fade.store (0.35f);
          }, false },
        { "one-shot from a start phase", [] (LfoUnitRecord& u)
          {
              u.wave.store (2);
              u.rate.store (1.0f);
              u.retrigger.store (true);
              u.oneShot.store (true);
              u.phase.store (0.4f);
          }, false },
        { "synced", [] (LfoUnitRecord& u) { u.wave.store (4); u.sync.store (3); u.rate.store (0.5f); }, false },
        { "shared unit", [] (LfoUnitRecord& u) { u.wave.store (2); u.rate.store (0.6f); u.triggerMode.store (1); }, true },
    };

    for (const auto& c : cases)
    {
        LfoRig whole (48000.0, 1, 3), first (48000.0, 1, 3);
        if (c.shared)
            first.global.lastStartedVoice.store (5);
        for (auto* rig : { &whole, &first })
        {
            c.set (rig->unit());
            rig->engine.noteOn (-1);
        }

        EngineRenderer unread { 64 };
        float ppq = 0.0f;
        for (int block = 0; block < 200; ++block)
        {
            const int n = block % 4 == 2 ? 1 : 64 - (block * 13) % 48;
            whole.global.ppqPosition.store (ppq);
            first.global.ppqPosition.store (ppq);
            ppq += (float) n / 24000.0f;

            const float wave = whole.render (n)[0];
            // What another unit left in the scratch, and a display not yet written.
            unread.block.fill (7.0f);
            first.global.modulationDisplay[8].store (-3.0f);
            first.engine.processUnreadBlock (unread.block.getSubBlock (0, (size_t) n), n);

            const float shown = first.global.modulationDisplay[8].load();
            const float left = unread.block.getSample (0, 0);
            const float phase = first.engine.getPhasor().phase, wholePhase = whole.engine.getPhasor().phase;
            ASSERT_EQ (std::memcmp (&shown, &wave, sizeof (float)), 0) << c.name << ", block " << block;
            ASSERT_EQ (std::memcmp (&left, &wave, sizeof (float)), 0) << c.name << ", block " << block;
            ASSERT_EQ (std::memcmp (&phase, &wholePhase, sizeof (float)), 0) << c.name << ", block " << block;
            ASSERT_EQ (first.engine.getDelayCounter(), whole.engine.getDelayCounter()) << c.name << ", block " << block;
        }
    }
}
