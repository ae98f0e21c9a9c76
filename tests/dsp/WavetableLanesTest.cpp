/*
 * Compares the lane kernels with slower references by bit pattern. The first tests check the table
 * read, the phase read and the phase step against the framework's table or the scalar code written
 * out here. The later tests build on those: stepAndReadAtWidth is held against stepPhases followed
 * by a baseline read, and stepReadAndDown against stepAndReadAtWidth followed by a
 * PolyphaseDownsampler per lane. When several tests fail, the earlier ones are therefore the place
 * to start. The buffers are worked on in place, holding increments or phases on entry and results
 * afterwards, so each test keeps a copy of its input or builds a second set for the reference.
 */
#include "dsp/kernels/LinearTableLanes.h"
#include "dsp/kernels/PolyphaseDownsampler.h"
#include "dsp/kernels/SimdDispatch.h"
#include "dsp/kernels/WavetableLanes.h"
#include "dsp/phase/PhaseMath.h"
#include "dsp/tables/SharedCurveTables.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The lane kernels must give bit for bit what their scalar forms give, at
// both widths, for every block length (tails included) and for odd inputs.
namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// The baseline width is listed on every machine and the wide one only where it can run, so on a
// machine without wide lanes the loops pass without having covered them.
std::vector<int> widths()
{
    std::vector<int> w { vxdsp::SimdDispatch::baselineWidth };
    if (vxdsp::SimdDispatch::wideLanesAvailable())
        w.push_back (vxdsp::SimdDispatch::wideWidth);
    return w;
}

// Compares the representation, not the value: +0.0f and -0.0f count as different, and a NaN equals
// a NaN with the same bits, which == would deny.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// Puts the special values first and fills up to `count` with scattered values between lo and hi
// that are the same in every run. With lo 0, hi 1 and nine specials, the first generated value is
// i = 9: 0.618034 * (81 + 27) is about 66.748, which gives 0.748. A count below the number of
// specials cuts the list short.
std::vector<float> inputsFrom (std::vector<float> specials, int count, float lo, float hi)
{
    std::vector<float> v;
    for (int i = 0; i < count; ++i)
        v.push_back (i < (int) specials.size() ? specials[(size_t) i]
                                               : lo + (hi - lo) * std::fmod (0.618034f * (float) (i * i + 3 * i), 1.0f));
    return v;
}

TEST (LinearTableLanes, EveryLaneReadsWhatTheFrameworkTableReads)
{
    for (int curve = 0; curve < vxdsp::SharedCurveTables::numCurves; ++curve)
    {
        const float lo = vxdsp::SharedCurveTables::minInput (curve);
        const int points = vxdsp::SharedCurveTables::numPoints (curve);
        // Both tables are filled from this one function, so their points agree and a difference
        // can only come from the reading. A NaN point becomes 0, since it would otherwise spread
        // into each read that interpolates with it.
        auto f = [curve] (float x)
        {
            const float y = vxdsp::SharedCurveTables::evaluate (curve, x);
            return std::isnan (y) ? 0.0f : y;
        };
        juce::dsp::LookupTableTransform<float> reference (f, lo, 1.0f, (size_t) points);
        vxdsp::LinearTableLanes lanes;
        lanes.initialise (f, lo, 1.0f, points);

        // The specials cover both ends of the range, values outside it, the infinities and the
        // largest float below 1. The generated values overshoot the range by 0.1 on either side,
        // so the clamping is also met in the middle of a block.
        const auto input = inputsFrom ({ lo, 1.0f, 0.5f, lo - 0.3f, 1.7f, inf, -inf, 0.99999994f }, 203, lo - 0.1f, 1.1f);
        for (int width : widths())
            for (int count : { 1, 3, 7, 8, 13, 203 })
            {
                auto out = input;
                lanes.processAtWidth (width, out.data(), count);
                // Runs over the whole input and not just `count` samples: those past the block
                // must still hold what was put in.
                for (int i = 0; i < (int) input.size(); ++i)
                {
                    const float expected = i < count ? reference.processSample (input[(size_t) i]) : input[(size_t) i];
                    ASSERT_TRUE (sameBits (out[(size_t) i], expected))
                        << "curve " << curve << " width " << width << " count " << count << " at " << i << ": "
                        << out[(size_t) i] << " vs " << expected;
                }
            }

        // NaN reads the start of the range instead of an undefined index.
        float odd[9] = { nan, nan, nan, nan, nan, nan, nan, nan, nan };
        for (int width : widths())
        {
            lanes.processAtWidth (width, odd, 9);
            for (float v : odd)
                EXPECT_TRUE (sameBits (v, reference.processSample (lo))) << "curve " << curve;
            // The kernel has overwritten the array with its results, so without the refill the
            // next width would be given ordinary numbers instead of NaN.
            std::fill (odd, odd + 9, nan);
        }
    }
}

