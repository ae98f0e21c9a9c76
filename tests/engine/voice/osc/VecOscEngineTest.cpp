/*
 * Checks VecOscEngine, which mixes four wavetable units by a point in a square, and the
 * WavetableLevelReader that feeds it. VecRig ties the parts together: OscData writes table levels
 * into memory the readers also see, and the engine reads through them into one stereo pair per
 * unit. Tables are loaded and settings made first, then start begins the note and each renderBlock
 * moves phases, path and rotation on. Tests look either at the samples or at the engine's state
 * after a block, so the number and size of blocks rendered is part of what they expect.
 */
#include "engine/voice/osc/OscModeTestRig.h"
#include "engine/voice/osc/VecOscEngine.h"
#include "engine/voice/osc/WavetableLevelReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
// One sample more than a cycle: the last is the wrap sample, so reading between the final sample
// and the start of the cycle needs no special case.
constexpr int levelLength = UserWavetableSlot::tableSize + 1;

// Rig with memory for four wavetables, shared by the data object that fills it and the readers
// that play it. The base class is built first, so data exists by the time the engine takes its
// address.
struct VecRig : OscModeRig
{
    explicit VecRig (double rate, int block = 256) : OscModeRig (rate, block)
    {
        global.oscMode = 4;
        for (int k = 0; k < VecOscEngine::numUnits; ++k)
        {
            // This constructor allocates the memory but does not clear it, hence the clear that
            // follows. The block itself is only a view.
            levels[k] = juce::dsp::AudioBlock<float> (levelMemory[k], UserWavetableSlot::maxLevels, levelLength);
            levels[k].clear();
            data.setWavetableBlock (levels[k], k);
            readers[k].setLevelView (levels[k]);
        }
        engine.prepare (spec);
        engine.setGainBlocks (gains, pans);
    }

    // One level holding a sine cycle (the band-limited form of a pure sine).
    void loadSine (int slot)
    {
        std::vector<float> cycle (UserWavetableSlot::tableSize);
        for (size_t i = 0; i < cycle.size(); ++i)
            cycle[i] = 0.999f * (float) std::sin (juce::MathConstants<double>::twoPi * (double) i / (double) cycle.size());
        data.clearWavetableLevels (slot);
        // The old levels are dropped first, so the table holds exactly one. Its limit, 2/3 of a
        // cycle per sample, is above half the sample rate.
        data.appendWavetableLevel (cycle.data(), 2.0 / 3.0, slot);
    }

    void start (float note) { engine.startNote (global, note, -1.0f, 1.0); }

    void renderBlock (int n)
    {
        // The four units write to channels 0 to 7; channel 8 is the first one past them and can
        // serve as a separate block.
        engine.renderBlock (readers, osc, osc.getSingleChannelBlock (8), pair (8),
                            { phase, inc, mod, sources, lfo, vibrato, {}, global, 0.0f, n });
    }

    // Renders `total` samples; returns the left channel of unit `unit`.
    std::vector<float> render (int total, int unit = 0)
    {
        // Every call renders all four units and keeps one of them. It continues from where the
        // last call stopped, so calls for different units return different stretches of time.
        std::vector<float> result;
        while ((int) result.size() < total)
        {
            const int n = juce::jmin (blockSize, total - (int) result.size());
            renderBlock (n);
            const float* l = osc.getChannelPointer ((size_t) (2 * unit));
            result.insert (result.end(), l, l + n);
        }
        return result;
    }

    void setPath (int mode)
    {
        global.vectorControlMode = 1;
        global.pathMode = mode;
        global.pathGlobalTime.value = 0.0f;   // 10 ms per segment
        // The points differ in both coordinates, so the final position tells which one the path
        // has reached.
        const float points[5][2] = { { 0.1f, 0.2f }, { 0.3f, 0.4f }, { 0.5f, 0.6f }, { 0.7f, 0.8f }, { 0.9f, 0.95f } };
        for (int i = 0; i < 5; ++i)
            global.setPathPoint (i, points[i][0], points[i][1]);
    }

