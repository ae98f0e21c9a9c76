/*
 * Plays notes through ThreeOscEngine and checks pitch, gain, pan, wave shape, phase and vibrato
 * against worked-out numbers. A test fills an OscRig through setUpUnit, builds the engine on the
 * rig's settings, starts a note and then collects blocks with renderThree. Engines on one rig
 * share its phase, increment and LFO blocks, so these show the values of the engine rendered last,
 * and unit 0 has to render before a unit that relies on the LFO it writes.
 */
#include "engine/voice/osc/OscTestRig.h"
#include "engine/voice/osc/ThreeOscEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using namespace osctest;

struct Stereo
{
    std::vector<float> left, right;
};

// Renders `total` samples of one 3OSC engine into its pair of the rig's output.
Stereo renderThree (OscRig& rig, ThreeOscEngine& engine, int total, int unit = 0, float glide = 0.0f,
                    bool vibratoWave = true)
{
    Stereo result;
    while ((int) result.left.size() < total)
    {
        const int n = juce::jmin (blockSize, total - (int) result.left.size());
        // Unit u owns channels 2u and 2u + 1, so unit 1 renders into channels 2 and 3.
        auto pair = rig.out.getSubsetChannelBlock ((size_t) (2 * unit), 2);
        engine.renderBlock (pair, { rig.phase, rig.inc, rig.mod, rig.sources, rig.lfo, rig.vibrato, {}, rig.global, glide, n },
                            rig.work.getSingleChannelBlock (0), rig.work.getSingleChannelBlock (1), unit, vibratoWave);
        // The next pass renders into the same channels, so the samples are copied out first. The
        // last block may be shorter than blockSize, and only its n samples are taken.
        result.left.insert (result.left.end(), pair.getChannelPointer (0), pair.getChannelPointer (0) + n);
        result.right.insert (result.right.end(), pair.getChannelPointer (1), pair.getChannelPointer (1) + n);
    }
    return result;
}

// A rig in mode 1 with unit `unit` enabled at full level, centred.
void setUpUnit (OscRig& rig, int unit, float wave, int unison = 0)
{
    rig.global.oscMode = 1;
    rig.osc.units[unit].enabled = true;
    rig.osc.units[unit].wave = wave;
    // Counts the voices added to voice 0: 0 plays one voice, 6 plays seven.
    rig.osc.units[unit].unisonCount = unison;
    rig.global.mixerLevels[unit].value = 1.0f;
    rig.global.mixerPans[unit].value = 0.5f;
}
} // namespace

TEST (ThreeOsc, PitchOfEachWaveOctaveAndUnison)
{
    // The expected note is the played one plus 12 per octave: 57 with octave 1 gives 69, and 81
    // with octave -2 gives 57.
    struct Case { float wave; int unison; float octave; float note; double expectedNote; };
    const Case cases[] = {
        { 0, 0, 0, 69, 69 }, { 1, 0, 0, 69, 69 }, { 2, 0, 0, 69, 69 }, { 3, 0, 0, 69, 69 },
        { 3, 0, 1, 57, 69 }, { 0, 0, -2, 81, 57 }, { 2, 0, 2, 45, 69 },
        { 3, 2, 0, 69, 69 }, { 0, 6, 0, 60, 60 }, { 2, 6, 1, 48, 60 },
    };
    for (const auto& c : cases)
    {
        const double rate = 48000.0;
        OscRig rig (rate);
        setUpUnit (rig, 1, c.wave, c.unison);
        rig.osc.units[1].octave = c.octave;
        rig.osc.units[1].detune.value = 0.0f;
        ThreeOscEngine engine (&rig.osc, 5);
        engine.prepare (rig.spec);
        engine.startNote (rig.global, c.note, -1.0f, 1.0, 1);
        const auto x = renderThree (rig, engine, 1 << 15, 1);
        EXPECT_EQ (engine.getVoiceCount(), c.unison + 1);
        // Detune 0 still spreads the unison by up to about 10 cents around voice 0.
        const double f = c.unison == 0 ? zeroCrossingFrequency (x.left, rate) : spectralPeak (x.left, rate);
        // The error is in cents, 1200 x log2 of the frequency ratio. A single voice has clean zero
        // crossings and must be within 1.5 cents; detuned voices beat against each other, so their
        // pitch is taken from the spectrum's peak with a wider limit.
        EXPECT_NEAR (1200.0 * std::log2 (f / midiHz (c.expectedNote)), 0.0, c.unison == 0 ? 1.5 : 12.0)
            << "wave " << c.wave << " unison " << c.unison << " octave " << c.octave << ": " << f;
    }
}