// The interpolated read as the wavetable reader did it sample by sample.
float readReference (const std::vector<float>& table, int size, float phase)
{
    // The first test is written as a negation because each comparison with NaN is false: NaN then
    // lands on 0 together with the negative phases, while a plain `phase < 0` would let it through
    // to the conversion to int below.
    const float t = (float) size * (! (phase >= 0.0f) ? 0.0f : (phase > 1.0f ? 1.0f : phase));
    // At phase 1, t equals size, and the limit keeps the index on the last segment. With size 7, t
    // is 7 and i is 6, so the fraction is 1 and the read ends on table[7].
    const int i = std::min ((int) t, size - 1);
    return table[(size_t) i] + (table[(size_t) i + 1] - table[(size_t) i]) * (t - (float) i);
}

// Checks the interpolated read alone, from phases to samples, at each width that can run here.
TEST (WavetableLanes, ReadLinearMatchesTheSampleBySampleRead)
{
    // Size 1 is the smallest table, where every phase falls on index 0, and 7 is a size that is
    // not a power of two.
    for (int size : { 1, 2, 7, 256, 2048 })
    {
        std::vector<float> table ((size_t) size + 1);
        for (int i = 0; i < size; ++i)
            table[(size_t) i] = std::sin (0.37f * (float) i) + 0.25f * std::cos (1.3f * (float) (i * i));
        // The extra point repeats the first, so that the last segment interpolates back to the
        // start of the cycle. The read takes index i + 1, which reaches `size`.
        table[(size_t) size] = table[0];

        const auto phases = inputsFrom ({ 0.0f, -0.0f, 1.0f, 0.99999994f, nan, -0.25f, 1.5f, inf, -inf }, 517, 0.0f, 1.0f);
        for (int width : widths())
            for (int count : { 1, 5, 9, 16, 517 })
            {
                // The phases are replaced by samples in place. The untouched `phases` then serve
                // both as input to the reference and as the expected content past the block.
                auto out = phases;
                vxdsp::WavetableLanes::readLinearAtWidth (width, table.data(), size, out.data(), count);
                for (int i = 0; i < count; ++i)
                    ASSERT_TRUE (sameBits (out[(size_t) i], readReference (table, size, phases[(size_t) i])))
                        << "size " << size << " width " << width << " count " << count << " at " << i;
                for (int i = count; i < (int) phases.size(); ++i)
                    ASSERT_TRUE (sameBits (out[(size_t) i], phases[(size_t) i])) << "wrote past the block at " << i;
            }
    }
}

// One accumulator as the oscillator stepped it: from a phase in [+0, 1)
// wrapPhaseStep per sample (wrapPhase for whole turns), else floor per sample.
std::vector<float> stepReference (float phase, std::vector<float> inc, float scale, float& last)
{
    for (auto& v : inc)
        v *= scale;
    // The start phase decides once for the whole block. Starts such as -0.0f, 1.5f or -0.25f take
    // the floor branch for all their samples, even though the phase is back in range after the
    // first one.
    if (vxdsp::canStepWithoutFloor (phase))
    {
        for (auto& v : inc)
        {
            // A NaN or infinite increment counts as no step, so the phase holds for that sample
            // instead of being lost for the rest of the run.
            const float d = std::isfinite (v) ? v : 0.0f;
            // The choice falls on the scaled increment. At scale 0.5 an entry of 2.5 becomes 1.25
            // and needs wrapPhase, while 1.0 becomes 0.5 and stays with wrapPhaseStep.
            phase = std::abs (d) < 1.0f ? vxdsp::wrapPhaseStep (phase, d) : vxdsp::wrapPhase (phase + d);
            v = phase;
        }
    }
    else
    {
        for (auto& v : inc)
        {
            phase += std::isfinite (v) ? v : 0.0f;
            // Brings the phase back from either side: a start of 1.5 stepped by 0.013 gives 1.513
            // and then 0.513. A phase just below zero, such as -1.0e-10, has 1 added and rounds to
            // exactly 1.0f, which the next test folds to 0.
            phase -= std::floor (phase);
            if (phase >= 1.0f)
                phase = 0.0f;
            v = phase;
        }
    }
    last = phase;
    return inc;
}

