/*
 * Checks that LfoData sorts parameter changes into its four unit records and hands recorded phases
 * from the engine to the editor. A trace is written between beginTraceBlock() and endTraceBlock(),
 * one list per unit, and then read either by takePhaseTrace(), which delivers it once, or by
 * readPhaseSnapshot(), which serves several displays. The ready flag of a unit keeps its unread
 * trace from being overwritten.
 */
#include "models/LfoData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    struct LfoDataTest : ::testing::Test
    {
        LfoData model;
        void SetUp() override { model.initialise(); }
    };
}

TEST_F (LfoDataTest, IdListOrder)
{
    // Four units with 16 ids each, so the rate of unit 3 is at 2 * 16 + 9 = 41. Lookups are
    // case-sensitive and stop at unit 4.
    ASSERT_EQ (model.parameterIds.size(), 64);
    EXPECT_EQ (model.parameterIds[0], "lfo1_onoff");
    EXPECT_EQ (model.parameterIds[4], "lfo1_wave");
    EXPECT_EQ (model.parameterIds[9], "lfo1_rate");
    EXPECT_EQ (model.parameterIds[14], "lfo1_delay");
    EXPECT_EQ (model.parameterIds[16], "lfo2_onoff");
    EXPECT_EQ (model.parameterIds[41], "lfo3_rate");
    EXPECT_EQ (model.parameterIds[63], "lfo4_retrig");
    EXPECT_TRUE (model.holdsParameter ("lfo3_rate"));
    EXPECT_FALSE (model.holdsParameter ("lfo5_rate"));
    EXPECT_FALSE (model.holdsParameter ("LFO1_rate"));
}

TEST_F (LfoDataTest, ConstructionAndStartValues)
{
    for (auto& u : model.units)
    {
        EXPECT_TRUE (u.enabled.load());
        EXPECT_FLOAT_EQ (u.offset.load(), 0.5f);
        EXPECT_FLOAT_EQ (u.level.load(), 1.0f);
        EXPECT_FALSE (u.phaseTraceReady.load());
    }

    model.parameterChanged ("lfo1_rate", 0.25f);
    EXPECT_FLOAT_EQ (model.units[0].rate.load(), 0.25f);
}

TEST_F (LfoDataTest, ChangesLandInTheirFields)
{
    struct Case { const char* id; float value; std::function<double()> read; double expected; };
    auto& u = model.units;
    // Ids count units from 1 and the records from 0, so "lfo4_lev" lands in u[3]. Choices are
    // truncated (7.2 gives wave 7, 2.9 gives sync 2), and a switch at exactly 0.5 is off.
    const Case cases[] = {
        { "lfo1_onoff", 0.5f, [&] { return u[0].enabled.load(); }, 0 },
        { "lfo1_trig", 1.0f, [&] { return u[0].triggerMode.load(); }, 1 },
        { "lfo2_bipolar", 1.0f, [&] { return u[1].bipolar.load(); }, 1 },
        { "lfo2_oneshot", 1.0f, [&] { return u[1].oneShot.load(); }, 1 },
        { "lfo1_wave", 7.2f, [&] { return u[0].wave.load(); }, 7 },
        { "lfo1_sync", 2.9f, [&] { return u[0].sync.load(); }, 2 },
        { "lfo2_inv", 1.0f, [&] { return u[1].invert.load(); }, 1 },
        { "lfo2_squ", 1.0f, [&] { return u[1].square.load(); }, 1 },
        { "lfo2_sat", 1.0f, [&] { return u[1].saturate.load(); }, 1 },
        { "lfo2_rate", 0.8f, [&] { return u[1].rate.load(); }, 0.8f },
        { "lfo1_ph", 0.3f, [&] { return u[0].phase.load(); }, 0.3f },
        { "lfo1_offset", 0.1f, [&] { return u[0].offset.load(); }, 0.1f },
        { "lfo2_fade", 0.6f, [&] { return u[1].fade.load(); }, 0.6f },
        { "lfo2_lev", 0.4f, [&] { return u[1].level.load(); }, 0.4f },
        { "lfo1_delay", 0.2f, [&] { return u[0].delay.load(); }, 0.2f },
        { "lfo1_retrig", 1.0f, [&] { return u[0].retrigger.load(); }, 1 },
        { "lfo4_lev", 0.9f, [&] { return u[3].level.load(); }, 0.9f },
    };

    for (const auto& c : cases)
    {
        // Lowered before each change, so the check below proves that this very parameter raises
        // the flag and not an earlier one.
        model.displayChanged = false;
        model.parameterChanged (c.id, c.value);
        EXPECT_NEAR (c.read(), c.expected, 1e-6) << c.id;
        EXPECT_TRUE (model.displayChanged.load()) << c.id;
    }

    // Unknown ids and bad values change nothing harmful.
    model.parameterChanged ("lfo9_rate", 1.0f);
    // Wave was left at 7 by the table above, so the 0 read back shows that a NaN is turned into 0
    // and not merely ignored.
    model.parameterChanged ("lfo1_wave", std::nanf (""));
    EXPECT_EQ (u[0].wave.load(), 0);
}

