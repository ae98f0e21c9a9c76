/*
 * Checks how OscData spreads its parameters over the unit records and how it passes display data
 * to the editor. Three oscillators receive parameters, though there is a fourth record, and ids
 * with the prefixes "synth_osc", "synth_pdosc" and "plk_osc" meet in the same unit. Some
 * parameters are converted on the way in, and some also write a second, display-only field. The
 * vector trace follows a begin, append, end, take cycle in which an unread trace blocks new
 * recording.
 */
#include "models/OscData.h"

#include "ModelTestSupport.h"

#include <functional>

namespace
{
    struct OscDataTest : ::testing::Test
    {
        OscData model;
        void SetUp() override { model.initialise(); }
    };
}

TEST_F (OscDataTest, IdListOrder)
{
    // Three blocks of 79 ids, so oscillator 2 starts at 79 and oscillator 3 at 158. Within a block
    // the "pdosc" ids start at offset 42 and the "plk" ids at 57, so "synth_pdosc_x3" is at 158 +
    // 42 = 200.
    ASSERT_EQ (model.parameterIds.size(), 237);

    const std::pair<int, const char*> expected[] = {
        { 0, "synth_osc1_wave" }, { 1, "synth_osc1_tune" }, { 2, "synth_osc1_tune_modsrc1" },
        { 5, "synth_osc1_tune_moddep2" }, { 6, "synth_osc1_fine" }, { 11, "synth_osc1_oct" }, { 12, "synth_osc1_onoff" },
        { 13, "synth_osc1_pw" }, { 18, "synth_osc1_unison" }, { 19, "synth_osc1_detune" }, { 24, "synth_osc1_wid" },
        { 29, "synth_osc1_wmorph" }, { 34, "synth_osc1_edge" }, { 39, "synth_osc1_wave2" }, { 40, "synth_osc1_phpos" },
        { 41, "synth_osc1_tunerng" }, { 42, "synth_pdosc_x1" }, { 47, "synth_pdosc_y1" }, { 52, "synth_pdosc1_yrange" },
        { 56, "synth_pdosc1_yrange_moddep2" }, { 57, "plk_osc1_aenv" }, { 58, "plk_osc1_treble" },
        { 59, "plk_osc1_treble_modsrc1" }, { 63, "plk_osc1_pos" }, { 68, "plk_osc1_body" }, { 73, "plk_osc1_dec" },
        { 78, "plk_osc1_vel" }, { 79, "synth_osc2_wave" }, { 158, "synth_osc3_wave" }, { 200, "synth_pdosc_x3" },
        { 236, "plk_osc3_vel" },
    };

    for (const auto& e : expected)
        modeltest::expectIdAt (model, e.first, e.second);
}

TEST_F (OscDataTest, ConstructionValues)
{
    // Covers all four records, including the one that no parameter reaches. A phase start of -1
    // lies outside the range 0 to 1 used for real positions.
    for (auto& u : model.units)
    {
        EXPECT_TRUE (u.displayChanged.load());
        EXPECT_FLOAT_EQ (u.phaseStart.load(), -1.0f);
        EXPECT_FLOAT_EQ (u.pulseWidth.value.load(), 0.5f);
        EXPECT_FLOAT_EQ (u.detune.value.load(), 0.1f);
        EXPECT_FLOAT_EQ (u.width.value.load(), 0.1f);
        EXPECT_FLOAT_EQ (u.displayShape.load(), 0.5f);
        EXPECT_FLOAT_EQ (u.displayEdge.load(), 1.0f);
        EXPECT_FLOAT_EQ (u.pdX.value.load(), 0.5f);
        EXPECT_FLOAT_EQ (u.pdDisplayYRange.load(), 1.0f);
        EXPECT_FLOAT_EQ (u.pluckDecay.value.load(), 0.5f);
        EXPECT_FALSE (u.enabled.load());
        EXPECT_FALSE (u.tune.modulated.load());
    }

    // A rebuild is pending from the start, while the trace and the PD display have nothing to
    // report yet.
    EXPECT_TRUE (model.rebuildPending.load());
    EXPECT_FALSE (model.traceReady.load());
    EXPECT_FALSE (model.pdDisplayChanged.load());

    // Catalogue default of "_oct" is 2: octave 0.
    modeltest::offer (model, { { "synth_osc1_oct", 2.0f } });
    EXPECT_FLOAT_EQ (model.units[0].octave.load(), 0.0f);
}