    // The segments (from, to) in the order the path plays them over `total` samples.
    std::vector<std::pair<int, int>> segments (int total)
    {
        // The segment is read once per block, after rendering, so a segment that began and ended
        // within one block would go unseen. Repeats are merged; with five blocks per segment, five
        // equal readings become one entry.
        std::vector<std::pair<int, int>> result;
        for (int done = 0; done < total; done += blockSize)
        {
            renderBlock (blockSize);
            const std::pair<int, int> s { engine.getPathFromPoint(), engine.getPathToPoint() };
            if (result.empty() || result.back() != s)
                result.push_back (s);
        }
        return result;
    }

    static float peak (const std::vector<float>& x)
    {
        float p = 0.0f;
        for (const float v : x)
            p = std::max (p, std::abs (v));
        return p;
    }

    // Owns the samples that the blocks in levels point into, so the two have to live equally long.
    juce::HeapBlock<char> levelMemory[VecOscEngine::numUnits];
    juce::dsp::AudioBlock<float> levels[VecOscEngine::numUnits];
    WavetableLevelReader readers[VecOscEngine::numUnits];
    VecOscEngine engine { &data, 99 };
};
} // namespace

TEST (VecOsc, MixingLaw)
{
    VecRig rig (48000.0);
    struct Case { float x, y; float w[4]; float tolerance; };
    // Plain bilinear mixing would put 0.375, 0.375, 0.125, 0.125 at (0.5, 0.75). The expected
    // values are slightly off that, by up to 0.005, and the tolerance is tight enough to tell the
    // two apart. Entry 0 belongs to the corner (0, 1), entry 1 to (1, 1) and entry 2 to (0, 0).
    const Case cases[] = {
        { 0.5f, 0.5f, { 0.25f, 0.25f, 0.25f, 0.25f }, 0.0f },     // exactly a quarter each
        { 0.0f, 1.0f, { 0.996f, 0.0f, 0.004f, 0.0f }, 0.0006f },
        { 0.5f, 0.75f, { 0.370f, 0.375f, 0.128f, 0.127f }, 0.0012f },
        { 1.0f, 1.0f, { 0.0f, 1.0f, 0.0f, 0.004f }, 0.0006f },
        { 0.0f, 0.0f, { 0.0f, 0.0f, 1.0f, 0.0f }, 0.0006f },   // unit 3 takes all
    };
    for (const auto& c : cases)
    {
        float w[4];
        rig.engine.mixWeightsFor (c.x, c.y, w);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR (w[k], c.w[k], c.tolerance) << c.x << ", " << c.y << " unit " << k + 1;
    }
}

