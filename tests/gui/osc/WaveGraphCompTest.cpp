/*
 * Checks the waveform graph both as a bare component, whose fields are set and read directly, and
 * inside the oscillator section, where parameter changes have to reach it. Graphs without data
 * test shape and drawing; the one given an OscData tests that a poll takes wave, edge and width
 * once per raised flag.
 */
#include "gui/osc/OscSectionFixture.h"

#include <cmath>

// The Mod OSC waveform graph: its shape values and the hand-over of the
// engine's display record.
namespace
{
TEST (WaveGraphComp, ShapeValues)
{
    WaveGraphComp graph (nullptr, 0);
    for (int i = 0; i < WaveGraphComp::numPoints; ++i)
    {
        // The expected sine runs one step ahead of the index: i = 15 gives a phase of 16/64 = 0.25
        // and so the peak value 1.
        const float sine = (std::sin ((float) (i + 1) * 0.015625f * 6.2831855f) + 1.0f) * 0.5f;
        for (int wave : { 0, 1, 2, 7 })
            EXPECT_NEAR (graph.waveValue (i, wave, 0.0f, 0.5f), sine, 5.0e-3f) << "edge 0 is a sine, wave " << wave;
        // The pulse uses i itself: at width 0.3, i = 19 (0.297) is high and i = 20 (0.3125) is
        // low.
        EXPECT_FLOAT_EQ (graph.waveValue (i, 1, 1.0f, 0.3f), (float) i / 64.0f < 0.3f ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ (graph.waveValue (i, 7, 1.0f, 0.3f), 0.0f);
    }
}

TEST (WaveGraphComp, PulseWidthIsDrawnWithinItsLimits)
{
    WaveGraphComp graph (nullptr, 0);
    graph.setSize (66, 40);
    graph.waveIndex = 1;
    graph.edge = 1.0f;
    // Taken as it stands, width 0 would leave no point high and the path flat; the bounds below
    // need both levels, 2 px inside the 40 px height.
    graph.pulseWidth = 0.0f;
    graph.pathDirty = true;
    graph.rebuildWave();
    // At pulse width 0.1 the first points (phase below 0.1) are high.
    const auto b = graph.wavePath.getBounds();
    EXPECT_NEAR (b.getY(), 2.0f, 1.0e-3f);
    EXPECT_NEAR (b.getBottom(), 38.0f, 1.0e-3f);
}

TEST (WaveGraphComp, TakesTheEngineRecordOnceWhenChanged)
{
    OscData data;
    WaveGraphComp graph (&data, 1);
    data.units[1].displayChanged.store (false);
    EXPECT_FALSE (graph.pollDisplayRecord());
    auto& unit = data.units[1];
    unit.displayWave.store (2);
    unit.displayEdge.store (0.75f);
    unit.displayShape.store (0.2f);
    // Stored last and with release order, so a reader that acquires the flag also sees the three
    // values.
    unit.displayChanged.store (true, std::memory_order_release);
    EXPECT_TRUE (graph.pollDisplayRecord());
    EXPECT_EQ (graph.waveIndex, 2);
    EXPECT_FLOAT_EQ (graph.edge, 0.75f);
    EXPECT_FLOAT_EQ (graph.pulseWidth, 0.2f);
    EXPECT_TRUE (graph.rebuildPending);
    EXPECT_FALSE (unit.displayChanged.load());
    EXPECT_FALSE (graph.pollDisplayRecord());
}

using torvin_test::OscSectionFixture;

TEST_F (OscSectionFixture, GraphFollowsTheUnitsControls)
{
    showMode (2);
    auto& unit = section->modOscPanel().units[1];
    setAndSettle ("synth_osc2_wave2", 2, [&] { return unit.graph.waveIndex == 2; });
    setParameter ("synth_osc2_edge", 0.4f);
    setParameter ("synth_osc2_pw", 0.7f);
    EXPECT_EQ (unit.graph.waveIndex, 2);
    EXPECT_NEAR (unit.graph.edge, 0.4f, 1.0e-4f);
    EXPECT_NEAR (unit.graph.pulseWidth, 0.7f, 1.0e-4f);
}
} // namespace
