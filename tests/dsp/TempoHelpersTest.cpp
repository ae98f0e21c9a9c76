/*
 * Exercises the tempo and phase helpers: the division table, two phasors that turn a rate into a
 * wrapped ramp, and the table that warps a phase for swing. The phasors are prepared first, then
 * given a rate, and keep their phase from one block to the next. Exact tests rebuild the ramp with
 * a scalar recurrence and compare bits; the others use a tolerance, with phases compared around
 * the circle where they may land on either side of the wrap.
 */
#include "dsp/phase/LfoPhasor.h"
#include "dsp/phase/PhaseMath.h"
#include "dsp/phase/SwingWarpTable.h"
#include "dsp/phase/TempoPhasor.h"
#include "dsp/phase/TempoSync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace
{
// Distance between two phases on the unit circle (0 and 1 are the same point).
float phaseDistance (float a, float b)
{
    // For 0.95 and 0.05 the direct distance is 0.9 and the way round is 0.1, so the result is 0.1.
    // Both phases must lie in 0 to 1.
    const float d = std::abs (a - b);
    return std::min (d, 1.0f - d);
}

struct Buffer
{
    // The framework's buffer takes channels before samples, the reverse of this constructor. The
    // block from block() refers to this storage, so the Buffer must outlive it.
    explicit Buffer (int numSamples, int numChannels = 1) : buffer (numChannels, numSamples) { buffer.clear(); }
    juce::dsp::AudioBlock<float> block() { return juce::dsp::AudioBlock<float> (buffer); }
    float at (int i, int ch = 0) const { return buffer.getSample (ch, i); }
    juce::AudioBuffer<float> buffer;
};

vxdsp::LfoPhasor makePhasor (double sampleRate, float hz)
{
    vxdsp::LfoPhasor p;
    p.prepare (sampleRate);
    // Setting current and target together skips the glide, so the first block already runs at hz.
    p.rate.setCurrentAndTargetValue (hz);
    return p;
}
} // namespace

TEST (TempoSyncRate, DivisionsAndTypes)
{
    struct Case
    {
        float position;
        int syncType;
        float bpm;
        float expectedHz;
    };

    // At 120 bpm a bar of four beats lasts 2 s, hence 0.5 Hz for 1/1. A triplet multiplies the
    // rate by 1.5 and a dotted value by 2/3. Each index doubles the rate, from 0.03125 Hz at index
    // 0 to 32 Hz at index 10, and an index outside the table, or a NaN position, gives 1 Hz.
    const Case cases[] = {
        { 0.4f, 0, 120.0f, 0.5f },        // 1/1: one cycle per bar
        { 0.4f, 1, 120.0f, 0.75f },       // triplet
        { 0.4f, 2, 120.0f, 1.0f / 3.0f }, // dotted
        { 0.4f, 0, 60.0f, 0.25f },
        { 0.0f, 0, 120.0f, 0.03125f },    // 16 bars
        { 1.0f, 0, 120.0f, 32.0f },       // 1/64 bar, index 10
        { 1.01f, 0, 120.0f, 1.0f },       // index 11: outside the table
        { 0.0918f, 0, 120.0f, 0.0625f },  // index 1
        { 0.0917f, 0, 120.0f, 0.03125f }, // still index 0
        { -0.05f, 0, 120.0f, 0.03125f },  // truncation maps small negatives to 0
        { -0.1f, 0, 120.0f, 1.0f },       // index -1
        { 0.6f, 0, 120.0f, 2.0f },        // index 6: 1/4 bar
        { std::numeric_limits<float>::quiet_NaN(), 0, 120.0f, 1.0f },
    };

    // The tolerance scales with the expected rate, so 0.03125 Hz is held as tightly as 32 Hz.
    for (const auto& c : cases)
        EXPECT_NEAR (vxdsp::tempoSyncRate (c.position, c.syncType, c.bpm), c.expectedHz, c.expectedHz * 2.0e-6f)
            << "position " << c.position << " type " << c.syncType;

    EXPECT_STREQ (vxdsp::tempoSyncDivisionName (vxdsp::tempoSyncDivisionIndex (0.0f)), "16/1");
    EXPECT_STREQ (vxdsp::tempoSyncDivisionName (vxdsp::tempoSyncDivisionIndex (0.4f)), "1/1");
    EXPECT_STREQ (vxdsp::tempoSyncDivisionName (vxdsp::tempoSyncDivisionIndex (1.0f)), "1/64");
    EXPECT_STREQ (vxdsp::tempoSyncDivisionName (11), "");

    // Modes 0 and 1 both map to the straight type 0; 2 gives triplet and 3 gives dotted.
    const int syncTypes[][2] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 } };
    for (const auto& s : syncTypes)
        EXPECT_EQ (vxdsp::tempoSyncTypeForSync (s[0]), s[1]) << s[0];
}

