/*
 * Exercises ModOscEngine the way a voice uses it: three engines, for osc 1, osc 2 and the sub,
 * render block by block into one shared OscRig. setUpModOsc puts the rig in a known state, a test
 * changes single parameters, and ModOscVoice starts a note and gathers the left outputs, which are
 * then checked for pitch, period, level or exact equality. The engines are built on a pointer to
 * the rig's oscillator settings, so the rig has to outlive the voice, and a setting changed
 * between two render calls reaches the note that is already sounding.
 */
#include "engine/voice/osc/ModOscEngine.h"
#include "engine/voice/osc/OscTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace osctest;

// Each engine of a ModOscVoice is built with this index, and the display test compares it with
// lastStartedVoice.
constexpr int voiceIndex = 3;

// The three engines of one voice in "Mod OSC" mode, rendered in voice order.
struct ModOscVoice
{
    // The three engines differ in seed, yet two voices built from the same seed match engine by
    // engine. The ring and FM tests need that, because they compare a modulated voice with a plain
    // one sample by sample.
    ModOscVoice (OscRig& r, juce::int64 seed) : rig (r), engines { { &r.osc, voiceIndex, seed }, { &r.osc, voiceIndex, seed + 1 }, { &r.osc, voiceIndex, seed + 2 } }
    {
        for (auto& e : engines)
            e.prepare (rig.spec);
    }

    // The ratios scale the frequency of the note for osc 1 and osc 2: note 69 with 400/440 plays
    // 400 Hz. The sub stays at 1.
    void start (float note, double ratio1 = 1.0, double ratio2 = 1.0)
    {
        const double ratios[3] { ratio1, ratio2, 1.0 };
        for (int i = 0; i < 3; ++i)
            engines[i].startNote (rig.global, note, -1.0f, ratios[i], i);
    }

    // Left channels of osc 1, osc 2 and the sub over `total` samples.
    std::vector<float> out[3];
    // Clears the collected samples first, so `out` holds just the latest call, while the engines
    // carry on from where the previous call left them. A total of blockSize + 10 is rendered as
    // one full block and one of 10 samples.
    void render (int total)
    {
        for (auto& o : out)
            o.clear();
        while ((int) out[0].size() < total)
        {
            const int n = juce::jmin (blockSize, total - (int) out[0].size());
            // All three engines finish a block before the next one begins, osc 1 first: they share
            // the rig's buffers, and in the sync, ring and FM modes osc 2 depends on osc 1.
            for (int i = 0; i < 3; ++i)
            {
                // Engine i gets channels 2i and 2i + 1, so the sub writes to 4 and 5. The pair
                // keeps its full length when n is shorter, which is why only n samples are copied
                // below.
                auto pair = rig.out.getSubsetChannelBlock ((size_t) (2 * i), 2);
                engines[i].renderBlock (pair, { rig.phase, rig.inc, rig.mod, rig.sources, rig.lfo, rig.vibrato, {},
                                                rig.global, 0.0f, n },
                                        rig.work.getSingleChannelBlock (0), rig.work.getSingleChannelBlock (2),
                                        i, i == 1, i == 2);
                out[i].insert (out[i].end(), pair.getChannelPointer (0), pair.getChannelPointer (0) + n);
            }
        }
    }

    OscRig& rig;
    ModOscEngine engines[3];
};

// Both wave arguments end up in a field called wave2, one per unit: wave1 belongs to osc 1 and
// wave2 to osc 2. Full edge, full level and centre pan make the output the raw wave times
// outputGain.
void setUpModOsc (OscRig& rig, int mode, float wave1 = 0.0f, float wave2 = 0.0f)
{
    rig.global.oscMode = 2;
    rig.global.modOscMode = mode;
    for (int u = 0; u < 3; ++u)
    {
        rig.osc.units[u].enabled = true;
        rig.osc.units[u].edge.value = 1.0f;
        rig.global.mixerLevels[u].value = 1.0f;
        rig.global.mixerPans[u].value = 0.5f;
    }
    rig.osc.units[0].wave2 = wave1;
    rig.osc.units[1].wave2 = wave2;
}

// Sum of absolute differences divided by the sum of |a|, so `a` is the reference and swapping the
// arguments changes the result. Two silent signals give 0, and a silent `a` against a sounding `b`
// gives 1. `b` must be at least as long as `a`.
double relativeDifference (const std::vector<float>& a, const std::vector<float>& b, size_t skip = 0)
{
    double diff = 0.0, energy = 0.0;
    for (size_t i = skip; i < a.size(); ++i)
    {
        diff += std::abs (a[i] - b[i]);
        energy += std::abs (a[i]);
    }
    return energy > 0.0 ? diff / energy : (diff > 0.0 ? 1.0 : 0.0);
}

