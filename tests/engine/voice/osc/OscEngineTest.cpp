/*
 * Checks the oscillator kernels, the pitch core and the two sound engines, mostly by comparing
 * rendered samples with closed formulas or with a second render. Most tests follow one path:
 * settings go into an OscRig, an engine or core is prepared, a note is started, and blocks are
 * then rendered in sequence. The rig's phase, increment, output and work blocks are shared by
 * whatever renders on it, so results have to be read or copied before the next render. Kernel
 * tests run both SIMD paths and compare bits, while pitch tests measure zero crossings or read the
 * increments directly.
 */
#include "dsp/kernels/SimdDispatch.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/osc/NoiseEngine.h"
#include "engine/voice/osc/OscTestRig.h"
#include "engine/voice/osc/OscKernels.h"
#include "engine/voice/osc/TwoOscEngine.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using namespace osctest;

// Renders `total` samples of one engine (unit index, sync, sub) into a vector (left channel).
std::vector<float> renderTwoOsc (OscRig& rig, TwoOscEngine& engine, int total, int unit = 0,
                                 bool sync = false, bool isSub = false, float glide = 0.0f, bool vibratoWave = true)
{
    // The engine keeps its state between blocks, so calling this repeatedly on one engine
    // continues the same note. The last block is cut to what is left, so exactly `total` samples
    // come back.
    std::vector<float> result;
    while ((int) result.size() < total)
    {
        const int n = juce::jmin (blockSize, total - (int) result.size());
        // Each unit owns a pair of output channels: unit 0 writes 0 and 1, unit 1 writes 2 and 3,
        // and the sub as unit 2 writes 4 and 5.
        auto pair = rig.out.getSubsetChannelBlock ((size_t) (2 * unit), 2);
        // The phase and increment blocks go in by way of the rig and keep the last block's
        // contents after the call. The sync test and the vibrato test depend on that.
        engine.renderBlock (pair, { rig.phase, rig.inc, rig.mod, rig.sources, rig.lfo, rig.vibrato, {}, rig.global, glide, n },
                            rig.work.getSingleChannelBlock (0), unit, sync, isSub, vibratoWave);
        const float* l = pair.getChannelPointer (0);
        result.insert (result.end(), l, l + n);
    }
    return result;
}
} // namespace