// Steps four accumulators together and compares each with a run of its own, so that an odd start
// or increment in one lane must not show in the others.
TEST (WavetableLanes, StepPhasesMatchesEachAccumulatorAlone)
{
    struct Case
    {
        const char* name;
        float start[4];
        std::vector<float> specials; // increments placed at the start of lane 1
    };
    // The specials are halved by the scale of 0.5 before they are used. In "late whole turn" the
    // 3.5 comes after nine ordinary steps and is reached only by the counts 37 and 512, where it
    // interrupts a run already under way.
    const Case cases[] = {
        { "plain", { 0.0f, 0.5f, 0.999f, 0.123f }, {} },
        { "odd starts", { -0.0f, 1.5f, -0.25f, 0.75f }, {} },
        { "non-finite increments", { 0.1f, 0.2f, 0.3f, 0.4f }, { nan, inf, -inf, 0.3f, nan } },
        { "whole turns", { 0.1f, 0.2f, 0.3f, 0.4f }, { 2.5f, -3.25f, 1.0f, -1.0f, 0.5f, 4.0f } },
        // Just below zero, where one turn up rounds to 1 and folds to 0.
        { "tiny steps below zero", { 0.0f, 0.0f, 0.5f, 0.0f }, { -1.0e-10f, -2.0e-10f, 0.3f, -1.0e-9f } },
        { "late whole turn", { 0.9f, 0.0f, 0.5f, 0.25f }, { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 3.5f } },
    };

    for (const auto& c : cases)
        for (int count : { 1, 3, 4, 6, 37, 512 })
        {
            std::vector<float> inc[4];
            // Lane 1 alone takes the specials. Lane 3 runs backwards throughout: its increments
            // lie between -0.092 and -0.012 before scaling, so it wraps below zero while its
            // neighbours mostly wrap above one.
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < count; ++i)
                    inc[k].push_back ((k == 1 && i < (int) c.specials.size()) ? c.specials[(size_t) i]
                                      : ((float) (k + 1) * 0.013f + 0.04f * std::sin (0.05f * (float) i)) * (k == 3 ? -1.0f : 1.0f));

            // stepPhases turns the increments into phases in place, so it works on copies and
            // `inc` stays as it was for the reference.
            std::vector<float> data[4] = { inc[0], inc[1], inc[2], inc[3] };
            float* pointers[4] = { data[0].data(), data[1].data(), data[2].data(), data[3].data() };
            float phases[4] = { c.start[0], c.start[1], c.start[2], c.start[3] };
            vxdsp::WavetableLanes::stepPhases (pointers, phases, 0.5f, count);

            for (int k = 0; k < 4; ++k)
            {
                float last = 0.0f;
                const auto expected = stepReference (c.start[k], inc[k], 0.5f, last);
                for (int i = 0; i < count; ++i)
                    ASSERT_TRUE (sameBits (data[k][(size_t) i], expected[(size_t) i]))
                        << c.name << " count " << count << " lane " << k << " at " << i << ": " << data[k][(size_t) i]
                        << " vs " << expected[(size_t) i];
                // The end phase is where the next block would start, so it has to match as exactly
                // as the samples do.
                EXPECT_TRUE (sameBits (phases[k], last)) << c.name << " count " << count << " lane " << k;
            }
        }
}
} // namespace