TEST (LfoPhasor, PrepareFloorsTheSampleRateAndSetsTheGlide)
{
    vxdsp::LfoPhasor p;
    // A phase other than 0 before prepare shows that prepare resets it.
    p.phase = 0.7f;
    p.prepare (48000.0);
    EXPECT_TRUE (p.prepared);
    EXPECT_EQ (p.phase, 0.0f);
    // Before a tempo is set, 120 bpm applies: 48000 * 60 / 120 = 24000 samples per beat.
    EXPECT_FLOAT_EQ (p.samplesPerBeat, 24000.0f);

    vxdsp::LfoPhasor slow;
    // 200 Hz is raised to 1000 Hz, where 1000 * 0.0003 = 0.3 floors to no glide steps.
    slow.prepare (200.0);
    EXPECT_EQ (slow.sampleRate, 1000.0f);
    slow.setRate (5.0f); // no glide steps at 1 kHz: the rate jumps
    EXPECT_EQ (slow.rate.getCurrentValue(), 5.0f);
}

TEST (LfoPhasor, RateGlidesOneStepPerBlock)
{
    vxdsp::LfoPhasor p;
    p.prepare (48000.0); // floor (48000 * 0.0003) = 14 blocks
    p.setRate (10.0f);

    Buffer buf (32);
    // Thirteen of the fourteen steps leave the rate short of its target. The glide counts calls,
    // not samples, so the empty call below completes it.
    for (int block = 1; block <= 13; ++block)
    {
        vxdsp::fillLfoPhaseBlock (p, buf.block(), 32);
        EXPECT_LT (p.rate.getCurrentValue(), 10.0f) << block;
    }

    // Even an empty call takes its glide step.
    vxdsp::fillLfoPhaseBlock (p, buf.block(), 0);
    EXPECT_EQ (p.rate.getCurrentValue(), 10.0f);
}

TEST (LfoPhasor, FreeRunningRampWraps)
{
    auto p = makePhasor (1000.0, 50.0f); // increment 0.05
    // The first output is 0.95, not 0.9: this phasor steps before it writes, so its stored phase
    // ends equal to the last sample.
    p.phase = 0.9f;

    Buffer buf (4);
    vxdsp::fillLfoPhaseBlock (p, buf.block(), 4);

    const float expected[] = { 0.95f, 0.0f, 0.05f, 0.1f };
    for (int i = 0; i < 4; ++i)
    {
        // Rounding can put the second sample just below 1 or at 0. The circular distance accepts
        // both, and the range checks then rule out 1 itself.
        EXPECT_LT (phaseDistance (buf.at (i), expected[i]), 1.0e-5f) << i;
        EXPECT_GE (buf.at (i), 0.0f);
        EXPECT_LT (buf.at (i), 1.0f);
    }
    EXPECT_NEAR (p.phase, 0.1f, 1.0e-5f);
}