TEST (OscKernels, PulseAndTriangleShapesAwayFromEdges)
{
    const float dt = 0.001f;
    // With its mean removed the pulse sits at 2 - 2 pw while high and at -2 pw while low, so a
    // width of 0.5 gives 1 and -1.
    EXPECT_NEAR (polyBlepPulse (0.25f, dt, 0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR (polyBlepPulse (0.75f, dt, 0.5f), -1.0f, 1e-6f);
    EXPECT_NEAR (polyBlepPulse (0.05f, dt, 0.1f), 1.8f, 1e-6f);    // mean removed: 2 - 2 pw
    // The triangle starts at zero and climbs by 4 per cycle, so phase 0.1 gives 0.4, well clear of
    // the corner at 0.25.
    EXPECT_NEAR (polyBlampTriangle (0.0f + 0.1f, dt), 0.4f, 1e-5f);
    // The corners are rounded by the BLAMP correction (4 dt / 3 at the corner).
    EXPECT_NEAR (polyBlampTriangle (0.25f, dt), 1.0f - 4.0f * dt / 3.0f, 1e-5f);
    EXPECT_NEAR (polyBlampTriangle (0.75f, dt), -1.0f + 4.0f * dt / 3.0f, 1e-5f);
    // The correction vanishes further than dt from a corner and is 1/3 right at it. Scaled by 4
    // dt, that is the amount by which the triangle's peaks are lowered.
    EXPECT_FLOAT_EQ (polyBlamp (0.5f, 0.1f), 0.0f);
    EXPECT_NEAR (polyBlamp (0.0f, 0.1f), 1.0f / 3.0f, 1e-6f);
    // The corrections are continuous across the wrap.
    EXPECT_NEAR (polyBlepPulse (0.99999f, 0.01f, 0.5f), polyBlepPulse (0.00001f, 0.01f, 0.5f), 0.01f);
}

// The range check over a block: bounds, and a NaN or stray value in the
// four-wide body or in the tail.
TEST (OscKernels, AllInRangeFindsEveryValueOutside)
{
    const float nan = std::nanf ("");
    struct Case { int position; float value; bool inRange; };
    // The lower bound belongs to the range and the upper one does not: 0 passes, 1 fails, and the
    // largest float below 1 passes. A tiny negative value has to fail too, so no rounding towards
    // zero is allowed.
    const Case cases[] = {
        { 0, 0.0f, true }, { 3, 0.99999994f, true },
        { 0, 1.0f, false }, { 5, -1.0e-30f, false }, { 7, nan, false },   // in the body
        { 8, 1.0f, false }, { 9, nan, false }, { 9, 0.5f, true },         // in the tail
    };
    for (const auto& c : cases)
    {
        // Ten values make two groups of four and a tail of two, so positions 0 to 7 test the wide
        // loop and 8 and 9 the rest.
        std::vector<float> values (10, 0.5f);
        values[(size_t) c.position] = c.value;
        EXPECT_EQ (allInRange (values.data(), (int) values.size(), 0.0f, 1.0f), c.inRange)
            << "value " << c.value << " at " << c.position;
    }
    // An empty block holds nothing outside the range, so it passes, and the null pointer must not
    // be read.
    EXPECT_TRUE (allInRange (nullptr, 0, 0.0f, 1.0f));
}

// The block triangle and saw are their per-sample kernels bit for bit, on
// both lane widths: over phases near every corner, jump and the wrap, for
// any increment, and for blocks holding a phase out of range (which take the
// per-sample path).
TEST (OscKernels, TriangleAndSawBlocksEqualPerSampleFormsBitForBit)
{
    // The forced path is a setting of the dispatcher and outlives this test's objects, so the
    // earlier state is kept here and put back at the end.
    const bool wasForced = vxdsp::SimdDispatch::isBaselineForced();

    std::vector<float> phases;
    for (float corner : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        for (int k = -40; k <= 40; ++k)
        {
            // The offset grows with the square of k and keeps its sign: 0.00005 at k = 1, 0.08 at
            // k = 40. That packs the phases close to the corner, where the corrections start and
            // stop.
            const float p = corner + (float) k * 1.0e-3f * std::abs ((float) k) * 0.05f;
            if (p >= 0.0f && p < 1.0f)
                phases.push_back (p);
        }
    // The nearest floats beside the wrap and the two corners catch a comparison that is off by one
    // rounding step. Negative zero passes a `>= 0` test, yet its sign bit could still reach the
    // result.
    phases.push_back (std::nextafter (1.0f, 0.0f));
    phases.push_back (std::nextafter (0.25f, 0.0f));
    phases.push_back (std::nextafter (0.75f, 1.0f));
    phases.push_back (-0.0f);
    for (int i = 0; i < 257; ++i)
        phases.push_back ((float) i / 257.0f);

    // Only two phases are out of range, but every other sample of the block must still match its
    // per-sample value.
    auto outOfRange = phases;
    outOfRange[5] = 1.5f;
    outOfRange[9] = -0.25f;

    for (const bool baseline : { true, false })
    {
        vxdsp::SimdDispatch::forceBaseline (baseline);
        for (const auto& given : { phases, outOfRange })
            for (float dt : { 1.0e-7f, 0.0004f, 0.013f, 0.1f, 0.37f, 0.5f, 0.0f, std::nanf ("") })
            {
                // Then whole registers of one phase a little either side of dt
                // from each corner.
                auto block = given;
                // Padding to a multiple of eight puts each run of eight equal phases added below
                // on a register boundary. A whole register then falls on one side of the
                // correction's limit, which mixed phases would rarely do.
                block.resize ((block.size() + 7) / 8 * 8, 0.5f);
                // Candidates outside 0..1 are dropped: for dt = 0.5 the point half a cycle below
                // 0.25 would be negative. A NaN dt gives NaN phases, which fail both comparisons,
                // so that round adds nothing.
                for (float corner : { 0.25f, 0.75f })
                    for (float side : { -1.0f, 1.0f })
                        for (float extra : { -2.0e-6f, -1.0e-7f, 0.0f, 1.0e-7f, 1.0e-6f, 1.1e-6f, 3.0e-6f })
                            if (const float p = corner + side * (dt + extra); p >= 0.0f && p < 1.0f)
                                block.insert (block.end(), 8, p);
                // The fill value lies far outside the triangle's range, so a sample the block form
                // left unwritten shows up as a mismatch.
                std::vector<float> out (block.size(), -9.0f);
                renderTriangleBlock (out.data(), block.data(), (int) block.size(), dt);
                for (size_t i = 0; i < block.size(); ++i)
                {
                    const float expected = polyBlampTriangle (block[i], dt);
                    // Comparing bytes tells 0 from -0 and lets equal NaNs match, which `==` would
                    // not. The NaN dt makes this necessary.
                    ASSERT_TRUE (std::memcmp (&expected, &out[i], sizeof (float)) == 0)
                        << (baseline ? "baseline " : "wide ") << "phase " << block[i] << " dt " << dt << ": " << out[i] << " vs " << expected;
                }

                renderSawBlock (out.data(), block.data(), (int) block.size(), dt);
                for (size_t i = 0; i < block.size(); ++i)
                {
                    // The saw runs half a cycle ahead of the phase: phase 0 gives t = 0.5 and the
                    // value 0, and the jump comes at phase 0.5. Taking off the floor also brings
                    // stray phases back, so -0.25 becomes t = 0.25.
                    float t = block[i] + 0.5f;
                    t -= std::floor (t);
                    const float expected = 2.0f * t - 1.0f - polyBlep (t, dt);
                    ASSERT_TRUE (std::memcmp (&expected, &out[i], sizeof (float)) == 0)
                        << "saw phase " << block[i] << " dt " << dt << ": " << out[i] << " vs " << expected;
                }
            }
    }

    vxdsp::SimdDispatch::forceBaseline (wasForced);
}

// The block-gain passes give, in SSE2 and AVX2 registers, right = w x gainRight
// x scale (x envelope) and left = w x gainLeft x scale (x envelope) per
// sample: equal gains, gains equal but for the sign of a zero, lengths that
// are not whole groups.
TEST (OscKernels, BlockGainPassesEqualPerSampleFormsBitForBit)
{
    struct Gains { float left, right; };
    // Equal gains allow one result to serve both channels. The pair 0 and -0 compares equal but
    // gives zeros of opposite sign, so a shortcut chosen with `==` alone would fail the byte
    // comparison.
    const Gains gains[] = { { 0.7f, 0.3f }, { 0.5f, 0.5f }, { 0.0f, -0.0f }, { 1.0e-8f, 1.0e-8f } };
    const bool wasForced = vxdsp::SimdDispatch::isBaselineForced();

    for (const bool baseline : { true, false })
        for (const auto& g : gains)
            for (const bool enveloped : { false, true })
                for (const int n : { 3, 8, 13, 64, 77 })
                {
                    vxdsp::SimdDispatch::forceBaseline (baseline);
                    // The right channel starts with a marker value, so samples missed in the tail
                    // are noticed. Lengths 3, 13 and 77 leave such a tail, and 8 and 64 do not.
                    std::vector<float> wave, envelope, left, right ((size_t) n, -9.0f);
                    for (int i = 0; i < n; ++i)
                    {
                        wave.push_back (std::sin (0.37f * (float) i) - 0.2f);
                        envelope.push_back (0.01f * (float) i);
                    }
                    // The left buffer is both the input and the left output. The right channel
                    // therefore has to be computed from a sample before the left result replaces
                    // it.
                    left = wave;

                    if (enveloped)
                        applyStereoGains (left.data(), right.data(), g.left, g.right, 0.8f, envelope.data(), n);
                    else
                        applyStereoGains (left.data(), right.data(), g.left, g.right, 0.8f, n);

                    for (size_t i = 0; i < (size_t) n; ++i)
                    {
                        // The products are taken strictly from left to right, since float
                        // multiplication rounds at each step. Another grouping, such as gain times
                        // scale first, could differ in the last bit and fail.
                        const float e = enveloped ? envelope[i] : 1.0f;
                        const float r = enveloped ? wave[i] * g.right * 0.8f * e : wave[i] * g.right * 0.8f;
                        const float l = enveloped ? wave[i] * g.left * 0.8f * e : wave[i] * g.left * 0.8f;
                        ASSERT_EQ (std::memcmp (&right[i], &r, sizeof (float)), 0)
                            << (baseline ? "baseline" : "wide") << " gains " << g.left << "/" << g.right << " sample " << i;
                        ASSERT_EQ (std::memcmp (&left[i], &l, sizeof (float)), 0)
                            << (baseline ? "baseline" : "wide") << " gains " << g.left << "/" << g.right << " sample " << i;
                    }
                }

    vxdsp::SimdDispatch::forceBaseline (wasForced);
}

TEST (OscPitch, FrequenciesFollowNoteOctaveTransposeFineAndBend)
{
    // The expected pitch is a fractional note number, where 0.25 means 25 cents. It is turned into
    // hertz only for the comparison.
    struct Case { const char* name; float note; float octave; float transpose; float fineCents; float bend; float bendUp; double expectedNote; };
    // Each row changes one influence, so a failure names its cause. An octave adds 12 (60 + 12 =
    // 72), transpose adds semitones (57 + 7 = 64), and a bend is a fraction of its range (69 - 0.5
    // x 2 = 68). The last row relies on the rig's own downward range.
    const Case cases[] = {
        { "A4", 69, 0, 0, 0, 0, 2, 69.0 },
        { "octave up", 60, 1, 0, 0, 0, 2, 72.0 },
        { "octave down", 60, -2, 0, 0, 0, 2, 36.0 },
        { "transpose", 57, 0, 7, 0, 0, 2, 64.0 },
        { "global fine", 69, 0, 0, 50, 0, 2, 69.25 },   // the global fine spans +-50 cents over +-100
        { "bend up full", 69, 0, 0, 0, 1, 12, 81.0 },
        { "bend down half", 69, 0, 0, 0, -0.5f, 2, 68.0 },
    };
    for (const auto& c : cases)
    {
        // A fresh rig for each row keeps one row's octave, transpose or bend from leaking into the
        // next.
        OscRig rig (48000.0);
        rig.osc.units[0].octave = c.octave;
        rig.global.transpose = c.transpose;
        rig.global.fineTune = c.fineCents;
        rig.global.pitchBendValue = c.bend;
        rig.global.pitchBendUp = c.bendUp;
        rig.global.mixerLevels[0].value = 1.0f;
        rig.osc.units[0].waveMorph.value = 1.0f;   // pulse
        TwoOscEngine engine (&rig.osc, 1);
        engine.prepare (rig.spec);
        // The arguments after the note are the note to glide from, the tuning ratio and the unit.
        // The glide tests put a real note where -1 stands here.
        engine.startNote (rig.global, c.note, -1.0f, 1.0, 0);
        // One full second gives the zero-crossing count enough cycles to resolve about a cent.
        const auto x = renderTwoOsc (rig, engine, 48000);
        const double f = zeroCrossingFrequency (x, 48000.0);
        // Drift is at most a quarter cent; allow 1.5 cents.
        EXPECT_NEAR (1200.0 * std::log2 (f / midiHz (c.expectedNote)), 0.0, 1.5) << c.name << " " << f;
    }
}

TEST (OscPitch, TuningRatioScalesFrequencyAndInvalidRatioIsIgnored)
{
    // A ratio of 1.5 must give 660 Hz. NaN and negative ratios must leave the note at 440 Hz
    // rather than reach the phase increment.
    for (double ratio : { 1.5, std::numeric_limits<double>::quiet_NaN(), -2.0 })
    {
        OscRig rig (44100.0);
        rig.global.mixerLevels[0].value = 1.0f;
        TwoOscEngine engine (&rig.osc, 2);
        engine.prepare (rig.spec);
        engine.startNote (rig.global, 69.0f, -1.0f, ratio, 0);
        const auto x = renderTwoOsc (rig, engine, 44100);
        const double expected = std::isfinite (ratio) && ratio > 0.0 ? 440.0 * ratio : 440.0;
        // The allowed 0.2 percent is about 3.5 cents, which leaves room for drift and for the
        // measurement.
        EXPECT_NEAR (zeroCrossingFrequency (x, 44100.0) / expected, 1.0, 0.002) << ratio;
    }
}

TEST (OscPitch, SubFollowsMasterOctavesDown)
{
    struct Case { int master; float osc1Octave; int subOctave; double expectedNote; };
    // Master 0 ignores the first oscillator's octave, so 69 - 12 = 57 although that octave is 1.
    // Master 1 includes it: 69 + 12 - 12 = 69. The last row goes two octaves down, to 45.
    const Case cases[] = { { 0, 1, 1, 57.0 }, { 1, 1, 1, 69.0 }, { 0, 0, 2, 45.0 } };
    for (const auto& c : cases)
    {
        OscRig rig (48000.0);
        rig.global.subMaster = c.master;
        rig.global.subOctave = c.subOctave;
        rig.osc.units[0].octave = c.osc1Octave;
        rig.global.mixerLevels[2].value = 1.0f;
        TwoOscEngine sub (&rig.osc, 3);
        sub.prepare (rig.spec);
        sub.startNote (rig.global, 69.0f, -1.0f, 1.0, 2);
        // The sub uses index 2 throughout: for its mixer level, its note start and its output
        // channels. The last argument selects the sub's rendering.
        const auto x = renderTwoOsc (rig, sub, 48000, 2, false, true);
        EXPECT_NEAR (1200.0 * std::log2 (zeroCrossingFrequency (x, 48000.0) / midiHz (c.expectedNote)), 0.0, 1.5)
            << c.master << " " << c.subOctave;
    }
}

TEST (OscBandLimiting, SawAliasingFarBelowNaiveSaw)
{
    const double rate = 44100.0;
    OscRig rig (rate);
    rig.global.mixerLevels[0].value = 1.0f;
    rig.osc.units[0].waveMorph.value = 0.0f;
    TwoOscEngine engine (&rig.osc, 4);
    engine.prepare (rig.spec);
    // At this pitch only about eight harmonics fit below half the sample rate. The others fold
    // back between them, which makes aliasing easy to measure.
    engine.startNote (rig.global, 100.0f, -1.0f, 1.0, 0);   // about 2.6 kHz
    const auto x = renderTwoOsc (rig, engine, 1 << 15);
    // The frequency is measured, not computed from the note, so that drift does not shift the
    // harmonics. The naive saw is built at the same frequency, and both ratios use the same
    // harmonic grid.
    const double f0 = zeroCrossingFrequency (x, rate);

    std::vector<float> naive (x.size());
    double p = 0.0;
    for (auto& s : naive)
    {
        // The phase is wrapped with no smoothing of the jump, which is what produces the aliasing
        // used as the yardstick.
        p += f0 / rate;
        p -= std::floor (p);
        s = (float) (2.0 * p - 1.0);
    }
    const double bandLimited = inharmonicRatio (x, rate, f0);
    const double naiveRatio = inharmonicRatio (naive, rate, f0);
    EXPECT_LT (bandLimited, naiveRatio * 0.25) << bandLimited << " vs " << naiveRatio;
}

TEST (OscPitch, UnisonSpreadMatchesDetuneLaw)
{
    OscRig rig (48000.0);
    rig.osc.units[0].detune.value = 1.0f;
    OscPitchCore core (7);
    core.prepare (rig.spec);
    core.startNote (rig.osc, rig.global, 69.0f, -1.0f, 1.0, 0);
    float phases[8] {}, first[8] {};
    core.renderPhases (rig.pitch (0.0f, blockSize), phases, first, 0, 7);
    // Ratios at full spread, relative to voice 0 in the centre. Odd voices lie above it and even
    // voices below, moving outwards in pairs.
    const double spread[7] = { 1.0, 1.0295312, 0.9697585, 1.0621654, 0.9371156, 1.1074524, 0.8899769 };
    const double l = 0.34 + 0.05;
    for (int v = 1; v < 7; ++v)
    {
        // The detune law mixes the centre and the full spread with weight l, which is 0.39 here.
        // Voice 1 gives 0.61 + 0.39 x 1.0295312 = 1.0115.
        const double expected = (1.0 - l) + l * spread[v];
        // Drift differs per voice by at most half a cent.
        EXPECT_NEAR (first[v] / first[0], expected, 0.0005) << v;
        EXPECT_GT (rig.phase.getSample (v, blockSize - 1), 0.0f);
    }
    // The centre voice must stay on the note itself. A quarter cent of drift at 440 Hz is about
    // 0.06 Hz, inside the tolerance.
    EXPECT_NEAR (first[0] * 48000.0, 440.0, 0.2);
}

TEST (OscPitch, GlideTimeModeTakesThePortamentoTime)
{
    const double rate = 48000.0;
    OscRig rig (rate);
    rig.global.portamentoMode = 1;
    OscPitchCore core (9);
    core.prepare (rig.spec);
    core.startNote (rig.osc, rig.global, 72.0f, 60.0f, 1.0, 0);
    // Time mode at 1: 3.5 s.
    float phases[8] {}, first[8] {};
    int samples = 0;
    bool started = false;
    float firstIncrement = 0.0f;
    // Runs block by block until the glide reports its end. The ten-second limit turns a glide that
    // never ends into a failed expectation instead of a hanging test.
    while (true)
    {
        core.renderPhases (rig.pitch (1.0f, blockSize), phases, first, 0, 1);
        if (! started)
        {
            // Only the first block's first increment shows where the glide starts. It must be the
            // old note, about 261.6 Hz, and not already on its way to the new one.
            firstIncrement = first[0];
            started = true;
        }
        samples += blockSize;
        if (! core.isGliding() || samples > 10 * (int) rate)
            break;
    }
    // Whole blocks are counted, so the measured time can run past the true end by part of a block.
    EXPECT_NEAR (samples / rate, 3.5, 0.02);
    EXPECT_NEAR (firstIncrement * rate, midiHz (60.0), 1.0);
    // One more block after the glide shows that the pitch has settled on the target, about 523.3
    // Hz.
    core.renderPhases (rig.pitch (1.0f, blockSize), phases, first, 0, 1);
    EXPECT_NEAR (first[0] * rate, midiHz (72.0), 0.5);
}

TEST (OscPitch, GlideRateModeScalesWithInterval)
{
    OscRig rig (44100.0);
    rig.global.portamentoMode = 0;
    OscPitchCore core (10);
    core.prepare (rig.spec);
    core.startNote (rig.osc, rig.global, 72.0f, 60.0f, 1.0, 0);
    float phases[8] {}, first[8] {};
    // A context of one sample moves the glide by one sample, so the count read next is nearly the
    // full length: 44100 x 12 / 127 x 20, about 83338 samples.
    core.computeIncrements (rig.pitch (1.0f, 1), first, 0, 1);
    // 12 / 127 x 20 s, minus the one sample just rendered.
    EXPECT_NEAR (core.getGlideSamplesLeft() + 1, (int) (44100.0f * 12.0f / 127.0f * 20.0f), 2);
    (void) phases;
}

// Increments wanted only for their first sample: block after block the same
// first increment as the whole block's, through a glide and a tune ramp, so
// the ramps step over the samples not written.
TEST (OscPitch, FirstIncrementOnlyFollowsTheWholeBlock)
{
    OscRig rig (48000.0);
    rig.global.portamentoMode = 0;
    // Both cores take the same seed, so their drift is the same and any difference comes from the
    // fill mode.
    OscPitchCore whole (12), firstOnly (12);
    for (auto* core : { &whole, &firstOnly })
    {
        core->prepare (rig.spec);
        core->startNote (rig.osc, rig.global, 72.0f, 60.0f, 1.0, 0);
    }

    // The five lengths add up to 331 samples, so the 60 blocks cover 3972. The single-sample block
    // is one where the first increment and the whole block are the same thing.
    const int lengths[] = { 64, 1, 7, 256, 3 };
    for (int b = 0; b < 60; ++b)
    {
        // A new tune now and then starts its ramp within the glide and after it.
        rig.osc.units[0].tune.value = (float) ((b / 7) % 3) - 1.0f;
        // The tune changes every 7 blocks while the lengths repeat every 5, so changes land on
        // different lengths: block 0 has 64 samples, block 7 has 7, block 14 has 3.
        const int n = lengths[b % 5];
        float wholeFirst[8] {}, onlyFirst[8] {};
        // Both cores write to the same increment channel, which does no harm because only their
        // separate first-increment arrays are compared.
        whole.computeIncrements (rig.pitch (0.02f, n), wholeFirst, 0, 1);
        firstOnly.computeIncrements (rig.pitch (0.02f, n), onlyFirst, 0, 1, OscPitchCore::PitchSource::unit,
                                     OscPitchCore::IncrementFill::first);
        ASSERT_EQ (std::memcmp (&wholeFirst[0], &onlyFirst[0], sizeof (float)), 0) << "block " << b;
        // The remaining glide has to match as well. A core that counted just the one sample it
        // wrote would fall behind here before its pitch visibly differed.
        ASSERT_EQ (whole.getGlideSamplesLeft(), firstOnly.getGlideSamplesLeft()) << "block " << b;
    }
    // The glide must be over by now, otherwise the loop would not have covered the blocks after
    // it.
    EXPECT_FALSE (firstOnly.isGliding());
}

// The sub writes a steady block's first increment only; from a phase the
// steady ramp does not take, its phases still step by that increment and not
// by what the rest of the channel held before.
TEST (OscPitch, SubPhasesFromAnyStartStepByTheSteadyIncrement)
{
    OscRig rig (48000.0);
    // The first three starts lie outside 0..1 or are NaN, and 0.3 is an ordinary phase for
    // comparison.
    for (const float start : { 1.5f, -0.25f, std::nanf (""), 0.3f })
    {
        SCOPED_TRACE (testing::Message() << "start " << start);
        OscPitchCore core (13);
        core.prepare (rig.spec);
        core.startNote (rig.osc, rig.global, 57.0f, -1.0f, 1.0, 2);
        float phases[8] {}, first[8] {};
        for (int b = 0; b < 3; ++b)   // past the note's first ramps
            core.renderPhases (rig.pitch (0.0f, blockSize), phases, first, 2, 1, OscPitchCore::PitchSource::subOfMaster);
        // The rest of the test means something only for a steady block, so this is checked before
        // the channel is overwritten.
        ASSERT_TRUE (core.hasSteadyIncrements());

        // Plants a false increment in the whole channel. A 220 Hz note steps by about 0.0046 at
        // this rate, so phases that read the stale 0.3 would be far off from the second step on.
        juce::FloatVectorOperations::fill (rig.inc.getChannelPointer (0), 0.3f, blockSize);
        phases[0] = start;
        core.renderPhases (rig.pitch (0.0f, blockSize), phases, first, 2, 1, OscPitchCore::PitchSource::subOfMaster);

        // The reference needs the increment reported by the render just above, so it is built
        // afterwards, with that one value for every sample.
        std::vector<float> increments ((size_t) blockSize, first[0]), expected ((size_t) blockSize);
        float phase = start;
        OscPitchCore::accumulate (expected.data(), increments.data(), phase, blockSize);
        // The byte comparison also covers the NaN start, where the phases would not compare equal
        // with `==`.
        ASSERT_EQ (std::memcmp (expected.data(), rig.phase.getChannelPointer (0), sizeof (float) * (size_t) blockSize), 0);
    }
}

// A context longer than its blocks renders what one of the blocks' length
// does, bit for bit, through a glide and a vibrato: nothing runs past the
// blocks, and the glide, the ramps and the vibrato step by the samples written.
TEST (OscPitch, ContextLongerThanItsBlocksRendersTheBlocksLength)
{
    using Render = void (*) (OscPitchCore&, const OscPitchContext&, float*, float*);
    // A plain function pointer lets one loop drive entry points with different signatures. It
    // works because none of the lambdas captures anything.
    struct Case { const char* name; Render render; };
    const Case cases[] = {
        { "phases, one voice", [] (OscPitchCore& core, const OscPitchContext& c, float* phases, float* first)
          { core.renderPhases (c, phases, first, 0, 1, OscPitchCore::PitchSource::unit, true); } },
        { "phases, seven voices", [] (OscPitchCore& core, const OscPitchContext& c, float* phases, float* first)
          { core.renderPhases (c, phases, first, 0, 7); } },
        { "increments", [] (OscPitchCore& core, const OscPitchContext& c, float*, float* first)
          { core.renderIncrements (c, first, 0); } },
        { "scaled phase", [] (OscPitchCore& core, const OscPitchContext& c, float* phases, float* first)
          { core.renderScaledPhase (c, c.phaseBlock.getChannelPointer (0), phases[0], first, 0, 0.5f); } },
        { "vibrato", [] (OscPitchCore& core, const OscPitchContext& c, float*, float* first)
          {
              // The vibrato is applied to increments already in the block, so they are computed
              // first, from the same context.
              core.computeIncrements (c, first, 0, 1);
              core.applyVibrato (c, 0, 0, 0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OscRig rig (48000.0);
        rig.global.portamentoMode = 1;
        rig.global.vibratoDepths[0].value = 1.0f;
        for (int i = 0; i < blockSize; ++i)
            rig.lfo.setSample (0, i, std::sin (0.05f * (float) i));

        // Equal seeds and equal notes leave the context length as the only difference between the
        // two cores.
        OscPitchCore fitting (21), longer (21);
        float fittingPhases[8] {}, fittingFirst[8] {}, longerPhases[8] {}, longerFirst[8] {};
        for (auto* core : { &fitting, &longer })
        {
            core->prepare (rig.spec);
            core->startNote (rig.osc, rig.global, 72.0f, 60.0f, 1.0, 0);
        }

        // Copies eight phase channels followed by eight increment channels into one array, so that
        // a single comparison covers whatever an entry point writes.
        auto snapshot = [&] (std::vector<float>& into)
        {
            for (size_t ch = 0; ch < 8; ++ch)
            {
                std::memcpy (into.data() + ch * blockSize, rig.phase.getChannelPointer (ch), sizeof (float) * blockSize);
                std::memcpy (into.data() + (ch + 8) * blockSize, rig.inc.getChannelPointer (ch), sizeof (float) * blockSize);
            }
        };

        for (int b = 0; b < 40; ++b)
        {
            std::vector<float> fromFitting (16 * (size_t) blockSize), fromLonger (16 * (size_t) blockSize);
            // Both cores render into the same rig. Clearing it before each render makes untouched
            // channels compare as zeros instead of showing what the other core left there.
            rig.phase.clear();
            rig.inc.clear();
            c.render (fitting, rig.pitch (0.2f, blockSize), fittingPhases, fittingFirst);
            snapshot (fromFitting);
            rig.phase.clear();
            rig.inc.clear();
            // The context claims 100 samples more than the blocks hold. The core has to cut its
            // length to the blocks, or it would write past them and advance its glide too far.
            c.render (longer, rig.pitch (0.2f, blockSize + 100), longerPhases, longerFirst);
            snapshot (fromLonger);

            ASSERT_EQ (std::memcmp (fromFitting.data(), fromLonger.data(), sizeof (float) * fromFitting.size()), 0)
                << "block " << b;
            // Starting phases and first increments carry over to the next block, so a length error
            // that spares the current samples is still caught here.
            ASSERT_EQ (std::memcmp (fittingFirst, longerFirst, sizeof (fittingFirst)), 0) << "block " << b;
            ASSERT_EQ (std::memcmp (fittingPhases, longerPhases, sizeof (fittingPhases)), 0) << "block " << b;
            ASSERT_EQ (fitting.getGlideSamplesLeft(), longer.getGlideSamplesLeft()) << "block " << b;
            // The glide has to be running after the first block and finished after the last, so
            // both states are known to have been compared.
            if (b == 0)
            {
                ASSERT_TRUE (longer.isGliding());
            }
        }
        EXPECT_FALSE (longer.isGliding());
    }
}

TEST (OscVibratoTest, DepthOneMovesFrequencyFifteenPercent)
{
    const double rate = 48000.0;
    OscRig rig (rate);
    rig.global.vibratoDepths[0].value = 1.0f;
    rig.global.vibratoRateHz = 5.0f;
    rig.global.mixerLevels[0].value = 1.0f;
    TwoOscEngine engine (&rig.osc, 11);
    engine.prepare (rig.spec);
    engine.startNote (rig.global, 69.0f, -1.0f, 1.0, 0);
    float lo = 1e9f, hi = 0.0f;
    for (int b = 0; b < 400; ++b)
    {
        // The audio is dropped. The call is made for the increments it leaves in channel 0 of the
        // rig, with the vibrato already applied.
        renderTwoOsc (rig, engine, blockSize);
        // The first 21 blocks are left out so that the vibrato depth has finished ramping up
        // before the extremes are taken.
        if (b > 20)
            for (int i = 0; i < blockSize; ++i)
            {
                lo = juce::jmin (lo, rig.inc.getSample (0, i));
                hi = juce::jmax (hi, rig.inc.getSample (0, i));
            }
    }
    // The swing is symmetric in frequency, not in cents: 440 Hz moves between about 374 and 506
    // Hz.
    EXPECT_NEAR (hi * rate / 440.0, 1.15, 0.01);
    EXPECT_NEAR (lo * rate / 440.0, 0.85, 0.01);
}

TEST (TwoOsc, DisabledOscillatorIsSilentAndClearsSyncChannels)
{
    OscRig rig (44100.0);
    rig.osc.units[0].enabled = false;
    TwoOscEngine engine (&rig.osc, 12);
    engine.prepare (rig.spec);
    // Output and increments are filled with a nonzero value, so zeros afterwards prove that the
    // engine wrote them and did not merely return early.
    rig.out.fill (5.0f);
    rig.inc.fill (5.0f);
    engine.startNote (rig.global, 60.0f, -1.0f, 1.0, 0);
    renderTwoOsc (rig, engine, blockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (rig.out.getSample (c, i), 0.0f);
    for (int c = 1; c < 3; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (rig.inc.getSample (c, i), 0.0f);
}

TEST (TwoOsc, UnknownSubWaveWritesSilenceNotStaleData)
{
    OscRig rig (44100.0);
    rig.global.subWave = 7;
    // With the level fully up, the silence can only come from the unknown wave number and not from
    // the gain.
    rig.global.mixerLevels[2].value = 1.0f;
    TwoOscEngine sub (&rig.osc, 13);
    sub.prepare (rig.spec);
    rig.out.fill (3.0f);
    sub.startNote (rig.global, 60.0f, -1.0f, 1.0, 2);
    const auto x = renderTwoOsc (rig, sub, blockSize, 2, false, true);
    for (float s : x)
        ASSERT_EQ (s, 0.0f);
}

TEST (TwoOsc, PanAndLevelGains)
{
    OscRig rig (44100.0);
    rig.global.mixerLevels[0].value = 1.0f;
    rig.global.mixerPans[0].value = 0.5f;
    TwoOscEngine engine (&rig.osc, 14);
    engine.prepare (rig.spec);
    engine.computeGains (rig.mod, rig.sources, rig.global, 16, 0);
    // A centred pan gives each side the square root of one half, about 0.707, so the summed power
    // of both channels stays at 1.
    EXPECT_NEAR (engine.getGainBlock().getSample (0, 3), std::sqrt (0.5f), 0.01f);
    EXPECT_NEAR (engine.getGainBlock().getSample (1, 3), std::sqrt (0.5f), 0.01f);
    rig.global.mixerLevels[0].value = 0.0f;
    engine.computeGains (rig.mod, rig.sources, rig.global, 16, 0);
    // The gain must already be down at the fourth sample after the level drops to zero.
    EXPECT_LT (engine.getGainBlock().getSample (0, 3), 1e-6f);
}

TEST (TwoOsc, HardSyncRestartsSlaveAtMasterRate)
{
    const double rate = 48000.0;
    OscRig rig (rate);
    rig.osc.units[1].enabled = true;
    // The slave is tuned 7 semitones up, to about 330 Hz. On its own it would not repeat at the
    // master's 220 Hz, so the comparison below depends on the sync working.
    rig.osc.units[1].tune.value = 7.0f;
    rig.global.mixerLevels[1].value = 1.0f;
    TwoOscEngine master (&rig.osc, 15), slave (&rig.osc, 16);
    master.prepare (rig.spec);
    slave.prepare (rig.spec);
    master.startNote (rig.global, 57.0f, -1.0f, 1.0, 0);
    slave.startNote (rig.global, 57.0f, -1.0f, 1.0, 1);
    std::vector<float> x;
    for (int b = 0; b < 200; ++b)
    {
        // The master has to render first in every block, because the slave takes its restarts from
        // what the master left in the shared blocks. Swapping the two calls would sync to the
        // previous block.
        renderTwoOsc (rig, master, blockSize, 0);
        const auto s = renderTwoOsc (rig, slave, blockSize, 1, true);
        x.insert (x.end(), s.begin(), s.end());
    }
    // The synced wave repeats with the master's period (220 Hz).
    const int period = (int) std::lround (rate / 220.0);
    // The period is rounded from 218.18 to 218 samples, so the repeats do not line up exactly. The
    // difference is therefore weighed against the signal's own level.
    double diff = 0.0, energy = 0.0;
    // The first 10000 samples are skipped to leave the note's start behind, and the loop ends one
    // period early so the second index stays in the vector.
    for (size_t i = 10000; i + (size_t) period < x.size(); ++i)
    {
        diff += std::abs (x[i] - x[i + (size_t) period]);
        energy += std::abs (x[i]);
    }
    EXPECT_LT (diff, energy * 0.05);
}

TEST (TwoOsc, ExtremeSettingsStayFiniteAtAllRates)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        struct Setting { float note; float octave; float tune; float transpose; float bend; float pw; float morph; bool sync; };
        // The settings add up: the first row asks for 127 + 24 + 12 + 24 + 48 = note 235, far
        // above half of any tested rate, and the second for note -108, a small fraction of a
        // hertz. Pulse width and morph sit at their ends or middle.
        const Setting settings[] = {
            { 127, 2, 12, 24, 1, 0.0f, 0.5f, true },
            { 0, -2, -12, -24, -1, 1.0f, 1.0f, false },
            { 127, 2, 12, 24, 1, 1.0f, 0.0f, false },
        };
        for (const auto& s : settings)
        {
            OscRig rig (rate);
            for (int u = 0; u < 3; ++u)
            {
                rig.osc.units[u].enabled = true;
                rig.osc.units[u].octave = s.octave;
                rig.osc.units[u].tune.value = s.tune;
                rig.osc.units[u].pulseWidth.value = s.pw;
                rig.osc.units[u].waveMorph.value = s.morph;
                rig.global.mixerLevels[u].value = 1.0f;
            }
            rig.global.transpose = s.transpose;
            rig.global.pitchBendValue = s.bend;
            rig.global.pitchBendUp = 48.0f;
            rig.global.pitchBendDown = 48.0f;
            rig.global.vibratoDepths[0].value = 1.0f;
            rig.global.vibratoDepths[1].value = 1.0f;
            rig.global.vibratoRateHz = 20.0f;
            rig.global.subWave = 1;
            TwoOscEngine e0 (&rig.osc, 20), e1 (&rig.osc, 21), e2 (&rig.osc, 22);
            for (auto* e : { &e0, &e1, &e2 })
                e->prepare (rig.spec);
            // Every note glides from note 0, so in the high rows the pitch sweeps through a wide
            // range instead of starting at its extreme.
            e0.startNote (rig.global, s.note, 0.0f, 1.0, 0);
            e1.startNote (rig.global, s.note, 0.0f, 1.0, 1);
            e2.startNote (rig.global, s.note, 0.0f, 1.0, 2);
            for (int b = 0; b < 40; ++b)
            {
                // The order matters as in the sync test: the first oscillator fills the shared
                // blocks before the second reads them.
                const auto a = renderTwoOsc (rig, e0, blockSize, 0, false, false, 0.3f);
                const auto c = renderTwoOsc (rig, e1, blockSize, 1, s.sync, false, 0.3f);
                const auto d = renderTwoOsc (rig, e2, blockSize, 2, false, true, 0.3f);
                for (const auto* v : { &a, &c, &d })
                    for (float x : *v)
                        ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 10.0f) << rate << " " << s.note;
            }
        }
    }
}

TEST (Noise, StatisticsLevelPanAndDeterminism)
{
    OscRig rig (48000.0);
    rig.global.noiseLevel.value = 1.0f;
    rig.global.noisePan.value = 0.5f;
    // Two generators with one seed must give the same sequence, block after block.
    NoiseEngine a (1234), b (1234);
    std::vector<float> xa, xb;
    double sum = 0.0, sumSq = 0.0;
    for (int block = 0; block < 40; ++block)
    {
        auto out = rig.out.getSubsetChannelBlock (0, 2);
        a.renderBlock (out, rig.mod, rig.sources, rig.work, rig.global, blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            const float l = out.getSample (0, i);
            // With a centred pan both channels carry the same noise at the same gain, not two
            // independent signals.
            EXPECT_FLOAT_EQ (l, out.getSample (1, i));
            xa.push_back (l);
            sum += l;
            sumSq += (double) l * l;
        }
        // This writes over the block that the first generator used, which is why its samples were
        // copied beforehand.
        b.renderBlock (out, rig.mod, rig.sources, rig.work, rig.global, blockSize);
        for (int i = 0; i < blockSize; ++i)
            xb.push_back (out.getSample (0, i));
    }
    const double n = (double) xa.size();
    // Full level is a gain of 0.35, and the centred pan takes another 0.707, giving about 0.247.
    // The expected rms is then about 0.136.
    const double gain = 0.35 * std::sqrt (0.5);
    EXPECT_NEAR (sum / n, 0.0, 0.01);
    // Uniform in -0.95..0.95: rms 0.95 / sqrt(3).
    EXPECT_NEAR (std::sqrt (sumSq / n), gain * 0.95 / std::sqrt (3.0), 0.01);
    EXPECT_EQ (xa, xb);
    const auto [mn, mx] = std::minmax_element (xa.begin(), xa.end());
    // The largest possible sample is 0.247 x 0.95, about 0.235, so passing 0.2 on both sides shows
    // that the whole range is used.
    EXPECT_LT (*mn, -0.2f);
    EXPECT_GT (*mx, 0.2f);
}

TEST (Noise, DefaultLevelIsExactSilenceAndDrawsNothing)
{
    OscRig rig (44100.0);
    NoiseEngine a (99), b (99);
    auto out = rig.out.getSubsetChannelBlock (0, 2);
    // The block starts filled with 2, so a silent engine still has to write zeros over it.
    out.fill (2.0f);
    a.renderBlock (out, rig.mod, rig.sources, rig.work, rig.global, blockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (out.getSample (c, i), 0.0f);
    // a drew no numbers, so it continues exactly like a fresh generator.
    rig.global.noiseLevel.value = 1.0f;
    a.renderBlock (out, rig.mod, rig.sources, rig.work, rig.global, 8);
    // Kept aside because the other generator renders into the same block. The two can match only
    // if both the random number and the gain are the same.
    const float first = out.getSample (0, 0);
    b.renderBlock (out, rig.mod, rig.sources, rig.work, rig.global, 8);
    EXPECT_EQ (first, out.getSample (0, 0));
}

TEST (Noise, HardPanLeavesRightNearlySilent)
{
    OscRig rig (44100.0);
    rig.global.noiseLevel.value = 1.0f;
    // Nearly hard left, but not exactly zero, so the pan law is evaluated just inside its end.
    rig.global.noisePan.value = 1.0e-6f;
    NoiseEngine n (5);
    auto out = rig.out.getSubsetChannelBlock (0, 2);
    n.renderBlock (out, rig.mod, rig.sources, rig.work, rig.global, blockSize);
    double l = 0.0, r = 0.0;
    for (int i = 0; i < blockSize; ++i)
    {
        l += std::abs (out.getSample (0, i));
        r += std::abs (out.getSample (1, i));
    }
    // A minimum on the left keeps the ratio test from passing on a silent block.
    EXPECT_GT (l, 1.0);
    EXPECT_LT (r, l * 1e-3);
}

TEST (TwoOsc, PulseDutyFollowsMappedPulseWidth)
{
    struct Case { float pw; double highFraction; };
    // The width control maps to the duty cycle as 0.9 - 0.8 pw, so it runs backwards and stops
    // short of 0 and 1, where the pulse would vanish.
    const Case cases[] = { { 0.0f, 0.9 }, { 0.5f, 0.5 }, { 1.0f, 0.1 } };
    for (const auto& c : cases)
    {
        OscRig rig (48000.0);
        rig.global.mixerLevels[0].value = 1.0f;
        rig.osc.units[0].waveMorph.value = 1.0f;
        rig.osc.units[0].pulseWidth.value = c.pw;
        TwoOscEngine engine (&rig.osc, 30);
        engine.prepare (rig.spec);
        engine.startNote (rig.global, 45.0f, -1.0f, 1.0, 0);
        const auto x = renderTwoOsc (rig, engine, 48000);
        int high = 0;
        // Counting positive samples measures the duty cycle because the two levels keep opposite
        // signs: 0.2 and -1.8 at a duty of 0.9. The first tenth of a second is skipped.
        for (size_t i = 4800; i < x.size(); ++i)
            high += x[i] > 0.0f ? 1 : 0;
        EXPECT_NEAR ((double) high / (double) (x.size() - 4800), c.highFraction, 0.01) << c.pw;
    }
}

// Rendering with the LFO's phases in the vibrato block (vibratoWave false)
// gives the same samples as with its wave, also when a vibrato does read it;
// the units report idle only while no vibrato can read it.
TEST (TwoOsc, VibratoFromLfoPhasesMatchesTheWave)
{
    for (const float depth : { 0.0f, 0.6f })
    {
        // Indexed by variant and then by unit; variant 0 renders with the wave and variant 1 with
        // the phases.
        std::vector<float> result[2][2];
        bool idle[2] {};
        for (int variant = 0; variant < 2; ++variant)
        {
            // Each variant gets its own rig and engines with the same seeds, so the vibrato input
            // is the only thing that differs.
            OscRig rig (48000.0);
            rig.osc.units[1].enabled = true;
            rig.global.mixerLevels[1].value = 1.0f;
            rig.global.vibratoRateHz = 6.0f;
            rig.global.vibratoDepths[0].value = depth;
            rig.global.vibratoDepths[1].value = depth;
            TwoOscEngine e0 (&rig.osc, 40), e1 (&rig.osc, 41);
            for (auto* e : { &e0, &e1 })
                e->prepare (rig.spec);
            e0.startNote (rig.global, 60.0f, -1.0f, 1.0, 0);
            e1.startNote (rig.global, 64.0f, -1.0f, 1.0, 1);

            const bool wave = variant == 0;
            for (int b = 0; b < 20; ++b)
            {
                const auto a = renderTwoOsc (rig, e0, blockSize, 0, false, false, 0.0f, wave);
                const auto c = renderTwoOsc (rig, e1, blockSize, 1, false, false, 0.0f, wave);
                result[variant][0].insert (result[variant][0].end(), a.begin(), a.end());
                result[variant][1].insert (result[variant][1].end(), c.begin(), c.end());
            }
            // Past the depth ramp of the first blocks.
            idle[variant] = e0.vibratoStaysIdle (rig.global, 0) && e1.vibratoStaysIdle (rig.global, 1);
        }

        // Both units have to be idle for this to be true: expected at depth 0, and not at 0.6.
        EXPECT_EQ (idle[0], depth == 0.0f) << depth;
        for (int unit = 0; unit < 2; ++unit)
        {
            // Equal sizes are required first, since the byte comparison uses the first vector's
            // length for both.
            ASSERT_EQ (result[0][unit].size(), result[1][unit].size());
            EXPECT_EQ (std::memcmp (result[0][unit].data(), result[1][unit].data(), result[0][unit].size() * sizeof (float)), 0)
                << "depth " << depth << " unit " << unit;
        }
    }
}