TEST_F (OscDataTest, ChangesLandInTheirFields)
{
    struct Case { const char* id; float value; std::function<double()> read; double expected; };
    auto& u = model.units;
    // The cases run in order on one model, so a repeated id overwrites its earlier value. Octave
    // is stored as the choice minus 2 (0 gives -2). Unison 2.7 gives 4 voices, 7 is held at 6 and
    // -1 at 0. Phase position 0 is stored as -1, while 1 to 101 cover the range 0.0 to 1.0. A
    // switch is on only above 0.5, hence the pair 0.5 and 0.51.
    const Case cases[] = {
        { "synth_osc1_wave", 3.0f, [&] { return u[0].wave.load(); }, 3 },
        { "synth_osc2_tune", 7.0f, [&] { return u[1].tune.value.load(); }, 7 },
        { "synth_osc3_fine", -0.4f, [&] { return u[2].fine.value.load(); }, -0.4f },
        { "synth_osc3_oct", 0.0f, [&] { return u[2].octave.load(); }, -2 },
        { "synth_osc1_onoff", 0.5f, [&] { return u[0].enabled.load(); }, 0 },
        { "synth_osc1_onoff", 0.51f, [&] { return u[0].enabled.load(); }, 1 },
        { "synth_osc1_unison", 2.7f, [&] { return u[0].unisonCount.load(); }, 4 },
        { "synth_osc1_unison", 7.0f, [&] { return u[0].unisonCount.load(); }, 6 },
        { "synth_osc1_unison", -1.0f, [&] { return u[0].unisonCount.load(); }, 0 },
        { "synth_osc2_detune", 0.33f, [&] { return u[1].detune.value.load(); }, 0.33f },
        { "synth_osc2_wid", 0.9f, [&] { return u[1].width.value.load(); }, 0.9f },
        { "synth_osc2_wmorph", 0.2f, [&] { return u[1].waveMorph.value.load(); }, 0.2f },
        { "synth_osc2_edge", 0.6f, [&] { return u[1].edge.value.load(); }, 0.6f },
        { "synth_osc2_edge", 0.7f, [&] { return u[1].displayEdge.load(); }, 0.7f },
        { "synth_osc2_phpos", 0.0f, [&] { return u[1].phaseStart.load(); }, -1 },
        { "synth_osc2_phpos", 1.0f, [&] { return u[1].phaseStart.load(); }, 0 },
        { "synth_osc2_phpos", 101.0f, [&] { return u[1].phaseStart.load(); }, 1.0 },
        { "synth_osc3_tunerng", 2.0f, [&] { return u[2].tuneRange.load(); }, 2 },
        { "synth_pdosc_x2", 0.1f, [&] { return u[1].pdX.value.load(); }, 0.1f },
        { "synth_pdosc_y1", 0.8f, [&] { return u[0].pdY.value.load(); }, 0.8f },
        { "synth_pdosc2_yrange", 0.4f, [&] { return u[1].pdYRange.value.load(); }, 0.4f },
        { "plk_osc1_aenv", 1.0f, [&] { return u[0].pluckAmpEnv.load(); }, 1 },
        { "plk_osc2_treble", 0.15f, [&] { return u[1].pluckTreble.value.load(); }, 0.15f },
        { "plk_osc2_pos", 0.25f, [&] { return u[1].pluckPosition.value.load(); }, 0.25f },
        { "plk_osc1_body", 0.35f, [&] { return u[0].pluckBody.value.load(); }, 0.35f },
        { "plk_osc1_dec", 0.45f, [&] { return u[0].pluckDecay.value.load(); }, 0.45f },
        { "plk_osc2_vel", 0.55f, [&] { return u[1].pluckVelocity.load(); }, 0.55f },
        { "plk_osc3_vel", 0.65f, [&] { return u[2].pluckVelocity.load(); }, 0.65f },
        { "synth_pdosc_x3", 0.75f, [&] { return u[2].pdX.value.load(); }, 0.75f },
    };

    for (const auto& c : cases)
    {
        // The return value tells whether the model recognised the id. It is checked apart from the
        // stored value, so a failure shows whether the id or the conversion is at fault.
        EXPECT_TRUE (model.handlesParameter (c.id, c.value)) << c.id;
        EXPECT_NEAR (c.read(), c.expected, 1e-6) << c.id << " = " << c.value;
    }

    // The fourth record receives no parameter.
    EXPECT_FLOAT_EQ (u[3].wave.load(), 0.0f);
}