// One floor-free step is wrapPhase (phase + inc), bit for bit, over its whole
// range: sums landing on 1 and 0, tiny backward steps that round up to a full
// turn, the ends of the range, and many random pairs.
TEST (PhaseMath, FloorFreeStepIsTheWrappedSumBitForBit)
{
    // 0.99999994 is the largest float below 1. For 0 and -1e-10 the wrapped sum is so close to 1
    // that it rounds to 1 and has to fold to 0.
    std::vector<std::pair<float, float>> pairs = {
        { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.75f, 0.25f }, { 0.99999994f, 5.96e-8f }, { 0.0f, -1.0e-10f },
        { 1.0e-9f, -3.0e-6f }, { 0.0f, 0.99999994f }, { 0.99999994f, 0.99999994f }, { 0.0f, -0.99999994f },
        { 0.5f, -0.5f }, { 0.25f, -0.75f }, { 0.3f, -0.0f },
    };

    juce::Random random (0x51a7);
    for (int i = 0; i < 200000; ++i)
    {
        const float phase = random.nextFloat();
        // One pair in three gets a step within 1e-4 of zero, where rounding at the wrap matters
        // most; the rest spread over -1 to 1.
        const float inc = (random.nextFloat() * 2.0f - 1.0f) * (i % 3 == 0 ? 1.0e-4f : 1.0f);
        pairs.emplace_back (phase, inc);
    }

    for (const auto& [phase, inc] : pairs)
    {
        ASSERT_TRUE (vxdsp::canStepWithoutFloor (phase));
        const float expected = vxdsp::wrapPhase (phase + inc);
        const float got = vxdsp::wrapPhaseStep (phase, inc);
        ASSERT_EQ (std::memcmp (&got, &expected, sizeof (float)), 0) << phase << " + " << inc << ": " << got << " vs " << expected;
        // The result meets the precondition again, so steps can be chained after a single check of
        // the start phase.
        ASSERT_TRUE (vxdsp::canStepWithoutFloor (got));
    }

    // The accepted range is +0 up to but not including 1. Negative zero is refused although it
    // compares equal to 0, and so is NaN.
    for (float outside : { -0.0f, -1.0e-7f, 1.0f, 1.5f, std::numeric_limits<float>::quiet_NaN() })
        EXPECT_FALSE (vxdsp::canStepWithoutFloor (outside)) << outside;
}

// The ramp is the running wrapPhase (phase + increment), bit for bit, from any
// start phase and any rate: wraps landing on 1, backwards rates whose wrap
// rounds up to 1, increments close to a whole turn, phases out of range.
TEST (LfoPhasor, RampIsTheRunningWrappedSumBitForBit)
{
    struct Case { float startPhase; float hz; };
    const Case cases[] = {
        { 0.0f, 50.0f },           // 0.05 per sample: sums that land on 1
        { 0.9f, 1.0f / 3.0f },
        { 0.99999994f, 7.3f },
        { 0.0f, 999.9f },          // nearly a turn per sample
        { 0.5f, -999.9f },
        { 0.25f, -50.0f },         // backwards through 0
        { 0.0f, -1.0e-7f },        // below 0 by less than 1 rounds up to 1: folds to 0
        { 1.0e-9f, -3.0e-6f },
        { -0.0f, -0.0f },
        { 0.7f, 0.0f },
        { 1.5f, 30.0f },           // out of range: still wrapped as before
        { -0.25f, 30.0f },
        { 0.3f, 1000.0f },         // a whole turn per sample
        { 0.3f, 2500.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "start " << c.startPhase << ", rate " << c.hz);
        auto p = makePhasor (1000.0, c.hz);
        p.phase = c.startPhase;

        constexpr int n = 300;
        Buffer buf (n);
        vxdsp::fillLfoPhaseBlock (p, buf.block(), n);

        // The increment is the rate times the reciprocal, not the rate divided by 1000. The two
        // can round differently, and the comparison below is exact.
        const float inc = c.hz * (1.0f / 1000.0f);
        float expected = c.startPhase;

        for (int i = 0; i < n; ++i)
        {
            // Each value builds on the previous wrapped one. Computing i * inc instead would round
            // differently and part from the ramp.
            expected = vxdsp::wrapPhase (expected + inc);
            const float got = buf.at (i);
            ASSERT_EQ (std::memcmp (&got, &expected, sizeof (float)), 0) << "sample " << i << ": " << got << " vs " << expected;
        }

        EXPECT_EQ (std::memcmp (&p.phase, &expected, sizeof (float)), 0);
    }
}