TEST (ThreeOsc, UnisonGainAndWidthLaw)
{
    struct Case { int unison; double gain; };
    // Gain of each single voice by unison count, before panning. It falls more slowly than one
    // over the number of voices: three voices at 0.2445 add up to 0.7335, against 0.35 for one.
    const Case cases[] = { { 0, 0.35 }, { 2, 0.2445 }, { 4, 0.1894 }, { 6, 0.1601 } };
    for (const auto& c : cases)
    {
        OscRig rig (44100.0);
        setUpUnit (rig, 0, 3, c.unison);
        ThreeOscEngine engine (&rig.osc, 7);
        engine.prepare (rig.spec);
        engine.startNote (rig.global, 60.0f, -1.0f, 1.0, 0);
        renderThree (rig, engine, blockSize);
        // The gain block already includes the centre pan, sqrt (0.5) per side: for one voice 0.35
        // x 0.7071 = 0.2475.
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (engine.getGainBlock().getSample (ch, 10), c.gain * std::sqrt (0.5), 5e-4) << c.unison;
    }

    struct WidthCase { float width; int voice; double left, right; };
    // Left and right are a constant-power pair, their squares adding up to 1, as in 0.010001 +
    // 0.989999. Width 0 puts the voices in the centre; at width 1 voices 5 and 6 mirror each other
    // on opposite sides.
    const WidthCase widths[] = {
        { 0.0f, 3, std::sqrt (0.5), std::sqrt (0.5) }, { 0.0f, 6, std::sqrt (0.5), std::sqrt (0.5) },
        { 1.0f, 5, std::sqrt (0.010001), std::sqrt (0.989999) }, { 1.0f, 6, std::sqrt (0.989999), std::sqrt (0.010001) },
        { 1.0f, 1, std::sqrt (1 - 0.663333), std::sqrt (0.663333) },
    };
    for (const auto& w : widths)
    {
        OscRig rig (44100.0);
        setUpUnit (rig, 0, 0, 6);
        rig.osc.units[0].width.value = w.width;
        ThreeOscEngine engine (&rig.osc, 8);
        engine.prepare (rig.spec);
        engine.startNote (rig.global, 60.0f, -1.0f, 1.0, 0);
        renderThree (rig, engine, blockSize);
        // The square-root curve is a table: allow its interpolation error near 0.
        EXPECT_NEAR (engine.getVoiceGain (w.voice, 0), w.left, 0.02) << w.width << " voice " << w.voice;
        EXPECT_NEAR (engine.getVoiceGain (w.voice, 1), w.right, 0.02) << w.width << " voice " << w.voice;
    }
}