// Compares the signal with itself one period later. With 16384 samples, a period of 120 and a skip
// of 4000, both copies hold 12264 samples. skip + period must not exceed the length.
double periodMismatch (const std::vector<float>& x, size_t period, size_t skip)
{
    std::vector<float> a (x.begin() + (long) skip, x.end() - (long) period), b (x.begin() + (long) (skip + period), x.end());
    return relativeDifference (a, b);
}

// The level curve at 1, centre pan and the engine's 0.3.
const double outputGain = std::sqrt (0.5) * 0.3;
} // namespace

// Tune counts in semitones and octave in twelves: note 60 with tune 7 has to sound as 67, and the
// sub at octave -1 as 48. One second of audio gives the zero-crossing count enough cycles.
TEST (ModOsc, EachOscillatorPlaysItsPitch)
{
    struct Case { float wave; float tune2; float octave3; double note1, note2, note3; };
    const Case cases[] = {
        { 0, 7, -1, 60, 67, 48 }, { 1, -5, 0, 60, 55, 60 }, { 2, 12, 1, 60, 72, 72 },
    };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        OscRig rig (rate);
        setUpModOsc (rig, ModOscEngine::modePlain, c.wave, c.wave);
        rig.osc.units[1].tune.value = c.tune2;
        rig.osc.units[2].octave = c.octave3;
        rig.osc.units[0].pulseWidth.value = rig.osc.units[1].pulseWidth.value = 0.5f;
        ModOscVoice voice (rig, 100);
        voice.start (60.0f);
        voice.render (48000);
        const double expected[3] { c.note1, c.note2, c.note3 };
        // 1200 times log2 of the frequency ratio is the error in cents, so the tolerance of 1.5 is
        // the same musical distance at each pitch.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (1200.0 * std::log2 (zeroCrossingFrequency (voice.out[i], rate) / midiHz (expected[i])), 0.0, 1.5)
                << "wave " << c.wave << " oscillator " << i;
    }
}

TEST (ModOsc, OscTwoIgnoresOscOneWhereTheModeSaysSo)
{
    // Plain mode and "Sync Pitch": osc 2 sounds the same whatever osc 1 does.
    struct Case { int mode; int switchOn; };
    const Case cases[] = { { ModOscEngine::modePlain, 0 }, { ModOscEngine::modeSync, 1 } };
    for (const auto& c : cases)
    {
        std::vector<float> reference;
        // Variant 0 must come first because it fills the reference. Variant 1 switches osc 1 off
        // and variant 2 gives it another wave.
        for (int variant = 0; variant < 3; ++variant)
        {
            OscRig rig (44100.0);
            setUpModOsc (rig, c.mode, variant == 2 ? 1.0f : 0.0f, 0.0f);
            rig.global.modOscSyncMode = c.switchOn;
            rig.global.modOscControl.value = 0.6f;
            rig.osc.units[0].enabled = variant != 1;
            // Puts osc 1 three semitones away from osc 2, so that its wraps fall at other moments
            // and any influence on osc 2 would break the exact equality.
            rig.osc.units[0].tune.value = 3.0f;
            ModOscVoice voice (rig, 200);
            voice.start (57.0f);
            voice.render (8192);
            if (variant == 0)
                reference = voice.out[1];
            else
                EXPECT_EQ (voice.out[1], reference) << "mode " << c.mode << " variant " << variant;
        }
    }
}

// With the switch off, osc 2 restarts with osc 1 and repeats every 48000 / 400 = 120 samples. With
// it on, osc 2 repeats with its own pitch, every 48000 / 600 = 80 samples.
TEST (ModOsc, SyncRepeatsWithTheMasterOrItsOwnPeriod)
{
    // Osc 1 at 400 Hz (period 120 samples at 48 kHz); osc 2 a fifth above.
    const double rate = 48000.0;
    struct Case { int switchOn; float ratioControl; bool followsOsc1; };
    const Case cases[] = { { 0, 0.5f, true }, { 1, 0.3f, false } };
    for (const auto& c : cases)
        for (float wave : { 0.0f, 1.0f, 2.0f })
        {
            OscRig rig (rate);
            setUpModOsc (rig, ModOscEngine::modeSync, 0.0f, wave);
            rig.global.modOscSyncMode = c.switchOn;
            rig.global.modOscControl.value = c.ratioControl;
            ModOscVoice voice (rig, 300);
            // Osc 2 at 440 x 1.5 x 400 / 440 x ... : its own period is 80 samples.
            voice.start (69.0f, 400.0 / 440.0, 600.0 / 440.0);
            voice.render (16384);
            const auto& x = voice.out[1];
            const size_t period = c.followsOsc1 ? 120 : 80;
            EXPECT_LT (periodMismatch (x, period, 4000), 0.05) << c.switchOn << " wave " << wave;
            // The other period has to fail clearly. Without this check a signal that repeats at
            // both periods, such as a constant, would pass.
            EXPECT_GT (periodMismatch (x, c.followsOsc1 ? 80 : 120, 4000), 0.1) << c.switchOn << " wave " << wave;
        }
}