TEST_F (OscDataTest, DisplayShapeFollowsTheLastOfPulseWidthAndWave2)
{
    // Pulse width and wave2 both write displayShape, and the later change wins. Wave2 must leave
    // the pulse width itself at 0.3, because only the shown shape is shared.
    model.handlesParameter ("synth_osc1_pw", 0.3f);
    EXPECT_FLOAT_EQ (model.units[0].displayShape.load(), 0.3f);
    model.handlesParameter ("synth_osc1_wave2", 0.8f);
    EXPECT_FLOAT_EQ (model.units[0].displayShape.load(), 0.8f);
    EXPECT_FLOAT_EQ (model.units[0].pulseWidth.value.load(), 0.3f);
}

TEST_F (OscDataTest, ModulationFlagsPerUnitAndGroup)
{
    // Depth comes first here on purpose: alone it must not raise the flag. The flag is worked out
    // again on either change, so source and depth may arrive in any order, as they can when a
    // preset is loaded.
    model.handlesParameter ("synth_osc1_tune_moddep2", 0.5f);
    EXPECT_FALSE (model.units[0].tune.modulated.load());
    model.handlesParameter ("synth_osc1_tune_modsrc2", 3.9f);
    EXPECT_EQ (model.units[0].tune.source2.load(), 3);
    EXPECT_TRUE (model.units[0].tune.modulated.load());
    // The neighbouring unit and the neighbouring parameter of the same unit stay unmarked, so a
    // slot change reaches exactly one record.
    EXPECT_FALSE (model.units[1].tune.modulated.load());
    EXPECT_FALSE (model.units[0].fine.modulated.load());
    model.handlesParameter ("synth_osc1_tune_moddep2", 0.0f);
    EXPECT_FALSE (model.units[0].tune.modulated.load());

    struct Case { const char* base; std::function<vxdsp::ModulatableParam&()> record; };
    auto& u = model.units;
    // The return type is spelled out because a lambda would otherwise return the record by value,
    // and the test needs the model's own record to see later changes.
    const Case cases[] = {
        { "synth_osc2_pw", [&]() -> vxdsp::ModulatableParam& { return u[1].pulseWidth; } },
        { "synth_osc3_detune", [&]() -> vxdsp::ModulatableParam& { return u[2].detune; } },
        { "synth_osc1_wid", [&]() -> vxdsp::ModulatableParam& { return u[0].width; } },
        { "synth_osc2_wmorph", [&]() -> vxdsp::ModulatableParam& { return u[1].waveMorph; } },
        { "synth_osc3_edge", [&]() -> vxdsp::ModulatableParam& { return u[2].edge; } },
        { "synth_pdosc_x1", [&]() -> vxdsp::ModulatableParam& { return u[0].pdX; } },
        { "synth_pdosc_y2", [&]() -> vxdsp::ModulatableParam& { return u[1].pdY; } },
        { "synth_pdosc1_yrange", [&]() -> vxdsp::ModulatableParam& { return u[0].pdYRange; } },
        { "plk_osc2_treble", [&]() -> vxdsp::ModulatableParam& { return u[1].pluckTreble; } },
        { "plk_osc1_pos", [&]() -> vxdsp::ModulatableParam& { return u[0].pluckPosition; } },
        { "plk_osc2_body", [&]() -> vxdsp::ModulatableParam& { return u[1].pluckBody; } },
        { "plk_osc1_dec", [&]() -> vxdsp::ModulatableParam& { return u[0].pluckDecay; } },
    };

    for (const auto& c : cases)
    {
        const juce::String base (c.base);
        model.handlesParameter (base + "_modsrc1", 12.0f);
        // A negative depth raises the flag as well, since only zero counts as no modulation.
        model.handlesParameter (base + "_moddep1", -0.25f);
        EXPECT_TRUE (c.record().modulated.load()) << c.base;
        EXPECT_EQ (c.record().source1.load(), 12) << c.base;
        EXPECT_FLOAT_EQ (c.record().depth1.load(), -0.25f) << c.base;
        // Clearing the source alone is enough to drop the flag; the depth of -0.25 is not reset by
        // this call.
        model.handlesParameter (base + "_modsrc1", 0.0f);
        EXPECT_FALSE (c.record().modulated.load()) << c.base;
    }
}