TEST (ThreeOsc, WaveShapesAtTheStartOfACycle)
{
    // Phase start 0: the first sample is already one increment ahead.
    struct Case { float wave; int sign; };
    // The sign is the direction the wave leaves zero in: wave 3 falls first, waves 0 and 2 rise.
    // Wave 1, the pulse, has no such slope and is tested by its duty below.
    const Case cases[] = { { 0, 1 }, { 2, 1 }, { 3, -1 } };
    for (const auto& c : cases)
    {
        OscRig rig (48000.0);
        setUpUnit (rig, 0, c.wave);
        rig.osc.units[0].phaseStart = 0.0f;
        ThreeOscEngine engine (&rig.osc, 9);
        engine.prepare (rig.spec);
        engine.startNote (rig.global, 45.0f, -1.0f, 1.0, 0);   // 110 Hz
        const auto x = renderThree (rig, engine, 2000);
        const double gain = 0.35 * std::sqrt (0.5);
        // One increment is 110 / 48000 = 0.0023 of a cycle, so the first sample must be near zero,
        // yet already on the right side of it. Sample 5 must lie further out in the same
        // direction.
        EXPECT_LT (std::abs (x.left[0]), 0.05 * gain) << c.wave;
        EXPECT_GT (c.sign * x.left[0], 0.0f) << c.wave;
        EXPECT_GT (c.sign * (x.left[5] - x.left[0]), 0.0f) << c.wave;
        // Peak level: the level curve at 1 x 0.35 x the centre pan gain.
        float peak = 0.0f;
        // 2000 samples cover about four and a half cycles of 436 samples, enough to meet both
        // extremes of the wave.
        for (float s : x.left)
            peak = std::max (peak, std::abs (s));
        EXPECT_NEAR (peak, gain, gain * 0.02) << c.wave;
        // Exact equality holds because the single voice is panned to the centre and both sides get
        // the same gain.
        EXPECT_EQ (x.left, x.right);
    }
}

TEST (ThreeOsc, PulseDutyFollowsTheInvertedWidthMapping)
{
    struct Case { float pw; double highFraction; };
    // The high part shrinks as the setting grows: 0.94 - 0.88 x pw gives all three rows, for
    // instance 0.94 - 0.44 = 0.5.
    const Case cases[] = { { 0.5f, 0.5 }, { 1.0f, 0.06 }, { 0.0f, 0.94 } };
    for (const auto& c : cases)
    {
        OscRig rig (48000.0);
        setUpUnit (rig, 0, 1);
        rig.osc.units[0].pulseWidth.value = c.pw;
        ThreeOscEngine engine (&rig.osc, 10);
        engine.prepare (rig.spec);
        engine.startNote (rig.global, 45.0f, -1.0f, 1.0, 0);
        const auto x = renderThree (rig, engine, 48000);
        // The pulse is DC-free: high at 2 - 2w, low at -2w; high while the phase is below w.
        int high = 0;
        // Counting signs is enough, since the low level stays below zero and the high level above
        // it for a duty between 0 and 1. The first 0.1 s is left out, so a start-up transient
        // cannot shift the count.
        for (size_t i = 4800; i < x.left.size(); ++i)
            high += x.left[i] > 0.0f ? 1 : 0;
        EXPECT_NEAR ((double) high / (double) (x.left.size() - 4800), c.highFraction, 0.01) << c.pw;
    }
}

TEST (ThreeOsc, PhaseStartSetsVoiceZeroOthersStartInTheirRanges)
{
    OscRig rig (44100.0);
    setUpUnit (rig, 0, 0, 6);
    rig.osc.units[0].phaseStart = 0.5f;   // synth_osc1_phpos 51
    // Row v is the allowed start range of voice v. The ranges do not overlap, which keeps the
    // voices apart in phase. Row 0 is not read, because voice 0 takes phaseStart exactly.
    const float ranges[7][2] = { { 0, 0.138f }, { 0.14f, 0.278f }, { 0.28f, 0.418f }, { 0.42f, 0.558f },
                                 { 0.56f, 0.698f }, { 0.7f, 0.838f }, { 0.84f, 0.981f } };
    ThreeOscEngine engine (&rig.osc, 11);
    // Starting the note again and again tests the ranges on more than one set of start phases.
    // Nothing is rendered, so getPhase still returns the start values.
    for (int note = 0; note < 20; ++note)
    {
        engine.startNote (rig.global, 60.0f, -1.0f, 1.0, 0);
        EXPECT_FLOAT_EQ (engine.getPhase (0), 0.5f);
        for (int v = 1; v < 7; ++v)
        {
            EXPECT_GE (engine.getPhase (v), ranges[v][0]) << v;
            EXPECT_LE (engine.getPhase (v), ranges[v][1]) << v;
        }
    }
}