TEST (ModOsc, ControlTables)
{
    OscRig rig (48000.0);
    ModOscEngine engine (&rig.osc, 0, 1);
    engine.prepare (rig.spec);
    // The middle value is the mean of both ends, (0.125 + 8) / 2 = 4.0625, yet the curve is no
    // straight line: a line would give about 1.21 at 0.138, where a ratio near 1 is expected.
    EXPECT_NEAR (engine.syncRatio (0.0f), 0.125f, 1e-5f);
    EXPECT_NEAR (engine.syncRatio (0.5f), 4.0625f, 1e-3f);
    EXPECT_NEAR (engine.syncRatio (1.0f), 8.0f, 1e-5f);
    EXPECT_NEAR (engine.syncRatio (0.138f), 1.0f, 0.05f);
    // "Ring Pitch": notes 16 to 130 whatever note is played.
    EXPECT_NEAR (engine.ringPitchIncrement (0.0f) * 48000.0, midiHz (16.0), 0.01);
    // The increment is in cycles per sample, so multiplying by the rate gives Hz. The tolerance is
    // wider here because note 130 lies near 14.9 kHz, where 1 Hz is a small fraction of a cent.
    EXPECT_NEAR (engine.ringPitchIncrement (1.0f) * 48000.0, midiHz (130.0), 1.0);
}

TEST (ModOsc, RingDepthMixesTheSoftRingProduct)
{
    for (const float depth : { 0.0f, 0.5f, 1.0f })
    {
        // Two rigs with equal settings apart from the mode, and voices with equal seeds: the plain
        // voice delivers the very waves that the ring voice multiplies, so the expected output can
        // be computed from it.
        OscRig plainRig (44100.0), ringRig (44100.0);
        setUpModOsc (plainRig, ModOscEngine::modePlain, 2.0f, 0.0f);
        setUpModOsc (ringRig, ModOscEngine::modeRing, 2.0f, 0.0f);
        ringRig.global.modOscControl.value = depth;
        ModOscVoice plain (plainRig, 400), ring (ringRig, 400);
        plain.start (60.0f);
        ring.start (60.0f);
        double worst = 0.0;
        for (int b = 0; b < 20; ++b)
        {
            plain.render (blockSize);
            ring.render (blockSize);
            // The first 6 ms fade osc 1 in after the outputs, not in its raw wave.
            if (b < 2)
                continue;
            for (int i = 0; i < blockSize; ++i)
            {
                const double x1 = plain.out[0][(size_t) i] / outputGain;
                const double x2 = plain.out[1][(size_t) i] / outputGain;
                // With x1 = x2 = 0.5 the product is 1 and its soft form 1 / (1 + 1) = 0.5. At
                // depth 0.5 the expected value is then 0.5 x 0.5 + 0.5 x 0.5 = 0.5. The soft form
                // stays below 1 in magnitude.
                const double product = 4.0 * x1 * x2;
                const double expected = x2 * (1.0 - depth) + depth * product / (1.0 + std::abs (product));
                worst = std::max (worst, std::abs (ring.out[1][(size_t) i] / outputGain - expected));
            }
        }
        EXPECT_LT (worst, 1e-4) << depth;
    }
}

TEST (ModOsc, FmDepthFollowsTheControlSmoothedUnlessPunch)
{
    for (const bool punch : { false, true })
    {
        OscRig rig (48000.0);
        setUpModOsc (rig, ModOscEngine::modeFm);
        rig.global.modOscFmPunch = punch;
        rig.global.modOscControl.value = 0.0f;
        ModOscVoice voice (rig, 500);
        voice.start (60.0f);
        voice.render (4 * blockSize);
        // Channel 4 of the increment buffer holds the FM depth after a render, so the test reads
        // the depth directly and needs no measurement of the sound.
        EXPECT_FLOAT_EQ (rig.inc.getSample (4, 0), 0.0f);
        rig.global.modOscControl.value = 1.0f;
        voice.render (blockSize);
        // Depth D = 20 c^2; the 15 Hz smoother starts far below 20.
        if (punch)
            EXPECT_FLOAT_EQ (rig.inc.getSample (4, 0), 20.0f);
        else
            EXPECT_LT (rig.inc.getSample (4, 0), 1.0f);
        voice.render (48000);
        // A second later both variants have to sit at 20. A short last block may leave this index
        // with the value of the block before, which has settled as well.
        EXPECT_NEAR (rig.inc.getSample (4, blockSize - 1), 20.0f, 0.01f) << punch;
    }
}