// Long ramps over many turns, filled in blocks of uneven length, stay the
// running wrapped sum bit for bit: slow and fast rates, rates whose sums tie
// halfway between two floats in one binade (3355 / 2^25 per sample in
// [0.5, 1), 6711 / 2^26 in [0.25, 0.5)), tiny rates and starts near 0.
TEST (LfoPhasor, LongRampsAreTheRunningWrappedSumBitForBit)
{
    struct Case { double sampleRate; float hz; float startPhase; };
    // With a sample rate of 32768 = 2^15, dividing the rate is exact: 3355 / 1024 Hz becomes 3355
    // / 2^25 per sample.
    const Case cases[] = {
        { 48000.0, 5.0f, 0.0f },
        { 48000.0, 0.01f, 0.9999f },
        { 48000.0, 19.99f, 0.3f },
        { 44100.0, 441.0f, 0.0f },
        { 48000.0, 4800.0f, 0.5f },
        { 48000.0, 23999.0f, 0.1f },
        { 32768.0, 3355.0f / 1024.0f, 0.0f },
        { 32768.0, 6711.0f / 2048.0f, 0.26f },
        { 32768.0, 1.0f, 0.0f },            // 2^-15 per sample: exact sums
        { 48000.0, 1.0e-6f, 0.75f },        // steps that round to nothing
        { 48000.0, 3.0f, 1.0e-30f },
        { 48000.0, 3.0f, 1.0e-40f },        // a subnormal start
        { 48000.0, 0.0f, 0.6f },
    };
    // The uneven lengths move the block ends to changing places in the turn, and the block of one
    // sample checks that the phase is carried over with nothing else to hide it.
    const int blockLengths[] = { 256, 1, 77, 4096, 3 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.sampleRate << ", hz " << c.hz << ", start " << c.startPhase);
        auto p = makePhasor (c.sampleRate, c.hz);
        p.phase = c.startPhase;
        // Taking the phasor's own reciprocal gives the reference an increment with the same
        // rounding.
        const float inc = c.hz * p.inverseSampleRate;
        float expected = c.startPhase;
        int sample = 0;

        // Whole blocks are run, so the loop passes 60000 and stops at 62059 samples: 13 rounds of
        // 4433, then 256, 1, 77 and 4096.
        for (int b = 0; sample < 60000; ++b)
        {
            const int n = blockLengths[b % (int) std::size (blockLengths)];
            Buffer buf (n);
            vxdsp::fillLfoPhaseBlock (p, buf.block(), n);

            for (int i = 0; i < n; ++i, ++sample)
            {
                expected = vxdsp::wrapPhase (expected + inc);
                const float got = buf.at (i);
                ASSERT_EQ (std::memcmp (&got, &expected, sizeof (float)), 0)
                    << "sample " << sample << ": " << got << " vs " << expected;
            }
        }

        EXPECT_EQ (std::memcmp (&p.phase, &expected, sizeof (float)), 0);
    }
}

TEST (LfoPhasor, PhaseOffsetShiftsTheOutputOnly)
{
    auto p = makePhasor (1000.0, 100.0f); // increment 0.1
    p.phaseOffset = 0.25f;

    Buffer buf (10);
    vxdsp::fillLfoPhaseBlock (p, buf.block(), 10);

    // The offset is added on output and wrapped: sample 7 has phase 0.8 and reads 0.05. The stored
    // phase takes ten steps of 0.1, a full turn, and ends near 0 without the offset.
    for (int i = 0; i < 10; ++i)
    {
        const float expected = std::fmod (0.1f * (float) (i + 1) + 0.25f, 1.0f);
        EXPECT_LT (phaseDistance (buf.at (i), expected), 1.0e-5f) << i;
    }
    EXPECT_LT (phaseDistance (p.phase, 0.0f), 1.0e-5f);
}