TEST (VecOsc, ReaderPicksTheLevelAndInterpolates)
{
    juce::HeapBlock<char> memory;
    juce::dsp::AudioBlock<float> storage (memory, UserWavetableSlot::maxLevels, levelLength);
    storage.clear();
    OscData data;
    data.setWavetableBlock (storage, 0);
    data.clearWavetableLevels (0);

    // Ten levels as a full-band table gives them: limits (2/3) / 1023 x 2^i;
    // level i holds the constant i + ramp so its samples identify it.
    std::vector<float> samples (UserWavetableSlot::tableSize);
    // The limits double from level to level: 0.00065, 0.0013, 0.0026, 0.0052 and so on up to 0.334
    // for level 9.
    for (int i = 0; i < 10; ++i)
    {
        for (size_t s = 0; s < samples.size(); ++s)
            samples[s] = (float) i + (float) s / 2048.0f;
        data.appendWavetableLevel (samples.data(), (2.0 / 3.0) / 1023.0 * std::pow (2.0, i), 0);
    }

    WavetableLevelReader reader;
    reader.setLevelView (storage);
    // Has to come after the levels are appended, so that the reader learns of all ten.
    reader.takeLevels (data.userWavetables[0]);
    ASSERT_EQ (reader.getLevelCount(), 10);

    struct Case { double increment; int level; };
    // The chosen level is the first whose limit is above the increment. For 0.5 there is none, as
    // the last limit is 0.334, so the choice stops at level 9.
    const Case cases[] = {
        { 0.0001, 0 },                    // below the first limit
        { (2.0 / 3.0) / 1023.0, 1 },      // at a limit: the next level
        { 0.004, 3 },                     // limits 0.0026 < 0.004 < 0.0052
        { 0.5, 9 },                       // at most the last level
    };
    for (const auto& c : cases)
    {
        reader.chooseLevel (c.increment);
        EXPECT_EQ (reader.getCurrentLevel(), c.level) << c.increment;
    }

    reader.chooseLevel (0.004);
    float phases[] = { 0.0f, 0.5f, 0.25f / 2048.0f, 0.99999f };
    // Replaces each phase by its sample, in place. On level 3, phase 0.5 lands on sample 1024 and
    // gives 3 + 1024 / 2048 = 3.5. Phase 0.99999 is position 2047.98, nearly at the wrap sample,
    // so the result is about 3.02.
    reader.readWave (phases, 4);
    EXPECT_FLOAT_EQ (phases[0], 3.0f);
    EXPECT_FLOAT_EQ (phases[1], 3.5f);
    EXPECT_NEAR (phases[2], 3.0f + 0.25f / 2048.0f, 1.0e-6f);
    // The last interval interpolates towards the wrap sample (a copy of sample 0).
    EXPECT_LT (phases[3], 4.0f);

    // A table without levels reads as zeros whatever the storage holds.
    data.clearWavetableLevels (0);
    // The reader has to take the levels again to see that the table is now empty.
    reader.takeLevels (data.userWavetables[0]);
    float more[] = { 0.3f, 0.6f };
    reader.readWave (more, 2);
    EXPECT_EQ (more[0], 0.0f);
    EXPECT_EQ (more[1], 0.0f);
}

TEST (VecOsc, UnitsPlayTheirWavetableAtThePitch)
{
    struct Case { double rate; float note; int unit; float octave; float tune; double expectedNote; };
    // The expected note is the played one plus 12 per octave plus the tune: 60 + 7 = 67, and 81 -
    // 24 = 57. The four rows also cover each unit and each sample rate once.
    const Case cases[] = {
        { 44100.0, 69.0f, 0, 0.0f, 0.0f, 69.0 },
        { 48000.0, 57.0f, 1, 1.0f, 0.0f, 69.0 },
        { 96000.0, 60.0f, 2, 0.0f, 7.0f, 67.0 },
        { 192000.0, 81.0f, 3, -2.0f, 0.0f, 57.0 },
    };
    for (const auto& c : cases)
    {
        VecRig rig (c.rate);
        rig.loadSine (c.unit);
        // Solo leaves the unit's mix weight at 0.25, as the peak check below shows: 0.999 x 0.25 x
        // 0.7071 x 0.3 = 0.053.
        rig.global.soloOscillator = c.unit;
        rig.global.vectorOscs[c.unit].octave = c.octave;
        rig.global.vectorOscs[c.unit].tune.value = c.tune;
        rig.start (c.note);
        const auto x = rig.render ((int) (0.25 * c.rate), c.unit);
        const double hz = osctest::zeroCrossingFrequency (x, c.rate, (size_t) (0.05 * c.rate));
        EXPECT_NEAR (OscModeRig::cents (hz, osctest::midiHz (c.expectedNote)), 0.0, 1.0) << c.rate;
        // Weight 0.25 at the centre, pan law sqrt (0.5), output factor 0.3.
        EXPECT_NEAR (VecRig::peak (x), 0.999f * 0.25f * std::sqrt (0.5f) * 0.3f, 0.004f) << c.rate;
    }
}