TEST (ModOsc, FmAndFeedbackFmChangeTheWaveButKeepThePitch)
{
    struct Case { int mode; int option; };
    const Case cases[] = { { ModOscEngine::modeFm, 0 }, { ModOscEngine::modeFm, 1 }, { ModOscEngine::modeFeedbackFm, 0 } };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        OscRig plainRig (rate), fmRig (rate);
        setUpModOsc (plainRig, ModOscEngine::modePlain, 2.0f, 2.0f);
        setUpModOsc (fmRig, c.mode, 2.0f, 2.0f);
        fmRig.global.modOscFmOption = c.option;
        // A depth of 20 x 0.12 x 0.12 = 0.288: enough to change the wave by more than a tenth,
        // small enough for the fundamental to stay the strongest partial.
        fmRig.global.modOscControl.value = 0.12f;
        fmRig.global.modOscControl2.value = 0.0f;
        ModOscVoice plain (plainRig, 600), fm (fmRig, 600);
        plain.start (57.0f);
        fm.start (57.0f);
        plain.render (1 << 15);
        fm.render (1 << 15);
        EXPECT_GT (relativeDifference (plain.out[1], fm.out[1], 4096), 0.1) << c.mode << " " << c.option;
        // FM by a zero-mean modulator at osc 2's pitch keeps the period;
        // feedback FM only ever speeds the phase up.
        if (c.mode == ModOscEngine::modeFm)
        {
            EXPECT_NEAR (spectralPeak (fm.out[1], rate) / midiHz (57.0), 1.0, 0.01) << c.mode << " " << c.option;
        }
    }
}

TEST (ModOsc, WaveChangeFadesTheOscillatorIn)
{
    OscRig rig (48000.0);
    setUpModOsc (rig, ModOscEngine::modePlain, 0.0f, 0.0f);
    ModOscVoice voice (rig, 700);
    voice.start (60.0f);
    voice.render (4 * blockSize);
    rig.osc.units[0].wave2 = 1.0f;
    // render clears `out`, so index 0 of the result is the first sample after the wave change.
    voice.render (blockSize);
    const auto& x = voice.out[0];
    float early = 0.0f, late = 0.0f;
    for (int i = 0; i < 8; ++i)
        early = std::max (early, std::abs (x[(size_t) i]));
    // At 48 kHz the fade lasts 288 samples, so from sample 200 on the gain is already above two
    // thirds.
    for (int i = 200; i < blockSize; ++i)
        late = std::max (late, std::abs (x[(size_t) i]));
    // 6 ms fade: 8 samples reach at most 8 / 288 of the level.
    EXPECT_LT (early, 0.04f * (float) outputGain * 2.0f);
    EXPECT_GT (late, 0.5f * (float) outputGain);
}

// Covers osc 2 in sync mode with its master switched off: it still has to sound. A disabled
// oscillator must deliver exact zeros.
TEST (ModOsc, SwitchedOffOscillatorsAndTheSub)
{
    struct Case { bool osc1, osc2; };
    const Case cases[] = { { false, false }, { false, true }, { true, false } };
    for (const auto& c : cases)
    {
        OscRig rig (44100.0);
        setUpModOsc (rig, ModOscEngine::modeSync);
        rig.osc.units[0].enabled = c.osc1;
        rig.osc.units[1].enabled = c.osc2;
        // Stale values in every buffer: an engine that left its output unwritten, or read scratch
        // data it had not filled, would show up as a peak where silence is expected.
        rig.out.fill (3.0f);
        rig.work.fill (3.0f);
        rig.inc.fill (3.0f);
        ModOscVoice voice (rig, 800);
        voice.start (60.0f);
        voice.render (4 * blockSize);
        const bool on[3] { c.osc1, c.osc2, true };   // the sub always plays
        for (int i = 0; i < 3; ++i)
        {
            float peak = 0.0f;
            for (float s : voice.out[i])
            {
                ASSERT_TRUE (std::isfinite (s));
                peak = std::max (peak, std::abs (s));
            }
            if (on[i])
                EXPECT_GT (peak, 0.05f) << i;
            else
                EXPECT_EQ (peak, 0.0f) << i;
        }
    }
}