TEST_F (OscDataTest, VectorTraceHandOver)
{
    // Points are collected only between begin and end. endTraceBlock() stops the recording and
    // raises traceReady, which hands the two points to the editor.
    model.beginTraceBlock();
    EXPECT_TRUE (model.traceRecording.load());
    model.appendVectorTrace (0.1f, 0.2f);
    model.appendVectorTrace (0.3f, 0.4f);
    model.endTraceBlock();
    EXPECT_FALSE (model.traceRecording.load());
    EXPECT_TRUE (model.traceReady.load());

    // No new recording while the editor has not taken the trace.
    model.beginTraceBlock();
    // The first trace is still unread, so this block does not record and its point is dropped.
    // That protects the data the editor is about to read.
    EXPECT_FALSE (model.traceRecording.load());
    model.appendVectorTrace (0.9f, 0.9f);
    model.endTraceBlock();

    VectorTracePoint points[8];
    // Two points and not three: 0.9 was never stored. Taking the trace lowers traceReady, which
    // allows recording again, and a second take returns -1.
    ASSERT_EQ (model.takeVectorTrace (points, 8), 2);
    EXPECT_FLOAT_EQ (points[1].x, 0.3f);
    EXPECT_FLOAT_EQ (points[1].y, 0.4f);
    EXPECT_FALSE (model.traceReady.load());
    EXPECT_EQ (model.takeVectorTrace (points, 8), -1);

    // A long block never grows beyond the fixed capacity.
    model.beginTraceBlock();
    // Recording is possible here because the trace was taken above. The 50 points past the
    // capacity are dropped, so the list ends at exactly vectorTraceCapacity.
    for (int i = 0; i < OscData::vectorTraceCapacity + 50; ++i)
        model.appendVectorTrace (0.5f, 0.5f);
    model.endTraceBlock();
    EXPECT_EQ (model.vectorTrace.size(), OscData::vectorTraceCapacity);
}

TEST_F (OscDataTest, PdDisplayFollowsTheParametersWhenIdle)
{
    model.handlesParameter ("synth_pdosc_x2", 0.2f);
    model.handlesParameter ("synth_pdosc_y2", 0.3f);
    model.handlesParameter ("synth_pdosc2_yrange", 0.4f);
    // The display fields are separate from the parameters, and this call copies the current values
    // across and raises pdDisplayChanged. Three different values are used so that a mix-up of x, y
    // and range would show.
    model.copyPdParametersToDisplay();
    EXPECT_TRUE (model.pdDisplayChanged.load());
    // Oscillator 2 in the ids is record 1 here. The range started at 1.0 in the display, so
    // reading 0.4 proves that it was copied as well.
    EXPECT_FLOAT_EQ (model.units[1].pdDisplayX.load(), 0.2f);
    EXPECT_FLOAT_EQ (model.units[1].pdDisplayY.load(), 0.3f);
    EXPECT_FLOAT_EQ (model.units[1].pdDisplayYRange.load(), 0.4f);
}