// A unit's wave does not depend on whether another unit's pitch moves in the
// block (which makes every unit's increments be read sample by sample).
TEST (VecOsc, SteadyUnitsPlayTheSameBesideAMovingPitch)
{
    // Two rigs with equal settings. Only unit 3 of the first one gets tune changes, so a
    // difference in any other unit must come from sharing a block with it.
    VecRig moving (48000.0), still (48000.0);
    for (auto* rig : { &moving, &still })
    {
        for (int k = 0; k < 4; ++k)
            rig->loadSine (k);
        rig->global.vectorOscs[1].tune.value = 3.0f;
        rig->start (57.0f);
    }

    for (int b = 0; b < 12; ++b)
    {
        // Every other block unit 3's tune steps, and glides there within the
        // block; the other units jump an octave (no glide) in one of those.
        if (b % 2 == 0)
            moving.global.vectorOscs[2].tune.value = 0.25f * (float) b;
        // Block 8 is also one in which unit 3's tune changes, from 1.5 to 2, so the jumps are
        // tested beside a moving pitch.
        if (b == 8)
            for (auto* rig : { &moving, &still })
            {
                rig->global.vectorOscs[0].octave = 1.0f;
                rig->global.vectorOscs[1].octave = -1.0f;
                rig->global.vectorOscs[3].octave = 2.0f;
            }
        moving.renderBlock (256);
        still.renderBlock (256);
        // Index 2 is left out, since that unit is meant to differ. The others must match exactly,
        // not just closely.
        for (const int unit : { 0, 1, 3 })
            for (int c = 0; c < 2; ++c)
            {
                const float* a = moving.osc.getChannelPointer ((size_t) (2 * unit + c));
                const float* e = still.osc.getChannelPointer ((size_t) (2 * unit + c));
                for (int i = 0; i < 256; ++i)
                    ASSERT_EQ (a[i], e[i]) << "block " << b << ", unit " << unit + 1 << ", channel " << c << " at " << i;
            }
    }
}

TEST (VecOsc, SoloAndSilentTables)
{
    VecRig rig (48000.0);
    for (int k = 0; k < 4; ++k)
        rig.loadSine (k);
    rig.global.soloOscillator = 2;
    rig.start (60.0f);
    rig.render (4096);
    for (int k = 0; k < 4; ++k)
    {
        const auto pairPeak = rig.osc.getSubsetChannelBlock ((size_t) (2 * k), 2).findMinAndMax();
        // A soloed unit peaks near 0.053, so 0.04 shows that it really plays.
        if (k == 2)
            EXPECT_GT (pairPeak.getEnd(), 0.04f);
        else
            EXPECT_EQ (pairPeak.getEnd() - pairPeak.getStart(), 0.0f) << "unit " << k + 1;
    }

    // Replacing the table by one without levels silences the unit.
    rig.data.clearWavetableLevels (2);
    // The note is not started again, so the running engine has to notice the empty table. Only the
    // last 1024 of 4096 samples must be zero, which leaves the unit time to fall silent.
    const auto after = rig.render (4096, 2);
    EXPECT_EQ (VecRig::peak (std::vector<float> (after.end() - 1024, after.end())), 0.0f);
}