TEST (LfoPhasor, OneShotStopsJustShortOfTheStart)
{
    {
        auto p = makePhasor (1000.0, 100.0f);
        p.oneShot = true;
        Buffer buf (20);
        // At 0.1 per sample the turn is used up after about ten samples, and the rest of the block
        // holds 0.9999. The next block starts from that held phase and stays there.
        vxdsp::fillLfoPhaseBlock (p, buf.block(), 20);
        EXPECT_NEAR (buf.at (0), 0.1f, 1.0e-6f);
        EXPECT_EQ (buf.at (19), 0.9999f);
        EXPECT_EQ (p.phase, 0.9999f);

        vxdsp::fillLfoPhaseBlock (p, buf.block(), 20);
        EXPECT_EQ (buf.at (0), 0.9999f);
    }
    {
        auto p = makePhasor (1000.0, 100.0f);
        p.oneShot = true;
        // The hold applies to the stored phase before the offset is added, so the output rests at
        // 0.9999 + 0.5 - 1 = 0.4999 while the phase itself stays at 0.9999.
        p.phaseOffset = 0.5f;
        Buffer buf (20);
        vxdsp::fillLfoPhaseBlock (p, buf.block(), 20);
        EXPECT_NEAR (buf.at (0), 0.6f, 1.0e-6f);
        EXPECT_NEAR (buf.at (3), 0.9f, 1.0e-5f);
        EXPECT_LT (buf.at (5), 0.5f); // wrapped through 0
        EXPECT_NEAR (buf.at (19), 0.4999f, 1.0e-5f);
        EXPECT_EQ (p.phase, 0.9999f);

        p.restart();
        EXPECT_EQ (p.phase, 0.0f);
    }
}

TEST (LfoPhasor, TempoAndSync)
{
    vxdsp::LfoPhasor p;
    p.prepare (48000.0);
    // A tempo of 5 is raised to the floor of 10 bpm, which also bounds the samples per beat.
    p.setTempo (5.0f);
    EXPECT_EQ (p.bpm, 10.0f);
    EXPECT_FLOAT_EQ (p.samplesPerBeat, 48000.0f * 60.0f / 10.0f);

    p.setTempo (120.0f);
    p.rate.setCurrentAndTargetValue (1.0f);
    p.phase = 0.3f;
    p.syncToPpq (3.0f);
    EXPECT_EQ (p.phase, 0.3f); // sync off

    p.syncEnabled = true;
    p.syncToPpq (3.0f); // 3 beats at 120 bpm = 1.5 s at 1 Hz
    // 1.5 s at 1 Hz is 1.5 turns, and only the fraction 0.5 is kept.
    EXPECT_NEAR (p.phase, 0.5f, 1.0e-5f);

    // No block has run since, so the current rate is still near 1 Hz. With the target of 4 Hz,
    // 0.55 s makes 2.2 turns and phase 0.2; the current rate would give about 0.55.
    p.setRate (4.0f);
    p.syncToPpq (1.1f); // the target rate counts: 0.55 s x 4 Hz
    EXPECT_NEAR (p.phase, 0.2f, 1.0e-4f);

    // Restarting also ends the glide: the rate is at its target at once.
    p.restart();
    EXPECT_EQ (p.phase, 0.0f);
    EXPECT_EQ (p.rate.getCurrentValue(), 4.0f);
}