namespace
{
// Takes stepPhases and the baseline read as correct and checks that doing both in one pass changes
// nothing, neither in the samples nor in the phases.
TEST (WavetableLanes, StepAndReadMatchesStepThenRead)
{
    // Tables of different sizes side by side, one accumulator without a table.
    std::vector<float> tables[3];
    const int sizes[] = { 2048, 7, 256 };
    for (int t = 0; t < 3; ++t)
    {
        tables[t].resize ((size_t) sizes[t] + 1);
        for (int i = 0; i < sizes[t]; ++i)
            tables[t][(size_t) i] = std::sin (0.37f * (float) (i + t)) + 0.25f * std::cos (1.3f * (float) (i * i));
        tables[t][(size_t) sizes[t]] = tables[t][0];
    }

    struct Case
    {
        const char* name;
        float start[4];
        std::vector<float> specials; // increments placed in lane 2 from sample 5 on
    };
    const Case cases[] = {
        { "plain", { 0.0f, 0.5f, 0.999f, 0.123f }, {} },
        { "odd starts", { -0.0f, 1.5f, -0.25f, 0.75f }, {} },
        { "non-finite increments", { 0.1f, 0.2f, 0.3f, 0.4f }, { nan, inf, -inf, 0.3f, nan } },
        { "whole turns", { 0.1f, 0.2f, 0.3f, 0.4f }, { 2.5f, -3.25f, 1.0f, -1.0f, 0.5f, 4.0f } },
    };
    const float* noTable = nullptr;
    // The lane without a table stands once last and once first. In the second layout two lanes
    // share one table, each reading it at its own phase.
    const std::vector<std::vector<const float*>> layouts = {
        { tables[0].data(), tables[1].data(), tables[2].data(), noTable },
        { noTable, tables[2].data(), tables[0].data(), tables[0].data() },
    };

    for (const auto& layout : layouts)
        for (const auto& c : cases)
            for (int width : widths())
                for (int count : { 1, 3, 4, 7, 9, 37, 512 })
                {
                    // A lane without a table keeps size 0, as its null pointer matches none of the
                    // tables in the search below.
                    int layoutSizes[4] {};
                    std::vector<float> data[4], expected[4];
                    for (int k = 0; k < 4; ++k)
                    {
                        for (int t = 0; t < 3; ++t)
                            if (layout[(size_t) k] == tables[t].data())
                                layoutSizes[k] = sizes[t];
                        for (int i = 0; i < count; ++i)
                        {
                            // Starting at sample 5 puts the specials inside a block and not at its
                            // head. A count of 7 meets the first two of them, and counts up to 4
                            // meet none.
                            const int s = i - 5;
                            data[k].push_back ((k == 2 && s >= 0 && s < (int) c.specials.size())
                                                   ? c.specials[(size_t) s]
                                                   : (float) (k + 1) * 0.011f + 0.03f * std::sin (0.07f * (float) i));
                        }
                        expected[k] = data[k];
                    }

                    float* pointers[4] = { data[0].data(), data[1].data(), data[2].data(), data[3].data() };
                    float* expectedPointers[4] = { expected[0].data(), expected[1].data(), expected[2].data(),
                                                   expected[3].data() };
                    float phases[4] = { c.start[0], c.start[1], c.start[2], c.start[3] };
                    float expectedPhases[4] = { c.start[0], c.start[1], c.start[2], c.start[3] };

                    // The reference in two passes: increments become phases here, then the loop
                    // below turns the phases into samples. A lane without a table is stepped too,
                    // but its output is expected to be all zeros.
                    vxdsp::WavetableLanes::stepPhases (expectedPointers, expectedPhases, 0.5f, count);
                    for (int k = 0; k < 4; ++k)
                    {
                        if (layout[(size_t) k] != nullptr)
                            vxdsp::WavetableLanes::readLinearAtWidth (vxdsp::SimdDispatch::baselineWidth,
                                                                      layout[(size_t) k], layoutSizes[k],
                                                                      expected[k].data(), count);
                        else
                            std::fill (expected[k].begin(), expected[k].end(), 0.0f);
                    }

                    vxdsp::WavetableLanes::stepAndReadAtWidth (width, pointers, phases, 0.5f, layout.data(),
                                                               layoutSizes, count);

                    for (int k = 0; k < 4; ++k)
                    {
                        for (int i = 0; i < count; ++i)
                            ASSERT_TRUE (sameBits (data[k][(size_t) i], expected[k][(size_t) i]))
                                << c.name << " width " << width << " count " << count << " lane " << k << " at " << i
                                << ": " << data[k][(size_t) i] << " vs " << expected[k][(size_t) i];
                        // Covers the lane without a table as well: it is silent, but its phase
                        // must move on like the others.
                        EXPECT_TRUE (sameBits (phases[k], expectedPhases[k])) << c.name << " count " << count;
                    }
                }
}
} // namespace