TEST (VecOsc, StartPhasesAndLinks)
{
    VecRig rig (48000.0);
    auto& v = rig.global.vectorOscs;

    v[0].phasePosition = 1;    // phase 0
    // Positions from 1 count up through the cycle, and 361 would be a full turn. The phase stops
    // just short of 1 because it has to stay within one cycle.
    v[1].phasePosition = 361;  // phase 0.99997
    v[1].phaseLink = false;
    // On its own this position would give about a quarter of a cycle. The link overrides it, so
    // the check below expects unit 1's phase, 0.
    v[2].phasePosition = 91;
    v[2].phaseLink = true;     // follows unit 1
    v[3].phasePosition = 0;    // random
    v[3].phaseLink = false;
    rig.start (60.0f);
    EXPECT_FLOAT_EQ (rig.engine.getUnitPhase (0), 0.0f);
    EXPECT_NEAR (rig.engine.getUnitPhase (1), 0.99997f, 1.0e-5f);
    EXPECT_FLOAT_EQ (rig.engine.getUnitPhase (2), 0.0f);
    const float randomPhase = rig.engine.getUnitPhase (3);
    rig.start (60.0f);
    // A second start must draw a new random phase, not repeat the first.
    EXPECT_NE (rig.engine.getUnitPhase (3), randomPhase);

    // A random first phase is shared by every linked unit.
    v[0].phasePosition = 0;
    v[1].phaseLink = true;
    rig.start (60.0f);
    EXPECT_EQ (rig.engine.getUnitPhase (1), rig.engine.getUnitPhase (0));
    EXPECT_EQ (rig.engine.getUnitPhase (2), rig.engine.getUnitPhase (0));
}

TEST (VecOsc, PathModesPlayTheirSegmentOrder)
{
    using Segments = std::vector<std::pair<int, int>>;
    struct Case { int mode; Segments expected; };
    // Mode 0 stops at the last point, mode 1 closes the ring through (4, 0), and mode 2 turns
    // round at both ends without repeating a point.
    const Case cases[] = {
        { 0, { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 } } },
        { 1, { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 0 }, { 0, 1 }, { 1, 2 } } },
        { 2, { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 3 }, { 3, 2 }, { 2, 1 }, { 1, 0 }, { 0, 1 } } },
    };
    for (const auto& c : cases)
    {
        VecRig rig (48000.0, 96);   // 480 samples (10 ms) per segment: five blocks each
        rig.setPath (c.mode);
        rig.start (60.0f);
        // Stops one block short of the end of the last expected segment, before the path can move
        // on to another. Four segments take 4 x 480 - 96 = 1824 samples, or 19 blocks.
        const auto played = rig.segments ((int) c.expected.size() * 480 - 96);
        EXPECT_EQ (played, c.expected) << "mode " << c.mode;
    }

    // "Once" arrives at the fifth point and stays there.
    VecRig rig (48000.0, 96);
    rig.setPath (0);
    rig.start (60.0f);
    // One second, far more than the 40 ms the four segments last.
    rig.segments (48000);
    EXPECT_NEAR (rig.engine.getLastX(), 0.9f, 1.0e-6f);
    EXPECT_NEAR (rig.engine.getLastY(), 0.95f, 1.0e-6f);
    // Segments count from 0, so the counter rests on the fourth and last.
    EXPECT_EQ (rig.engine.getPathSegmentCounter(), 3);
}

TEST (VecOsc, PathStartsAtTheFirstPointAndRescalesItsRemainder)
{
    VecRig rig (48000.0, 100);
    rig.setPath (0);
    rig.global.pathGlobalTime.value = 1.0f;   // about 1 s per segment
    rig.start (60.0f);

    // The first block already advances the first segment by its length.
    rig.renderBlock (100);
    // Read after a block has been rendered, and converted to whole samples by cutting off the
    // fraction.
    const float seconds = rig.engine.getPathSegmentSeconds();
    const int samples = (int) (seconds * 48000.0f);
    EXPECT_NEAR (rig.engine.getPathPosition(), 100.0f / (float) samples, 1.0e-6f);
    for (int b = 0; b < 99; ++b)
        rig.renderBlock (100);
    // 100 blocks of 100 samples have passed by now, a little over a fifth of a segment that lasts
    // about one second.
    const float position = rig.engine.getPathPosition();
    EXPECT_NEAR (position, 10000.0f / (float) samples, 1.0e-4f);

    // A new time keeps the position and stretches only the rest.
    rig.global.pathGlobalTime.value = 0.5f;
    rig.renderBlock (100);
    const float newSeconds = rig.engine.getPathSegmentSeconds();
    ASSERT_LT (newSeconds, seconds);
    // Only the part still to go is measured with the new time. At position 0.2 and a new length of
    // 24000 samples, 19200 would be left, and a block of 100 would move the position by 100 x 0.8
    // / 19200, about 0.0042.
    const int rest = (int) (newSeconds * 48000.0f * (1.0f - position));
    EXPECT_NEAR (rig.engine.getPathPosition(), position + 100.0f * (1.0f - position) / (float) rest, 1.0e-4f);
    // An exact comparison, so the remainder has to be cut to whole samples in the same way as
    // above.
    EXPECT_EQ (rig.engine.getPathSamplesLeft(), rest - 100);
}