TEST (LfoPhasor, NonFiniteRateDoesNotPoisonThePhase)
{
    // An infinite increment would make the wrapped sum NaN, and since each phase builds on the
    // last, it would stay NaN from then on.
    auto p = makePhasor (1000.0, std::numeric_limits<float>::infinity());
    Buffer buf (8);
    vxdsp::fillLfoPhaseBlock (p, buf.block(), 8);
    EXPECT_TRUE (std::isfinite (p.phase));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (std::isfinite (buf.at (i)));
}

TEST (TempoPhasor, PrepareClampsTheBufferAndSampleRate)
{
    struct Case
    {
        double sampleRate;
        juce::uint32 blockSize;
        int bufferSize;
        float sampleRateUsed;
    };

    // The buffer size is kept within 16 to 4096, so 8 becomes 16 and 10000 becomes 4096, and a
    // sample rate of 100 is raised to 1000.
    const Case cases[] = {
        { 48000.0, 512, 512, 48000.0f },
        { 48000.0, 8, 16, 48000.0f },
        { 44100.0, 10000, 4096, 44100.0f },
        { 100.0, 64, 64, 1000.0f },
    };

    for (const auto& c : cases)
    {
        vxdsp::TempoPhasor t;
        t.phase = 0.4f;
        t.prepare ({ c.sampleRate, c.blockSize, 2 });
        EXPECT_EQ (t.buffer.size(), c.bufferSize);
        EXPECT_EQ (t.sampleRate, c.sampleRateUsed);
        EXPECT_EQ (t.phase, 0.0f);
        EXPECT_TRUE (t.prepared);
        EXPECT_FLOAT_EQ (t.samplesPerBeat, c.sampleRateUsed * 0.5f);
    }
}