TEST_F (LfoDataTest, PhaseTraceHandOverPerUnit)
{
    model.beginTraceBlock();
    EXPECT_TRUE (model.traceRecording.load());
    model.appendPhase (0, 0.1f);
    model.appendPhase (1, 0.2f);
    model.appendPhase (1, 0.3f);
    model.endTraceBlock();
    EXPECT_FALSE (model.traceRecording.load());

    float phases[8];
    // The return value is the number of phases copied. Unit index 1 received two, and its trace is
    // taken without touching that of index 0.
    ASSERT_EQ (model.takePhaseTrace (1, phases, 8), 2);
    EXPECT_FLOAT_EQ (phases[1], 0.3f);

    // Unit 1 (index 0) still waits for the editor: the next block records
    // unit 2 only and leaves unit 1's trace untouched.
    model.beginTraceBlock();
    // Recording is on as soon as one unit can accept data. The 0.9 for index 0 is then dropped,
    // since that unit's 0.1 is still unread, while 0.7 is stored for index 1.
    EXPECT_TRUE (model.traceRecording.load());
    model.appendPhase (0, 0.9f);
    model.appendPhase (1, 0.7f);
    model.endTraceBlock();

    ASSERT_EQ (model.takePhaseTrace (0, phases, 8), 1);
    EXPECT_FLOAT_EQ (phases[0], 0.1f);
    ASSERT_EQ (model.takePhaseTrace (1, phases, 8), 1);
    EXPECT_FLOAT_EQ (phases[0], 0.7f);
    // -1 means there is no trace to hand over, either because it was already taken (index 1) or
    // because the unit never received a phase (index 2).
    EXPECT_EQ (model.takePhaseTrace (1, phases, 8), -1);
    EXPECT_EQ (model.takePhaseTrace (2, phases, 8), -1);

    // Never more than the fixed capacity.
    model.beginTraceBlock();
    // Both earlier traces have been taken by now, so index 0 accepts data again. The ten phases
    // beyond the capacity are dropped and the list does not grow.
    for (int i = 0; i < LfoUnitRecord::traceCapacity + 10; ++i)
        model.appendPhase (0, 0.5f);
    model.endTraceBlock();
    EXPECT_EQ (model.units[0].phaseTrace.size(), LfoUnitRecord::traceCapacity);
}

// Both copies of the LFO page (bottom area and floating window) see every
// trace of a unit; reading it lets the engine record the next one.
TEST (LfoDataSnapshots, EveryDisplayOfAUnitSeesEachTrace)
{
    LfoData model;
    model.beginTraceBlock();
    model.appendPhase (0, 0.25f);
    model.endTraceBlock();

    float phases[8] {};
    // Each display keeps its own counter, which readPhaseSnapshot() updates to remember the last
    // trace that display has seen. Starting at 0 means nothing has been seen yet.
    uint32_t bottom = 0, floating = 0;
    ASSERT_EQ (model.readPhaseSnapshot (0, phases, 8, bottom), 1);
    EXPECT_FLOAT_EQ (phases[0], 0.25f);
    // The first reader already frees the unit for recording. The engine does not wait until the
    // other display has read the trace too.
    EXPECT_FALSE (model.units[0].phaseTraceReady.load());

    // Overwritten so that the 0.25 below must come from the second read and not from what the
    // first one left in the buffer.
    phases[0] = 0.0f;
    ASSERT_EQ (model.readPhaseSnapshot (0, phases, 8, floating), 1);
    EXPECT_FLOAT_EQ (phases[0], 0.25f);
    // The same counter again with no new trace gives -1. After the next block, this display gets
    // data once more.
    EXPECT_EQ (model.readPhaseSnapshot (0, phases, 8, bottom), -1);
    EXPECT_EQ (model.readPhaseSnapshot (2, phases, 8, bottom), -1);

    model.beginTraceBlock();
    model.appendPhase (0, 0.5f);
    model.endTraceBlock();
    ASSERT_EQ (model.readPhaseSnapshot (0, phases, 8, bottom), 1);
    EXPECT_FLOAT_EQ (phases[0], 0.5f);
}
