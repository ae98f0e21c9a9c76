/*
 * Renders the step sequencer engine in short blocks and checks which steps it starts, what it puts
 * out, and how clock rate, swing, delay, smoothing, one-shot end and switching off behave. The
 * tests build rigs that own their data, global state and engine, store parameters, usually start a
 * note, and then render. Results are read in two ways: from the step counter between blocks, which
 * places a step start only to within one block, and from the samples, where each step has its own
 * value. The last test runs two rigs side by side and requires the short path for unread blocks to
 * match full rendering bit for bit.
 */
#include "engine/voice/mod/Torvin_StepSeqEngine.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"
#include "ModEngineTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

namespace
{
struct SeqRig
{
    // The default block of 16 samples is far shorter than a step: 160 steps a second at 48 kHz are
    // 300 samples each, and even the short step at full swing lasts about 150. So a block contains
    // at most one step start, which steps() relies on.
    explicit SeqRig (double sampleRate = 48000.0, int blockSize = 16)
        : engine (data, global, 0, 0), renderer (blockSize)
    {
        global.lastStartedVoice.store (0);
        auto& u = unit();
        u.rate.store (1.0f);     // 10 clock cycles a second: 160 steps
        u.shuffle.store (0.5f);
        u.retrigger.store (true);
        // Step 0 gets 0.025 and step 31 gets 0.8, rising by 0.025. All values differ and none is
        // 0, so a unipolar sample names its step and 0 stands for silence.
        for (int k = 0; k < 32; ++k)
            u.stepValues[k].store ((float) (k + 1) / 40.0f);
        engine.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    StepSeqUnitParams& unit() { return data.units[0]; }

    // The steps started over the given number of blocks, in order.
    std::vector<int> steps (int blocks)
    {
        std::vector<int> order;
        for (int b = 0; b < blocks; ++b)
        {
            // The counter is compared, not the step number, because a range of one step starts the
            // same number again and again, as in the { 9, 9, 9 } case. Two starts within one block
            // would be recorded as one.
            const int before = engine.getStepCounter();
            renderer.render (engine, renderer.blockSize, -1);
            if (engine.getStepCounter() != before)
                order.push_back (engine.getCurrentStep());
        }
        return order;
    }

    // Members are built in this order, and the engine is constructed from data and global, so both
    // must stay declared above it.
    StepSeqData data;
    SynthGlobalData global;
    Torvin_StepSeqEngine engine;
    EngineRenderer renderer;
};
} // namespace

TEST (Torvin_StepSeqEngine, DirectionsPlayTheirOrders)
{
    struct Case
    {
        int dir, start, end;
        std::vector<int> expected;
    };
    const Case cases[] = {
        { 0, 0, 3, { 0, 1, 2, 3, 0, 1, 2, 3, 0 } },            // ">"
        { 1, 0, 3, { 3, 2, 1, 0, 3, 2, 1, 0, 3 } },            // "<"
        { 2, 0, 3, { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2 } },      // "><1": no repeated turning steps
        { 3, 0, 3, { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2 } },      // "><2"
        { 0, 5, 7, { 5, 6, 7, 5, 6, 7 } },
        { 1, 29, 31, { 31, 30, 29, 31, 30 } },
        { 0, 9, 4, { 9, 9, 9 } },                              // end below start: the start step only
    };

    for (const auto& c : cases)
    {
        SeqRig rig;
        rig.unit().direction.store (c.dir);
        rig.unit().startStep.store (c.start);
        rig.unit().endStep.store (c.end);
        rig.engine.noteOn (-1);
        // 400 blocks are 6400 samples, about 21 steps of 300, while the longest expected order has
        // 11 entries.
        auto order = rig.steps (400);
        // This has to stop the test before the resize below: resize would pad a short order with
        // zeros, which could pass for starts of step 0.
        ASSERT_GE (order.size(), c.expected.size()) << "direction " << c.dir;
        order.resize (c.expected.size());
        EXPECT_EQ (order, c.expected) << "direction " << c.dir << " steps " << c.start << ".." << c.end;
    }
}

TEST (Torvin_StepSeqEngine, RandomDirections)
{
    // "R2" visits each active step once per cycle; "R1" stays in range.
    SeqRig rig;
    rig.unit().direction.store (5);
    rig.unit().startStep.store (2);
    rig.unit().endStep.store (5);
    rig.engine.noteOn (-1);
    const auto order = rig.steps (2000);
    ASSERT_GE (order.size(), 40u);
    // Ten groups of four are checked. Four entries that form the set { 2, 3, 4, 5 } cannot contain
    // a repeat, so the set comparison proves that each step came exactly once, in whatever order.
    for (size_t cycle = 0; cycle + 4 <= 40; cycle += 4)
        EXPECT_EQ (std::set<int> (order.begin() + (long) cycle, order.begin() + (long) cycle + 4), (std::set<int> { 2, 3, 4, 5 }))
            << "cycle at " << cycle;

    rig.unit().direction.store (4);
    // The direction changes without a new note, so this also covers a switch while running. 2000
    // blocks give about 106 steps, plenty of chances for each of the four to appear.
    const auto random = rig.steps (2000);
    ASSERT_FALSE (random.empty());
    EXPECT_EQ (std::set<int> (random.begin(), random.end()), (std::set<int> { 2, 3, 4, 5 }));
}

TEST (Torvin_StepSeqEngine, OutputCarriesStepValuesAndRates)
{
    SeqRig rig;
    rig.unit().startStep.store (0);
    rig.unit().endStep.store (3);
    rig.engine.noteOn (-1);
    auto out = rig.renderer.render (rig.engine, 48000 / 10, -1);   // one clock cycle: 16 steps
    std::set<float> values (out.begin(), out.end());
    // Exact comparison works because 1/40 to 4/40 are correctly rounded float divisions and so
    // equal these literals. A single silent, faded or smoothed sample would add another value to
    // the set and fail the test.
    EXPECT_EQ (values, (std::set<float> { 0.025f, 0.05f, 0.075f, 0.1f }));

    rig.unit().bipolar.store (true);
    out = rig.renderer.render (rig.engine, 4800, -1);
    // Bipolar output maps v to 2v - 1, so the lowest step, 0.025, comes out as -0.95.
    EXPECT_NEAR (*std::min_element (out.begin(), out.end()), 2.0f * 0.025f - 1.0f, 1.0e-6f);

    struct Case
    {
        int sync;
        float knob, hz;
    };
    // The rate counts clock cycles of 16 steps. Unsynced, knob k gives (108^k - 1) / 107 * 9.95 +
    // 0.05 Hz, hence 0.05 at 0 and 10 at 1. Synced, the knob picks the length of one step: "1/16"
    // at 120 bpm gives 8 steps a second, and 8 / 16 is 0.5 Hz.
    const Case cases[] = {
        { 0, 0.5f, (std::sqrt (108.0f) - 1.0f) / 107.0f * 9.95f + 0.05f },   // about 0.92 cycles, 14.7 steps a second
        { 0, 0.0f, 0.05f },
        { 0, 1.0f, 10.0f },
        { 1, 0.8f, 0.5f },        // "1/16" steps at 120 bpm: 8 per second
        { 1, 0.4f, 0.03125f },    // "1/1"
    };
    for (const auto& c : cases)
    {
        SeqRig r;
        r.unit().sync.store (c.sync);
        r.unit().rate.store (c.knob);
        r.renderer.render (r.engine, 16, -1);
        // The target is read instead of the current value, so one block is enough even if the rate
        // is still gliding.
        EXPECT_NEAR (r.engine.getPhasor().rate.getTargetValue(), c.hz, c.hz * 1.0e-4f) << "sync " << c.sync << " knob " << c.knob;
    }

    // One engine follows every change of switch, knob and tempo.
    struct TempoCase
    {
        int sync;
        float knob, bpm, hz;
    };
    // Neighbouring rows differ in at least one of switch, knob and tempo, so a rate kept from the
    // row before would fail. The fourth row repeats the second to show that the synced rate
    // returns after the unsynced one, about 3.89 Hz. "1/1" lasts 4 s at 60 bpm, giving 0.25 / 16 =
    // 0.015625 Hz.
    const TempoCase tempoCases[] = {
        { 1, 0.8f, 120.0f, 0.5f },
        { 1, 0.8f, 60.0f, 0.25f },
        { 0, 0.8f, 60.0f, (std::pow (108.0f, 0.8f) - 1.0f) / 107.0f * 9.95f + 0.05f },
        { 1, 0.8f, 60.0f, 0.25f },
        { 1, 0.4f, 60.0f, 0.015625f },
        { 1, 0.4f, 240.0f, 0.0625f },
    };
    SeqRig lived;
    for (const auto& c : tempoCases)
    {
        lived.unit().sync.store (c.sync);
        lived.unit().rate.store (c.knob);
        lived.global.bpm.store (c.bpm);
        lived.renderer.render (lived.engine, 16, -1);
        EXPECT_NEAR (lived.engine.getPhasor().rate.getTargetValue(), c.hz, c.hz * 1.0e-4f)
            << "sync " << c.sync << " knob " << c.knob << " bpm " << c.bpm;
    }
}

TEST (Torvin_StepSeqEngine, SwingLengthensTheFirstStepOfEachPair)
{
    SeqRig rig;
    struct Case
    {
        float knob, swing;
    };
    const Case cases[] = { { 0.5f, 1.0f }, { 1.0f, 1.5f }, { 0.0f, 0.6f }, { 0.75f, 1.13f }, { 0.51f, 1.05f } };
    for (const auto& c : cases)
        EXPECT_NEAR (rig.engine.swingFor (c.knob), c.swing, 0.01f) << "shuffle " << c.knob;
    // The factor passes 1 between 0.47 and 0.48, not at the knob's centre. The 0.01 tolerance
    // above is too coarse to pin that down.
    EXPECT_LT (rig.engine.swingFor (0.47f), 1.0f);
    EXPECT_GT (rig.engine.swingFor (0.48f), 1.0f);

    // Shuffle 1: of every pair of steps the first lasts 75 %.
    rig.unit().shuffle.store (1.0f);
    rig.unit().startStep.store (0);
    rig.unit().endStep.store (15);
    rig.engine.noteOn (-1);
    std::vector<int> starts;
    for (int b = 0; b < 1200; ++b)
    {
        const int before = rig.engine.getStepCounter();
        rig.renderer.render (rig.engine, 16, -1);
        if (rig.engine.getStepCounter() != before)
            starts.push_back (b);
    }
    ASSERT_GE (starts.size(), 9u);
    // Nine starts enclose four whole pairs. An even k is the first step of a pair because the
    // first recorded start is step 0.
    for (size_t k = 0; k + 2 < 9; k += 2)
    {
        const double first = starts[k + 1] - starts[k], second = starts[k + 2] - starts[k + 1];
        // A pair lasts 600 samples, or 37.5 blocks, split into 450 and 150. Starts are known only
        // to a block, and one block is about 0.027 of a pair, hence the tolerance of 0.04.
        EXPECT_NEAR (first / (first + second), 0.75, 0.04) << "pair " << k / 2;
    }
}

TEST (Torvin_StepSeqEngine, OneShotDelayAndSmoothing)
{
    // One-shot, J = 4: steps 0..3 each play in full, then 0 until the next note.
    {
        SeqRig rig;
        auto& u = rig.unit();
        u.startStep.store (0);
        u.endStep.store (3);
        u.oneShot.store (true);
        rig.engine.noteOn (-1);
        const auto out = rig.renderer.render (rig.engine, 4000, -1);   // steps of 300 samples
        const auto changes = changePoints (out);
        // The four changes are the three moves between steps and the fall to 0. The four steps
        // take 1200 of the 4000 samples, so a second round would show up as further changes.
        ASSERT_EQ (changes.size(), 4u);
        EXPECT_EQ (out[(size_t) changes[2]], 0.1f);                     // the fourth step
        EXPECT_NEAR (changes[3] - changes[2], 300, 16);                 // played in full
        EXPECT_EQ (out[(size_t) changes[3]], 0.0f);
        EXPECT_EQ (out.back(), 0.0f);
        EXPECT_TRUE (rig.engine.isFinished());

        rig.engine.noteOn (-1);
        EXPECT_FALSE (rig.engine.isFinished());
        EXPECT_EQ (rig.renderer.render (rig.engine, 16, -1)[0], 0.025f);
    }

    // Delay 0.5: 7500 samples of silence at 48 kHz.
    {
        SeqRig rig;
        rig.unit().delay.store (0.5f);
        rig.engine.noteOn (-1);
        EXPECT_EQ (rig.unit().currentStep.load(), -1);
        const auto out = rig.renderer.render (rig.engine, 8000, -1);
        // 7488 is 468 * 16, the last block boundary before the delay of 7500 samples runs out. The
        // check for sound waits until 7520, so the block in which the delay ends is left open.
        EXPECT_EQ (*std::max_element (out.begin(), out.begin() + 7488), 0.0f);
        EXPECT_GT (out[7520], 0.0f);
    }

    // Smooth 1: a 0.5 Hz low-pass, so a step from 0 to 1 barely moves in 10 ms.
    {
        SeqRig rig;
        rig.unit().stepValues[0].store (1.0f);
        rig.unit().smooth.store (1.0f);
        rig.unit().startStep.store (0);
        rig.unit().endStep.store (0);
        rig.engine.noteOn (-1);
        const auto out = rig.renderer.render (rig.engine, 480, -1);
        EXPECT_GT (out.back(), 0.0f);
        // A first-order low-pass at 0.5 Hz has a time constant of about 0.32 s and would reach
        // roughly 0.03 after these 480 samples.
        EXPECT_LT (out.back(), 0.05f);
    }
}

TEST (Torvin_StepSeqEngine, OffTransportAndDisplay)
{
    SeqRig rig;
    rig.unit().startStep.store (0);
    rig.unit().endStep.store (7);
    rig.engine.noteOn (-1);
    rig.steps (100);
    // 100 blocks are 1600 samples, a little over five steps, so the sequence stands well past step
    // 0. The restart check at the end needs that to mean anything.
    const int step = rig.engine.getCurrentStep();

    // Switching off reports the current step once and shows 0.
    rig.unit().enabled.store (false);
    const auto out = rig.renderer.render (rig.engine, 16, -1);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (rig.unit().currentStep.load(), step);
    EXPECT_EQ (rig.global.modulationDisplay[10].load(), 0.0f);

    // A transport restart starts the order afresh from the first step.
    rig.unit().enabled.store (true);
    // With retrigger off, the return to step 0 has to come from the transport flag, which is
    // raised for just one block.
    rig.unit().retrigger.store (false);
    rig.global.transportRestarted.store (true);
    rig.renderer.render (rig.engine, 16, -1);
    rig.global.transportRestarted.store (false);
    EXPECT_EQ (rig.engine.getCurrentStep(), 0);
}

// A display voice's block that nothing reads works out only the first value:
// the editor shows, and out[0] holds, what the whole block of values starts
// with, and the clock, steps, delay and fade-in move on as the whole block's do.
TEST (Torvin_StepSeqEngine, UnreadBlockShowsTheFirstValue)
{
    struct Case
    {
        const char* name;
        std::function<void (StepSeqUnitParams&)> set;
        bool shared;
        // Blocks of one sample: every step starts with a block.
        bool singleSamples = false;
    };
    const Case cases[] = {
        { "forward", [] (StepSeqUnitParams&) {}, false },
        { "bipolar ping-pong with swing", [] (StepSeqUnitParams& u)
          {
              u.bipolar.store (true);
              u.direction.store (2);
              u.endStep.store (5);
              u.shuffle.store (0.8f);
          }, false },
        { "delay and fade-in", [] (StepSeqUnitParams& u) { u.delay.store (0.3f); u.fade.store (0.35f); }, false },
        { "one-shot", [] (StepSeqUnitParams& u) { u.oneShot.store (true); u.endStep.store (3); }, false },
        { "one-shot in single samples", [] (StepSeqUnitParams& u) { u.oneShot.store (true); u.endStep.store (2); }, false, true },
        { "synced", [] (StepSeqUnitParams& u) { u.retrigger.store (false); u.sync.store (2); u.rate.store (0.3f); }, false },
        { "smoothed", [] (StepSeqUnitParams& u) { u.smooth.store (0.6f); }, false },
        { "shared unit", [] (StepSeqUnitParams& u) { u.triggerMode.store (1); u.rate.store (0.8f); }, true },
    };

    for (const auto& c : cases)
    {
        SeqRig whole (48000.0, 64), first (48000.0, 64);
        // The shared unit must write the same display value even when another voice was started
        // last. The other cases keep voice 0 from the rig.
        if (c.shared)
            first.global.lastStartedVoice.store (5);
        for (auto* rig : { &whole, &first })
        {
            c.set (rig->unit());
            rig->engine.noteOn (-1);
        }

        EngineRenderer unread { 64 };
        // 1200 single samples cover the three 300-sample steps of that one-shot and its end after
        // 900.
        for (int block = 0; block < (c.singleSamples ? 1200 : 300); ++block)
        {
            // Every third block has one sample, the others 17 to 64, for example 64, 1, 38, 25.
            // Step starts therefore fall at changing places within a block, and n stays within the
            // prepared maximum.
            const int n = c.singleSamples || block % 3 == 1 ? 1 : 64 - (block * 13) % 48;
            // Off for a while, and a jump of the song position.
            const bool on = c.singleSamples || block < 150 || block >= 160;
            const bool jumped = ! c.singleSamples && block == 200;
            for (auto* rig : { &whole, &first })
            {
                rig->unit().enabled.store (on);
                rig->global.positionJumped.store (jumped);
            }

            // A waiting unit shows what its own channel starts with; the
            // scratch holds what another unit left. The display is not yet
            // written.
            whole.global.modulationDisplay[10].store (-3.0f);
            const float value = whole.renderer.render (whole.engine, n, -1)[0];
            // Both 7 here and -3 in the display lie outside the output range of -1 to 1, so a
            // value the engine failed to write stands out. If neither path writes the display,
            // both stay at -3 and still agree.
            unread.block.fill (7.0f);
            first.global.modulationDisplay[10].store (-3.0f);
            first.engine.processUnreadBlock (unread.block.getSubBlock (0, (size_t) n), n);

            const float shown = first.global.modulationDisplay[10].load();
            const float wholeShown = whole.global.modulationDisplay[10].load();
            const float left = unread.block.getSample (0, 0);
            // Comparing the bytes is stricter than ==, which would treat -0 and 0 as equal.
            ASSERT_EQ (std::memcmp (&shown, &wholeShown, sizeof (float)), 0) << c.name << ", block " << block;
            ASSERT_EQ (std::memcmp (&left, &value, sizeof (float)), 0) << c.name << ", block " << block;
            ASSERT_EQ (first.engine.getCurrentStep(), whole.engine.getCurrentStep()) << c.name << ", block " << block;
            ASSERT_EQ (first.engine.getStepCounter(), whole.engine.getStepCounter()) << c.name << ", block " << block;
            ASSERT_EQ (first.engine.isFinished(), whole.engine.isFinished()) << c.name << ", block " << block;
            // The phase must match exactly, since even a tiny difference would build up over the
            // blocks and in time move a step start.
            ASSERT_EQ (first.engine.getPhasor().phase, whole.engine.getPhasor().phase) << c.name << ", block " << block;
        }
    }
}