TEST (TempoPhasor, RampStartsBeforeTheIncrement)
{
    vxdsp::TempoPhasor t;
    t.prepare ({ 1000.0, 64, 1 });
    t.rate.setCurrentAndTargetValue (100.0f); // increment 0.1

    Buffer buf (5);
    t.renderBlock (buf.block(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (buf.at (i), 0.1f * (float) i, 1.0e-6f) << i;
    // This phasor writes before it steps, unlike LfoPhasor, so the stored phase is the sample the
    // next block will begin with.
    EXPECT_NEAR (t.phase, 0.5f, 1.0e-6f);

    // The phase of 0.5 plus 0.75 wraps to 0.25 for the first sample; the stored phase runs on from
    // 0.5 to a full turn.
    t.phaseOffset = 0.75f;
    t.renderBlock (buf.block(), 5);
    const float expected[] = { 0.25f, 0.35f, 0.45f, 0.55f, 0.65f };
    for (int i = 0; i < 5; ++i)
        EXPECT_LT (phaseDistance (buf.at (i), expected[i]), 1.0e-5f) << i;
    EXPECT_LT (phaseDistance (t.phase, 0.0f), 1.0e-5f);

    t.renderBlock (buf.block(), 0);
    EXPECT_LT (phaseDistance (t.phase, 0.0f), 1.0e-5f);
}

TEST (TempoPhasor, StereoChannels)
{
    vxdsp::TempoPhasor t;
    t.prepare ({ 1000.0, 64, 2 });
    t.rate.setCurrentAndTargetValue (100.0f);

    Buffer copy (4, 2);
    t.renderBlock (copy.block(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (copy.at (i, 1), copy.at (i, 0));

    // The first render left the phase at 0.4, so it is reset to give the ramp 0 to 0.3. With half
    // a turn added, the last right sample is 0.8.
    t.phase = 0.0f;
    t.stereoOffset = 0.5f;
    Buffer spread (4, 2);
    t.renderBlock (spread.block(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_LT (phaseDistance (spread.at (i, 1), spread.at (i, 0) + 0.5f), 1.0e-5f) << i;
    EXPECT_NEAR (spread.at (3, 1), 0.8f, 1.0e-5f);
}

TEST (TempoPhasor, SyncToPpq)
{
    vxdsp::TempoPhasor t;
    t.prepare ({ 48000.0, 512, 2 });
    t.rate.setCurrentAndTargetValue (1.0f);
    t.phase = 0.2f;

    t.syncToPpq (1.0f);
    EXPECT_EQ (t.phase, 0.2f);

    t.syncEnabled = true;
    t.syncToPpq (1.0f); // one beat at 120 bpm = 0.5 s
    // The position replaces the phase and is not added to it: 0.5 s at 1 Hz gives 0.5, not 0.7.
    EXPECT_NEAR (t.phase, 0.5f, 1.0e-5f);
}

TEST (SwingWarpTable, StraightSwingKeepsTime)
{
    vxdsp::SwingWarpTable table;
    EXPECT_EQ (table.warp (0.5f), 0.0f); // not built yet

    table.setSwing(); // swing 1 is built on the first call
    for (int k = 0; k <= 100; ++k)
    {
        const float p = (float) k / 100.0f;
        EXPECT_NEAR (table.warp (p), p, 1.0e-5f) << p;
    }
    EXPECT_EQ (table.getTable().size(), 513);
}

TEST (SwingWarpTable, SwingMovesTheSecondStepOfEveryPair)
{

    for (float swing : { 1.5f, 0.6f, 1.2f })
    {
        vxdsp::SwingWarpTable table;
        table.setSwing (swing);

        // The cycle holds eight pairs. With swing 1.2, the first step of pair 2 ends at 5.2 / 16 =
        // 0.325 and must map to 5 / 16 = 0.3125, the place it has without swing.
        for (int k = 0; k < 8; ++k)
        {
            // The first step of pair k takes swing / 2 of the pair.
            const float in = (2.0f * (float) k + swing) / 16.0f;
            EXPECT_NEAR (table.warp (in), (2.0f * (float) k + 1.0f) / 16.0f, 1.0e-3f) << swing << " pair " << k;
            // Pair boundaries stay in place.
            EXPECT_NEAR (table.warp ((float) (2 * k) / 16.0f), (float) (2 * k) / 16.0f, 1.0e-3f);
        }

        EXPECT_EQ (table.warp (0.0f), 0.0f);
        EXPECT_NEAR (table.warp (1.0f), 1.0f, 1.0e-6f);

        // The warp may never run backwards; starting at -1 lets the first value pass.
        float previous = -1.0f;
        for (int k = 0; k <= 1000; ++k)
        {
            const float w = table.warp ((float) k / 1000.0f);
            EXPECT_GE (w, previous);
            previous = w;
        }
    }
}

TEST (SwingWarpTable, WarpBlockTouchesChannelZeroOnly)
{
    vxdsp::SwingWarpTable table;
    table.setSwing (1.5f);

    Buffer buf (3, 2);
    // Both channels get the same input, so warping channel 1 too would show in the middle sample,
    // moving 0.09375 to about 0.0625.
    const float in[] = { 0.0f, 1.5f / 16.0f, 0.5f };
    for (int i = 0; i < 3; ++i)
    {
        buf.buffer.setSample (0, i, in[i]);
        buf.buffer.setSample (1, i, in[i]);
    }

    table.warpBlock (buf.block(), 3);
    EXPECT_NEAR (buf.at (1), 1.0f / 16.0f, 1.0e-3f);
    EXPECT_NEAR (buf.at (2), 0.5f, 1.0e-3f); // sampled table: the knee at the pair boundary rounds slightly
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (buf.at (i, 1), in[i]);
}

TEST (SwingWarpTable, DegenerateSwingStaysFinite)
{
    // Swing 0 or 2 leaves one step of the pair with no width, where a slope would divide by zero;
    // -1 and 5 lie beyond those ends.
    for (float swing : { 0.0f, 2.0f, -1.0f, 5.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        vxdsp::SwingWarpTable table;
        table.setSwing (swing);
        for (int k = 0; k <= 50; ++k)
        {
            const float w = table.warp ((float) k / 50.0f);
            EXPECT_TRUE (std::isfinite (w)) << swing;
            EXPECT_GE (w, 0.0f);
            EXPECT_LE (w, 1.0f + 1.0e-6f);
        }
    }
}

// Moving a phasor on without writing leaves it where a fill leaves it, bit for
// bit, and returns the fill's last phase (and, asked for, its first phase and
// whether it knew every phase in range): forward and backward ramps, a start
// the floor-free step cannot take, start phases, one-shots, a rate gliding
// between blocks, and more samples than the block holds.
TEST (LfoPhasor, AdvanceMovesOnAsTheFillDoes)
{
    struct Case
    {
        const char* name;
        float startPhase, hz, offset;
        bool oneShot;
    };
    // At 90 Hz a turn takes about 533 samples, so the plain one-shot reaches its hold inside block
    // 3, before the rate changes.
    const Case cases[] = { { "forward", 0.2f, 3.1f, 0.0f, false },        { "fast forward", 0.7f, 2400.0f, 0.0f, false },
                           { "backward", 0.1f, -7.0f, 0.0f, false },      { "start of a full turn", 1.0f, 5.0f, 0.0f, false },
                           { "start phase", 0.4f, 11.0f, 0.35f, false },  { "one-shot", 0.0f, 90.0f, 0.0f, true },
                           { "one-shot with start phase", 0.0f, 90.0f, 0.6f, true } };

    for (const auto& c : cases)
    {
        auto filled = makePhasor (48000.0, c.hz);
        filled.phase = c.startPhase;
        filled.phaseOffset = c.offset;
        filled.oneShot = c.oneShot;
        // The copies are taken after the setup, so the three phasors start equal and then move on
        // separately.
        auto advanced = filled;
        auto withFirst = filled;

        Buffer buf (256);
        for (int block = 0; block < 40; ++block)
        {
            // The new rate glides over 14 blocks at 48 kHz, so blocks 5 to 18 each run at a
            // different rate.
            if (block == 5)
            {
                filled.setRate (c.hz * 3.0f);
                advanced.setRate (c.hz * 3.0f);
                withFirst.setRate (c.hz * 3.0f);
            }

            // Every third block asks for 300 samples and gets the 256 the buffer holds. The others
            // ask for 1 to 256, so there is always a last sample to read.
            const int n = block % 3 == 0 ? 300 : 1 + 37 * block % 256;
            const bool inRange = vxdsp::fillLfoPhaseBlock (filled, buf.block(), n);
            const float last = vxdsp::advanceLfoPhaseBlock (advanced, buf.block(), n);
            const float written = buf.at (juce::jmin (n, 256) - 1);

            ASSERT_EQ (std::memcmp (&advanced.phase, &filled.phase, sizeof (float)), 0) << c.name << ", block " << block;
            ASSERT_EQ (std::memcmp (&last, &written, sizeof (float)), 0) << c.name << ", block " << block;
            ASSERT_EQ (advanced.rate.getCurrentValue(), filled.rate.getCurrentValue()) << c.name << ", block " << block;

            // Both results start out wrong, -1 and the opposite of the fill's answer, so a call
            // that fails to set them is caught.
            float first = -1.0f;
            bool knownInRange = ! inRange;
            const float lastToo = vxdsp::advanceLfoPhaseBlock (withFirst, buf.block(), n, first, knownInRange);
            const float writtenFirst = buf.at (0);
            ASSERT_EQ (std::memcmp (&withFirst.phase, &filled.phase, sizeof (float)), 0) << c.name << ", block " << block;
            ASSERT_EQ (std::memcmp (&lastToo, &written, sizeof (float)), 0) << c.name << ", block " << block;
            ASSERT_EQ (std::memcmp (&first, &writtenFirst, sizeof (float)), 0) << c.name << ", block " << block;
            ASSERT_EQ (knownInRange, inRange) << c.name << ", block " << block;
        }
    }
}