TEST (ThreeOsc, SilentOrDisabledOscillatorWritesZerosAndStandsStill)
{
    // Two ways to silence the unit, a mixer level of 0 first and then the enabled flag; both must
    // freeze the phase.
    for (const bool disable : { false, true })
    {
        OscRig rig (44100.0);
        setUpUnit (rig, 0, 0);
        rig.osc.units[0].phaseStart = 0.25f;
        if (disable)
            rig.osc.units[0].enabled = false;
        else
            rig.global.mixerLevels[0].value = 0.0f;
        ThreeOscEngine engine (&rig.osc, 12);
        engine.prepare (rig.spec);
        engine.startNote (rig.global, 60.0f, -1.0f, 1.0, 0);
        // Fills the output with a value other than zero, so the check below passes only if the
        // engine writes the zeros itself.
        rig.out.fill (7.0f);
        const auto x = renderThree (rig, engine, 3 * blockSize);
        for (float s : x.left)
            ASSERT_EQ (s, 0.0f);
        EXPECT_FLOAT_EQ (engine.getPhase (0), 0.25f);

        rig.osc.units[0].enabled = true;
        rig.global.mixerLevels[0].value = 1.0f;
        const auto y = renderThree (rig, engine, blockSize);
        // Resumes where it stood: one increment past the start phase.
        const float dt = (float) (midiHz (60.0) / 44100.0);
        // The unit has not been restarted, so its first phase is 0.25 plus one increment, 261.63 /
        // 44100 = 0.0059, or about 0.2559. Had the phase run on through the three silent blocks,
        // it would be somewhere else.
        EXPECT_NEAR (rig.phase.getSample (0, 0), 0.25f + dt, 1e-4f);
        EXPECT_GT (std::abs (y.left[100]), 0.0f);
    }
}

TEST (ThreeOsc, VibratoReachesEveryUnisonVoiceAndUnitZeroFillsTheLfoWhenOff)
{
    const double rate = 48000.0;
    OscRig rig (rate);
    setUpUnit (rig, 0, 3);
    rig.osc.units[0].enabled = false;   // still writes the LFO
    setUpUnit (rig, 1, 3, 6);
    rig.global.vibratoDepths[1].value = 1.0f;
    rig.global.vibratoRateHz = 5.0f;
    ThreeOscEngine first (&rig.osc, 13), second (&rig.osc, 14);
    first.prepare (rig.spec);
    second.prepare (rig.spec);
    first.startNote (rig.global, 69.0f, -1.0f, 1.0, 0);
    second.startNote (rig.global, 69.0f, -1.0f, 1.0, 1);
    // The bounds start beyond any real increment, so the first value read replaces both.
    float lo[7], hi[7];
    std::fill (lo, lo + 7, 1e9f);
    std::fill (hi, hi + 7, 0.0f);
    for (int b = 0; b < 300; ++b)
    {
        // The order matters: unit 0 writes the LFO block, which unit 1 then uses. The increments
        // read below are those of unit 1, because it renders last.
        renderThree (rig, first, blockSize, 0);
        renderThree (rig, second, blockSize, 1);
        // The first 21 blocks are left out, so the extremes come from settled vibrato.
        if (b > 20)
            for (int v = 0; v < 7; ++v)
                for (int i = 0; i < blockSize; ++i)
                {
                    lo[v] = std::min (lo[v], rig.inc.getSample (v, i));
                    hi[v] = std::max (hi[v], rig.inc.getSample (v, i));
                }
    }
    // At full depth the increment swings 15 percent either way, so highest over lowest is 1.15 /
    // 0.85 = 1.353. The ratio does not depend on a voice's own detuning, which lets one number
    // serve all seven.
    for (int v = 0; v < 7; ++v)
        EXPECT_NEAR (hi[v] / lo[v], 1.15 / 0.85, 0.03) << "voice " << v;
}