namespace
{
// Reading and filtering down in one pass gives bit for bit what stepAndRead
// and then each accumulator's downsampler give, block after block (the
// filters' states carried on), with chunks the lanes leave to the scalar
// steps, an accumulator whose downsampler does not run, and steady increments.
TEST (WavetableLanes, StepReadAndDownMatchesStepAndReadThenDownsamplers)
{
    // The fused pass refuses without wide lanes, which would fail the assertion on its result
    // further down, so there is nothing to compare here.
    if (! vxdsp::SimdDispatch::wideLanesAvailable() || vxdsp::SimdDispatch::isBaselineForced())
        GTEST_SKIP() << "no wide lanes";

    // All tables in one allocation, within the wide lanes' reach.
    const int sizes[] = { 2048, 7, 256 };
    std::vector<float> storage;
    // Offsets and not pointers, because `storage` may move while it grows. They come to 0, 2049
    // and 2057, each table taking its size plus the repeated first point, and are turned into
    // pointers once all tables are in.
    size_t starts[3] {};
    for (int t = 0; t < 3; ++t)
    {
        starts[t] = storage.size();
        for (int i = 0; i < sizes[t]; ++i)
            storage.push_back (std::sin (0.37f * (float) (i + t)) + 0.25f * std::cos (1.3f * (float) (i * i)));
        storage.push_back (storage[starts[t]]);
    }
    const float* tables[4] = { storage.data() + starts[0], storage.data() + starts[1], storage.data() + starts[2],
                               storage.data() + starts[0] };
    const int tableSizes[4] = { sizes[0], sizes[1], sizes[2], sizes[0] };

    struct Case
    {
        const char* name;
        std::vector<float> specials; // increments placed in lane 2 from sample 9 on
        bool lastRuns;               // false: accumulator 3's downsampler does not run
        bool steady;                 // one increment per lane throughout (lane 2: the first special), only the first written
    };
    // Cases with `steady` set use only the first special, and for the whole run. After the scale
    // of 0.5, -1.25 is still less than a whole turn per sample, while 2.5 is more than one.
    const Case cases[] = {
        { "plain", {}, true, false },
        { "whole turns", { 2.5f, -3.25f, 1.0f, -1.0f, 0.5f, 4.0f, nan }, true, false },
        { "one idle", { 1.5f }, false, false },
        { "steady", {}, true, true },
        { "steady, fast", { 0.61f }, true, true },
        { "steady whole turns", { -1.25f }, true, true },
        // Past a whole turn a sample: the scalar steps take every chunk.
        { "steady past whole turns", { 2.5f }, true, true },
    };
    constexpr int maxBlock = 256;

    for (const auto& c : cases)
    {
        // Both sets of downsamplers live for the whole case, so their filter states run on through
        // the blocks. They are prepared with 1 as the first argument; the last test shows that 2
        // gives no filters.
        vxdsp::PolyphaseDownsampler expectedDown[4], down[4];
        for (int k = 0; k < 4; ++k)
        {
            expectedDown[k].prepare (1, maxBlock);
            down[k].prepare (1, maxBlock);
        }
        float phases[4] = { 0.0f, 0.5f, 0.999f, 0.123f };
        float expectedPhases[4] = { 0.0f, 0.5f, 0.999f, 0.123f };
        const float* layout[4] = { tables[0], tables[1], tables[2], tables[3] };
        const int numRunning = c.lastRuns ? 4 : 3;
        int position = 0;

        // These are output lengths. The blocks of 3 and 1 lie between long ones, so states or
        // phases that are not carried over exactly show up in the blocks after them.
        for (const int n : { 256, 3, 1, 256, 130 })
        {
            SCOPED_TRACE (testing::Message() << c.name << ", block of " << n << " at " << position);
            const int count = 2 * n;
            std::vector<float> data[4], out[4], expectedOut[4];
            for (int k = 0; k < 4; ++k)
            {
                for (int i = 0; i < count; ++i)
                {
                    // `position` counts samples before filtering, so specials and sine go on
                    // across block borders instead of starting again. The blocks begin at 0, 512,
                    // 518, 520 and 1032.
                    const int s = position + i - 9;
                    if (c.steady)
                        data[k].push_back (k == 2 && ! c.specials.empty() ? c.specials[0] : (float) (k + 1) * 0.0137f);
                    else
                        data[k].push_back ((k == 2 && s >= 0 && s < (int) c.specials.size())
                                               ? c.specials[(size_t) s]
                                               : (float) (k + 1) * 0.011f
                                                     + 0.03f * std::sin (0.07f * (float) (position + i)));
                }
                // The reference increments go straight into the downsampler's own buffer, where
                // stepAndReadAtWidth turns them into samples and process() then finds them. This
                // has to come before the fill with NaN below.
                std::copy (data[k].begin(), data[k].end(), expectedDown[k].getHighRateBuffer());
                // Steady: the fused pass is handed the first increment alone.
                if (c.steady)
                    std::fill (data[k].begin() + 1, data[k].end(), nan);
                // Both outputs start at -1, so a sample that only one of the two sides writes
                // shows up as a difference.
                out[k].assign ((size_t) n, -1.0f);
                expectedOut[k].assign ((size_t) n, -1.0f);
            }

            float* expectedData[4] {};
            float* outs[4] {};
            for (int k = 0; k < 4; ++k)
            {
                expectedData[k] = expectedDown[k].getHighRateBuffer();
                outs[k] = out[k].data();
            }
            vxdsp::WavetableLanes::stepAndReadAtWidth (vxdsp::SimdDispatch::baselineWidth, expectedData, expectedPhases,
                                                       0.5f, layout, tableSizes, count);
            for (int k = 0; k < numRunning; ++k)
                expectedDown[k].process (expectedOut[k].data(), n);

            vxdsp::WavetableLanes::DownFilters filters;
            // With "one idle" the entries of accumulator 3 are not filled in, and its output is
            // not compared later on. Its phase still is.
            for (int k = 0; k < numRunning; ++k)
                ASSERT_TRUE (down[k].getHalfBandFilters (filters.alpha[k], filters.state[k], filters.delay[k]));
            float* pointers[4] = { data[0].data(), data[1].data(), data[2].data(), data[3].data() };
            // `count` is the length before filtering, and each output receives half as many
            // samples.
            ASSERT_TRUE (vxdsp::WavetableLanes::stepReadAndDown (pointers, phases, 0.5f, layout, tableSizes, filters,
                                                                  outs, count, c.steady));
            // The fused pass carries the states on in `filters`, so they are handed back here.
            // Otherwise the next block would fetch the states from before this one.
            for (int k = 0; k < numRunning; ++k)
                down[k].setHalfBandStates (filters.state[k], filters.delay[k]);

            for (int k = 0; k < 4; ++k)
            {
                EXPECT_TRUE (sameBits (phases[k], expectedPhases[k])) << "lane " << k;
                for (int i = 0; i < n && k < numRunning; ++i)
                    ASSERT_TRUE (sameBits (out[k][(size_t) i], expectedOut[k][(size_t) i]))
                        << "lane " << k << " at " << i << ": " << out[k][(size_t) i] << " vs "
                        << expectedOut[k][(size_t) i];
            }
            position += count;
        }
    }
}

// Where the wide lanes are turned off the fused pass refuses, leaving
// everything as it was, and a downsampler of another design gives no filters.
TEST (WavetableLanes, StepReadAndDownRefusesWithoutWideLanes)
{
    // The forced baseline is a setting shared by the whole program, so its earlier value is kept
    // and put back for the tests that follow.
    const bool wasForced = vxdsp::SimdDispatch::isBaselineForced();
    vxdsp::SimdDispatch::forceBaseline (true);

    std::vector<float> table (9, 0.5f), data[4], outs (4, -1.0f);
    const float* tables[4] = { table.data(), table.data(), table.data(), table.data() };
    const int sizes[4] = { 8, 8, 8, 8 };
    float* pointers[4] {};
    float* outPointers[4] {};
    for (int k = 0; k < 4; ++k)
    {
        data[k].assign (8, 0.01f);
        pointers[k] = data[k].data();
        outPointers[k] = outs.data() + k;
    }
    float phases[4] = { 0.1f, 0.2f, 0.3f, 0.4f };
    vxdsp::WavetableLanes::DownFilters filters;

    // An EXPECT and not an ASSERT: a failing ASSERT would leave the test here, before the line
    // that restores the setting.
    EXPECT_FALSE (vxdsp::WavetableLanes::stepReadAndDown (pointers, phases, 0.5f, tables, sizes, filters, outPointers, 8));
    vxdsp::SimdDispatch::forceBaseline (wasForced);

    EXPECT_EQ (phases[0], 0.1f);
    EXPECT_EQ (phases[3], 0.4f);
    EXPECT_EQ (data[1][7], 0.01f);
    EXPECT_EQ (outs[2], -1.0f);

    // Preparing with 2 gives a design whose filters the fused pass cannot take over, and the false
    // return is how a caller learns of it.
    vxdsp::PolyphaseDownsampler twoStages;
    twoStages.prepare (2, 64);
    float alpha[4] {}, state[4] {}, delay = 0.0f;
    EXPECT_FALSE (twoStages.getHalfBandFilters (alpha, state, delay));
}
} // namespace