TEST (ModOsc, DisplayFieldsFollowTheDisplayVoiceEveryFourthBlock)
{
    OscRig rig (44100.0);
    setUpModOsc (rig, ModOscEngine::modePlain, 1.0f, 0.0f);
    rig.osc.units[0].pulseWidth.value = 0.25f;
    rig.osc.units[0].edge.value = 0.75f;
    rig.global.lastStartedVoice = voiceIndex;
    auto& unit = rig.osc.units[0];
    unit.displayChanged = false;
    ModOscVoice voice (rig, 900);
    voice.start (60.0f);
    voice.render (blockSize);
    EXPECT_TRUE (unit.displayChanged.load());
    EXPECT_EQ (unit.displayWave.load(), 1);
    // The display shows the mapped pulse width, 0.8 x 0.25 + 0.1 = 0.3, not the raw parameter.
    EXPECT_FLOAT_EQ (unit.displayShape.load(), 0.8f * 0.25f + 0.1f);
    EXPECT_FLOAT_EQ (unit.displayEdge.load(), 0.75f);

    unit.displayChanged = false;
    unit.edge.value = 0.5f;
    // The first block wrote the fields, so blocks two to four must leave them alone although the
    // edge has changed. The fifth block picks up the new value.
    voice.render (3 * blockSize);
    EXPECT_FALSE (unit.displayChanged.load());
    voice.render (blockSize);
    EXPECT_TRUE (unit.displayChanged.load());
    EXPECT_FLOAT_EQ (unit.displayEdge.load(), 0.5f);

    // Another voice on display: no writes.
    unit.displayChanged = false;
    unit.edge.value = 0.25f;
    rig.global.lastStartedVoice = voiceIndex + 1;
    // Eight blocks span two update slots, so a write by the wrong voice could not be missed
    // through the choice of block.
    voice.render (8 * blockSize);
    EXPECT_FALSE (unit.displayChanged.load());
}

// Bit 0 of the variant selects the high or the low extreme together with the sync switch and the
// sub wave, and bit 1 the FM option. Variant 2 adds punch and a zero edge. The modes are raw
// numbers, so a further mode needs a higher loop bound.
TEST (ModOsc, EveryModeStaysFiniteUnderExtremeSettingsAtAllRates)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int mode = 0; mode <= 4; ++mode)
            for (int variant = 0; variant < 4; ++variant)
                for (float wave : { 0.0f, 1.0f, 2.0f })
                {
                    OscRig rig (rate);
                    // Variant 3 hands osc 2 the wave number 7, outside the 0 to 2 used elsewhere;
                    // the engine has to cope with it.
                    setUpModOsc (rig, mode, 2.0f - wave, variant == 3 ? 7.0f : wave);
                    const bool high = (variant & 1) != 0;
                    rig.global.modOscSyncMode = variant & 1;
                    rig.global.modOscFmOption = (variant >> 1) & 1;
                    rig.global.modOscFmPunch = variant == 2;
                    rig.global.modOscControl.value = high ? 1.0f : 0.0f;
                    rig.global.modOscControl2.value = high ? 1.0f : 0.5f;
                    rig.global.subWave = variant & 1;
                    for (int u = 0; u < 3; ++u)
                    {
                        rig.osc.units[u].octave = high ? 2.0f : -2.0f;
                        rig.osc.units[u].tune.value = high ? 12.0f : -12.0f;
                        rig.osc.units[u].pulseWidth.value = high ? 1.0f : 0.0f;
                        rig.osc.units[u].edge.value = variant == 2 ? 0.0f : 1.0f;
                        rig.global.vibratoDepths[u].value = 1.0f;
                    }
                    // Without the bend, the high case already reaches 127 + 24 + 24 + 12 = note
                    // 187, around 400 kHz and above half of every tested rate. The low case falls
                    // to note -60, about a quarter of a hertz.
                    rig.global.transpose = high ? 24.0f : -24.0f;
                    rig.global.pitchBendUp = 48.0f;
                    rig.global.pitchBendValue = high ? 1.0f : 0.0f;
                    rig.global.vibratoRateHz = 20.0f;
                    ModOscVoice voice (rig, 1000 + variant);
                    voice.start (high ? 127.0f : 0.0f);
                    for (int b = 0; b < 8; ++b)
                    {
                        voice.render (blockSize);
                        for (const auto& o : voice.out)
                            for (float s : o)
                                ASSERT_TRUE (std::isfinite (s) && std::abs (s) < 10.0f)
                                    << rate << " mode " << mode << " variant " << variant << " wave " << wave;
                    }
                }
}