TEST (VecOsc, RotationCirclesThePoint)
{
    VecRig rig (48000.0);
    rig.global.rotationEnabled = true;
    rig.global.rotationWidth.value = 0.0f;
    rig.global.rotationPhase = 0.25f;
    rig.start (60.0f);
    rig.render (256);
    // No width: no offset, but the rotation still turns.
    EXPECT_FLOAT_EQ (rig.engine.getLastX(), 0.5f);
    EXPECT_FLOAT_EQ (rig.engine.getLastY(), 0.5f);
    EXPECT_FLOAT_EQ (rig.engine.getMixWeight (0), 0.25f);
    // One block is short enough for the phase to grow without wrapping back to 0.
    EXPECT_GT (rig.engine.getRotationPhase(), 0.25f);

    rig.global.rotationWidth.value = 0.5f;   // radius 0.25
    // The distance from the centre is checked after each of 20 blocks, so the radius has to hold
    // while the angle changes.
    for (int b = 0; b < 20; ++b)
    {
        rig.render (256);
        EXPECT_NEAR (std::hypot (rig.engine.getLastX() - 0.5f, rig.engine.getLastY() - 0.5f), 0.25f, 0.002f);
    }
}

TEST (VecOsc, ExtremeSettingsStayFinite)
{
    // Each rate is run with both control modes, the point set directly and the point moved along
    // the path.
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const int control : { 0, 1 })
        {
            VecRig rig (rate, 64);
            for (int k = 0; k < 4; ++k)
            {
                rig.loadSine (k);
                auto& v = rig.global.vectorOscs[k];
                // Even units are pushed up and odd ones down. With note 127 and the transpose this
                // makes 187 and 115 on paper, and -12 for the odd units when note 0 is played.
                v.octave = k % 2 == 0 ? 2.0f : -2.0f;
                v.tune.value = k % 2 == 0 ? 12.0f : -12.0f;
                v.volume.source1 = 8;
                v.volume.depth1 = 1.0f;
                // Source and depth are written straight into the fields, so the flags have to be
                // brought up to date by hand.
                v.volume.updateModulationFlags();
            }
            rig.global.vectorControlMode = control;
            rig.global.pathMode = 2;
            rig.global.pathTimeIndividual = true;
            rig.global.rotationEnabled = true;
            rig.global.rotationWidth.value = 1.0f;
            rig.global.rotationFreeSpeed.value = 1.0f;
            rig.global.rotationSpeedMultiplier = 20.0f;
            rig.global.vectorX.source1 = 8;
            rig.global.vectorX.depth1 = 1.0f;
            rig.global.vectorX.updateModulationFlags();
            rig.global.vibratoRateHz = 1000.0f;
            rig.global.vibratoDepths[0].value = 1.0f;
            rig.global.transpose = 24.0f;
            // The modulation input holds NaN throughout, and none of it may reach the output.
            rig.mod.getSingleChannelBlock (0).fill (std::numeric_limits<float>::quiet_NaN());
            rig.start (127.0f);
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE (OscModeRig::allFinite (rig.render ((int) (0.02 * rate), k), 1.0f)) << rate;
            // Starts on the same rig, so the low note also has to cope with whatever state the
            // high one left behind.
            rig.start (0.0f);
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE (OscModeRig::allFinite (rig.render ((int) (0.02 * rate), k), 1.0f)) << rate;
        }
    }
}