TEST (ThreeOsc, ExtremeSettingsStayFiniteAtAllRates)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        struct Setting { float note, octave, tune, bend, pw, detune, width; };
        // On paper the first row adds up to note 235: 127 + 24 for the octaves + 12 tune + 24
        // transpose + 48 bend. The second goes down to -108 in the same way.
        const Setting settings[] = {
            { 127, 2, 12, 1, 0.0f, 1.0f, 1.0f }, { 0, -2, -12, -1, 1.0f, 0.0f, 0.0f }, { 127, 2, 12, 1, 1.0f, 1.0f, 0.5f },
        };
        // Wave 9 lies outside the four shapes used elsewhere and must still give finite output.
        for (const auto& s : settings)
            for (float wave : { 0.0f, 1.0f, 2.0f, 3.0f, 9.0f })
            {
                OscRig rig (rate);
                for (int u = 0; u < 3; ++u)
                {
                    setUpUnit (rig, u, wave, 6);
                    rig.osc.units[u].octave = s.octave;
                    rig.osc.units[u].tune.value = s.tune;
                    rig.osc.units[u].pulseWidth.value = s.pw;
                    rig.osc.units[u].detune.value = s.detune;
                    rig.osc.units[u].width.value = s.width;
                    rig.global.vibratoDepths[u].value = 1.0f;
                }
                // Takes its sign from the bend, so that both push the pitch the same way.
                rig.global.transpose = 24.0f * s.bend;
                rig.global.pitchBendValue = s.bend;
                rig.global.pitchBendUp = 48.0f;
                rig.global.pitchBendDown = 48.0f;
                rig.global.vibratoRateHz = 20.0f;
                ThreeOscEngine e0 (&rig.osc, 20), e1 (&rig.osc, 21), e2 (&rig.osc, 22);
                ThreeOscEngine* engines[] = { &e0, &e1, &e2 };
                for (int u = 0; u < 3; ++u)
                {
                    engines[u]->prepare (rig.spec);
                    engines[u]->startNote (rig.global, s.note, 0.0f, 1.0, u);
                }
                for (int b = 0; b < 20; ++b)
                    for (int u = 0; u < 3; ++u)
                    {
                        // The limit of 10 is far above the level of a single unit. It is there to
                        // catch a runaway signal, not to check loudness.
                        const auto x = renderThree (rig, *engines[u], blockSize, u, 0.3f);
                        for (const auto* ch : { &x.left, &x.right })
                            for (float v : *ch)
                                ASSERT_TRUE (std::isfinite (v) && std::abs (v) < 10.0f) << rate << " wave " << wave;
                    }
            }
    }
}

// The unison voices read the LFO's phases (vibratoWave false) to the same
// samples as its wave, with and without vibrato.
TEST (ThreeOsc, VibratoFromLfoPhasesMatchesTheWave)
{
    for (const float depth : { 0.0f, 0.7f })
    {
        Stereo result[2];
        for (int variant = 0; variant < 2; ++variant)
        {
            OscRig rig (48000.0);
            setUpUnit (rig, 0, 0, 2);
            rig.global.vibratoRateHz = 5.0f;
            rig.global.vibratoDepths[0].value = depth;
            // Both variants build the engine with the same number 9 and the same settings, so only
            // the way the vibrato is read can make their output differ.
            ThreeOscEngine engine (&rig.osc, 9);
            engine.prepare (rig.spec);
            engine.startNote (rig.global, 57.0f, -1.0f, 1.0, 0);
            // Variant 0 reads the LFO as a wave, variant 1 reads its phases.
            result[variant] = renderThree (rig, engine, 20 * blockSize, 0, 0.0f, variant == 0);
        }
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& a = channel == 0 ? result[0].left : result[0].right;
            const auto& b = channel == 0 ? result[1].left : result[1].right;
            // Has to stop the test on a mismatch, since memcmp below reads a.size() samples from
            // both vectors.
            ASSERT_EQ (a.size(), b.size());
            EXPECT_EQ (std::memcmp (a.data(), b.data(), a.size() * sizeof (float)), 0) << "depth " << depth;
        }
    }
}
