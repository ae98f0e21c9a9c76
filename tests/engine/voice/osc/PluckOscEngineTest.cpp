/*
 * Checks a plucked-string voice engine by rendering audio from it and measuring pitch, decay,
 * level and settled filter settings. A rig holds two engines that read one shared set of unit and
 * global settings: a test edits those settings, starts both engines, then pulls samples from one
 * of them block by block. Engine state carries over between renders, so a test can change a
 * setting, the envelope or the release in mid-note and measure what follows. The last test leaves
 * the rig out and compares the string's filters run by the block with the same filters run by the
 * sample.
 */
#include "engine/voice/osc/OscModeTestRig.h"
#include "engine/voice/osc/PluckOscEngine.h"
#include "engine/voice/osc/TptBellFilter.h"
#include "engine/voice/osc/VxPluckPosFilter.h"
#include "engine/voice/osc/VxPluckResonator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Both engines keep a pointer to the same `data`, so a test can change a unit after construction
// or in mid-note. Engine h uses unit h and writes the channel pair that starts at 2h.
struct PluckRig : OscModeRig
{
    // The base is built before the engines, so `&data` is valid here. Fixed seeds make runs
    // repeatable, and the second engine takes the next seed.
    explicit PluckRig (double rate, int block = 256, juce::int64 seed = 7) : OscModeRig (rate, block),
        plucks { PluckOscEngine (&data, seed), PluckOscEngine (&data, seed + 1) }
    {
        global.oscMode = 5;
        data.units[0].enabled = true;
        data.units[1].enabled = true;
        for (int h = 0; h < 2; ++h)
        {
            global.mixerLevels[h].value = 1.0f;
            global.mixerPans[h].value = 0.5f;
        }
        env = juce::dsp::AudioBlock<float> (envMem, 1, (size_t) block);
        // The envelope stays fully open until a test refills this block; rendering reads it for
        // every block and does not reset it.
        env.fill (1.0f);
        for (auto& p : plucks)
        {
            // An engine has to be prepared before it is played: a release before this call is
            // ignored, as the release test checks.
            p.prepare (spec);
            p.setGainBlocks (gains, pans);
        }
    }

    void start (float note, float velocity = 1.0f)
    {
        for (int h = 0; h < 2; ++h)
            plucks[h].startNote (global, note, -1.0f, velocity, 1.0, h);
    }

    // Renders `total` samples of pluck h; returns its left channel.
    std::vector<float> render (int total, int h = 0)
    {
        // Consecutive calls continue the same note, since only the result vector is new and the
        // engine keeps its state.
        std::vector<float> result;
        while ((int) result.size() < total)
        {
            // The last block is cut to what is left, and no block is longer than the envelope
            // memory. With 4410 samples and blocks of 256, that is 17 full blocks and one of 58.
            const int n = juce::jmin (blockSize, total - (int) result.size());
            plucks[h].renderBlock (pair (2 * h), { phase, inc, mod, sources, lfo, vibrato, env, global, 0.0f, n }, h);
            const float* l = osc.getChannelPointer ((size_t) (2 * h));
            // Copied out after each block because the next one writes to the same channel.
            result.insert (result.end(), l, l + n);
        }
        return result;
    }

    // Takes the half-open range [from, to). It must not be empty, as the mean divides by its
    // length, and `to` must not pass the end of x.
    static double rms (const std::vector<float>& x, size_t from, size_t to)
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i)
            sum += (double) x[i] * x[i];
        return std::sqrt (sum / (double) (to - from));
    }

    // Owns the samples that `env` only points to, so it has to live as long as the block does.
    juce::HeapBlock<char> envMem;
    juce::dsp::AudioBlock<float> env;
    PluckOscEngine plucks[2];
};
} // namespace

// The key is the note plus 12 per octave plus the transpose, held to 0..127: 57 + 12 gives 69, 120
// + 24 + 24 = 168 gives 127, and 3 - 24 - 24 = -45 gives 0.
TEST (PluckOsc, StringKeyAndDelay)
{
    struct Case { double rate; float note; float octave; float transpose; int key; };
    const Case cases[] = {
        { 44100.0, 69.0f, 0.0f, 0.0f, 69 },
        { 48000.0, 57.0f, 1.0f, 0.0f, 69 },
        { 96000.0, 81.0f, 0.0f, -12.0f, 69 },
        { 192000.0, 120.0f, 2.0f, 24.0f, 127 },   // limited to 127
        { 44100.0, 3.0f, -2.0f, -24.0f, 0 },      // and to 0
    };
    for (const auto& c : cases)
    {
        PluckRig rig (c.rate);
        rig.data.units[0].octave = c.octave;
        rig.global.transpose = c.transpose;
        rig.start (c.note);
        EXPECT_EQ (rig.plucks[0].getStringKey(), c.key);
        const double hz = osctest::midiHz (c.key);
        // The delay is expected one sample short of the period: at 44100 Hz and 440 Hz the period
        // is 100.23 samples and the delay about 99.23. The tolerance is one percent of the period,
        // here about one sample.
        EXPECT_NEAR (rig.plucks[0].getStringDelay(), (float) (c.rate / hz - 1.0), 0.01f * (float) (c.rate / hz));
        // Key and delay are read straight after the note start, the frequency only once a block
        // has been rendered.
        rig.render (256);
        EXPECT_NEAR (rig.plucks[0].getStringFrequency(), hz, hz * 1.0e-5) << c.rate;
    }
}

TEST (PluckOsc, SoundsAtTheStringPitchAtEveryRate)
{
    struct Case { double rate; float note; };
    const Case cases[] = { { 44100.0, 69.0f }, { 48000.0, 57.0f }, { 96000.0, 76.0f }, { 192000.0, 69.0f } };
    for (const auto& c : cases)
    {
        PluckRig rig (c.rate);
        rig.data.units[0].pluckDecay.value = 1.0f;
        rig.start (c.note);
        // The floor of 16384 samples matters only for rates below 40960 Hz; the lowest rate here
        // already gives 17640.
        const auto x = rig.render (juce::jmax ((int) (0.4 * c.rate), 1 << 14));
        // The strongest partial (the fundamental or, with the comb, a low
        // harmonic) lies on the string's harmonic series.
        const double f0 = osctest::midiHz (c.note);
        const double hz = osctest::spectralPeak (x, c.rate);
        // A peak at 880 Hz for a 440 Hz string counts as harmonic 2, and 880 / 2 is then compared
        // with 440 in cents.
        const double harmonic = std::round (hz / f0);
        // A peak below half the fundamental rounds to 0, so this stops the test before the
        // division by `harmonic`.
        ASSERT_GE (harmonic, 1.0);
        EXPECT_LE (harmonic, 3.0);
        EXPECT_NEAR (OscModeRig::cents (hz / harmonic, f0), 0.0, 5.0) << c.rate;
        EXPECT_TRUE (OscModeRig::allFinite (x, 4.0f));
    }
}

TEST (PluckOsc, TuneAndFineMoveTheString)
{
    PluckRig rig (48000.0);
    auto& unit = rig.data.units[0];
    unit.tune.value = 3.0f;
    unit.fine.value = 1.0f;            // half a semitone
    rig.global.fineTune = 50.0f;       // half a semitone more
    rig.start (60.0f);
    rig.render (256);
    // 60 + 3 from tune + 0.5 from the unit's fine + 0.5 from the master fine = 64.
    EXPECT_NEAR (rig.plucks[0].getStringFrequency(), osctest::midiHz (64.0), 0.01);

    // A modulated tune moves in whole semitones: floor (amount x 12.5 + tune).
    unit.tune.source1 = 4;             // velocity
    unit.tune.depth1 = 1.0f;
    unit.tune.updateModulationFlags();
    unit.fine.value = 0.0f;
    rig.global.fineTune = 0.0f;
    // Source 4 is read from sample 3 of the block. At 0.5 the tune is floor (0.5 x 12.5 + 3) =
    // floor (9.25) = 9 semitones, which is the 3 + 6 expected below.
    rig.sources.setSample (0, 3, 0.5f);
    rig.render (256);
    // The master fine is the note start's: still half a semitone.
    EXPECT_NEAR (rig.plucks[0].getStringFrequency(), osctest::midiHz (60.0 + 3.0 + 6.0 + 0.5), 0.01);
    rig.sources.setSample (0, 3, 1.0f);
    // The full amount would give floor (12.5 + 3) = 15 semitones. The limit of 12 leaves 60 + 12 +
    // 0.5 = 72.5.
    rig.render (256);
    EXPECT_NEAR (rig.plucks[0].getStringFrequency(), osctest::midiHz (72.5), 0.01);   // at most 12 semitones
}

namespace
{
// Seconds for the string's fundamental to fall by 60 dB: the level at the
// string frequency in Hann-windowed 20 ms frames, a straight line fitted to
// its fall from 10 to 40 dB below the loudest frame.
double sixtyDecibelTime (const std::vector<float>& x, double rate, double hz)
{
    // At 48000 Hz a frame is 960 samples, and frames start 480 apart, so neighbours overlap by
    // half.
    const int frame = (int) (0.02 * rate);
    std::vector<double> times, levels;
    for (int start = 0; start + frame <= (int) x.size(); start += frame / 2)
    {
        // Correlates the frame with a cosine and a sine at the one frequency of interest. The sum
        // of squares does not depend on the phase of the string, so frames can be compared
        // directly.
        double re = 0.0, im = 0.0;
        for (int i = 0; i < frame; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / frame);
            const double phase = juce::MathConstants<double>::twoPi * hz * (start + i) / rate;
            re += w * x[(size_t) (start + i)] * std::cos (phase);
            im += w * x[(size_t) (start + i)] * std::sin (phase);
        }
        times.push_back ((start + frame / 2) / rate);
        // The tiny offset keeps the logarithm finite for a silent frame, which comes out at -3000
        // dB.
        levels.push_back (10.0 * std::log10 (re * re + im * im + 1.0e-300));
    }

    // Starting at the loudest frame leaves the build-up of the note out of the fit.
    const auto loudest = (size_t) (std::max_element (levels.begin(), levels.end()) - levels.begin());
    double n = 0.0, st = 0.0, sl = 0.0, stt = 0.0, stl = 0.0;
    for (size_t k = loudest; k < levels.size(); ++k)
    {
        // Frames in the first 10 dB are skipped, and the first frame more than 40 dB down ends the
        // fit, so later ripples or the numerical floor cannot bend the line.
        const double below = levels[loudest] - levels[k];
        if (below > 40.0)
            break;
        if (below < 10.0)
            continue;
        n += 1.0; st += times[k]; sl += levels[k]; stt += times[k] * times[k]; stl += times[k] * levels[k];
    }
    // Too few points for a line give 0, which fails the caller's check because its shortest
    // expected time is 0.5 s. Input shorter than one frame ends here too.
    if (n < 4.0)
        return 0.0;
    // Least-squares slope of level over time. A slope of -30 dB per second gives -60 / -30 = 2 s;
    // a level that does not fall gives infinity.
    const double slope = (n * stl - st * sl) / (n * stt - st * st);   // dB per second
    return slope < 0.0 ? -60.0 / slope : std::numeric_limits<double>::infinity();
}
} // namespace

TEST (PluckOsc, StringFallsSixtyDecibelsInTheSetDecayTime)
{
    struct Case { double rate; float note; float decay; bool ampEnv; double seconds; };
    const Case cases[] = {
        { 48000.0, 69.0f, 0.0f, false, 0.5 },  { 48000.0, 69.0f, 0.5f, false, 2.25 },
        { 48000.0, 69.0f, 1.0f, false, 4.0 },  { 48000.0, 45.0f, 0.0f, false, 0.5 },
        { 48000.0, 45.0f, 1.0f, false, 4.0 },  { 48000.0, 57.0f, 0.3f, false, 1.55 },
        { 48000.0, 81.0f, 0.0f, false, 0.5 },  { 44100.0, 57.0f, 1.0f, false, 4.0 },
        { 96000.0, 76.0f, 1.0f, false, 4.0 },  { 48000.0, 69.0f, 1.0f, true, 0.5 },
    };
    for (const auto& c : cases)
    {
        PluckRig rig (c.rate);
        rig.data.units[0].pluckDecay.value = c.decay;
        rig.data.units[0].pluckAmpEnv = c.ampEnv;
        rig.start (c.note);
        auto x = rig.render (rig.blockSize);
        // In amplitude-envelope mode the noise goes on under the envelope:
        // closing it after the first block leaves the string to ring out.
        rig.env.fill (0.0f);
        // The fit needs only the first 40 dB, two thirds of the set time. For 4 s this renders 5
        // s, while 40 dB are reached after about 2.7 s.
        const auto rest = rig.render ((int) (c.rate * (c.seconds * 1.2 + 0.2)));
        x.insert (x.end(), rest.begin(), rest.end());

        // Measured at the frequency the engine reports, so a small tuning offset does not read as
        // a lower level.
        const double measured = sixtyDecibelTime (x, c.rate, rig.plucks[0].getStringFrequency());
        EXPECT_NEAR (measured, c.seconds, 0.12 * c.seconds)
            << c.rate << " Hz, note " << c.note << ", decay " << c.decay << (c.ampEnv ? ", envelope mode" : "");
    }
}

TEST (PluckOsc, HighNotesWithLongDecaysStayBoundedAndDieAway)
{
    // The loop gain stays below 1 where the set time is out of reach.
    for (const float note : { 93.0f, 108.0f, 127.0f })
    {
        PluckRig rig (44100.0);
        rig.data.units[0].pluckDecay.value = 1.0f;
        rig.start (note);
        const auto x = rig.render (4 * 44100);
        EXPECT_LT (rig.plucks[0].getLoopGain(), 1.0f);
        EXPECT_TRUE (OscModeRig::allFinite (x, 4.0f)) << note;
        // The fourth second has to lie at least 20 dB below the first tenth of a second.
        EXPECT_LT (PluckRig::rms (x, 3 * 44100, 4 * 44100), 0.1 * PluckRig::rms (x, 0, 4410)) << note;
    }
}

TEST (PluckOsc, ExcitationBurstOrSteadyNoise)
{
    PluckRig rig (44100.0);
    // 441 samples are 10 ms at 44100 Hz.
    EXPECT_EQ (rig.plucks[0].getExcitationLength(), 441);

    // Amplitude-envelope mode: the noise goes on under the envelope, so a
    // short loop keeps sounding; with the envelope at 0 nothing sounds.
    rig.data.units[0].pluckAmpEnv = true;
    rig.start (57.0f);
    const auto held = rig.render (44100);
    // This window opens 40000 samples in, long after a 441-sample burst would have ended, so the
    // sound in it comes from noise that is still being fed.
    EXPECT_GT (PluckRig::rms (held, 40000, 44100), 0.01);

    PluckRig silent (44100.0);
    silent.data.units[0].pluckAmpEnv = true;
    silent.env.fill (0.0f);
    silent.start (57.0f);
    const auto muted = silent.render (44100);
    EXPECT_EQ (PluckRig::rms (muted, 0, 44100), 0.0);

    // Plucked mode: a legato change retunes (and clears) the string without a
    // new burst, so it falls silent.
    PluckRig plucked (44100.0);
    plucked.start (57.0f);
    const auto before = plucked.render (4410);
    for (auto& p : plucked.plucks)
        p.startLegatoNote (plucked.global, 60.0f, 57.0f, 1.0);
    EXPECT_EQ (plucked.plucks[0].getStringKey(), 60);
    const auto after = plucked.render (8820);
    // The first 4410 samples after the change are left out, and the rest must be 40 dB below the
    // original note.
    EXPECT_LT (PluckRig::rms (after, 4410, 8820), 0.01 * PluckRig::rms (before, 0, 4410));
}

TEST (PluckOsc, PositionTrebleAndBodySettings)
{
    struct Case { float position; float combFraction; float treble; float body; };
    const Case cases[] = { { 0.0f, 1.0f / 20.0f, 0.5f, 0.5f }, { 1.0f, 0.5f, 1.0f, 0.0f }, { 0.5f, 1.0f / 11.0f, 0.0f, 1.0f } };
    for (const auto& c : cases)
    {
        PluckRig rig (48000.0);
        auto& unit = rig.data.units[0];
        unit.pluckPosition.value = c.position;
        unit.pluckTreble.value = c.treble;
        unit.pluckBody.value = c.body;
        rig.start (60.0f);
        rig.render (256);
        EXPECT_NEAR (rig.plucks[0].getCombDelay(), rig.plucks[0].getStringDelay() * c.combFraction, 1.0e-3f);
        EXPECT_FLOAT_EQ (rig.plucks[0].getTrebleGainDecibels(), 10.0f * c.treble);
        EXPECT_FLOAT_EQ (rig.plucks[0].getBodyGainDecibels(), 6.0f * c.body);
    }
}

TEST (PluckOsc, BellFilterResponse)
{
    // 0 dB, Q 1: the response rises by about 6 dB around the cutoff (y = x + band).
    auto gainAt = [] (float gainDb, double hz)
    {
        TptBellFilter f;
        f.setSampleRate (48000.0f);
        f.setCutoff (1000.0f);
        f.setGainDecibels (gainDb);
        // The coefficients are worked out from the three settings above, so this comes after them
        // and before processing.
        f.updateCoefficients();
        std::vector<float> x (48000);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) i / 48000.0);
        float* channels[] = { x.data() };
        juce::dsp::AudioBlock<float> block (channels, 1, x.size());
        f.process (juce::dsp::ProcessContextReplacing<float> (block));
        double peak = 0.0;
        // Only the second half is searched, when the filter's starting transient has died away.
        for (size_t i = 24000; i < x.size(); ++i)
            peak = std::max (peak, (double) std::abs (x[i]));
        return 20.0 * std::log10 (peak);
    };
    EXPECT_NEAR (gainAt (0.0f, 1000.0), 6.0, 0.3);
    EXPECT_NEAR (gainAt (0.0f, 30.0), 0.0, 0.3);
    // A gain of 6 dB means A = 10^(6/40), about 1.41, which is 3 dB at the low end; A squared is
    // the full 6 dB at the top.
    EXPECT_NEAR (gainAt (6.0f, 30.0), 6.0 * 0.5, 0.3);     // low end raised by A
    // At 20 kHz the samples fall on only twelve phases, 30 degrees apart, so the largest one can
    // read up to 0.3 dB below the true peak. The wider tolerance covers that.
    EXPECT_NEAR (gainAt (6.0f, 20000.0), 6.0, 0.5);        // top by A squared
}

TEST (PluckOsc, VelocitySensitivity)
{
    auto peakFor = [] (float sensitivity, float velocity, bool ampEnv)
    {
        // The same seed for each call gives the same noise, so a ratio of two peaks is purely the
        // ratio of the velocity gains.
        PluckRig rig (48000.0, 256, 11);
        rig.data.units[0].pluckVelocity = sensitivity;
        rig.data.units[0].pluckAmpEnv = ampEnv;
        rig.start (60.0f, velocity);
        const auto x = rig.render (4800);
        float p = 0.0f;
        for (const float v : x)
            p = std::max (p, std::abs (v));
        return p;
    };
    // These cases fit a gain of 1 - sensitivity x (1 - velocity): sensitivity 1 at velocity 0.5
    // and sensitivity 0.5 at velocity 0 both give 0.5. In envelope mode velocity leaves the level
    // alone.
    EXPECT_FLOAT_EQ (peakFor (0.0f, 0.5f, false), peakFor (0.0f, 1.0f, false));
    EXPECT_NEAR (peakFor (1.0f, 0.5f, false) / peakFor (1.0f, 1.0f, false), 0.5f, 1.0e-5f);
    EXPECT_NEAR (peakFor (0.5f, 0.0f, false) / peakFor (0.5f, 1.0f, false), 0.5f, 1.0e-5f);
    EXPECT_FLOAT_EQ (peakFor (1.0f, 0.5f, true), peakFor (1.0f, 1.0f, true));
}

TEST (PluckOsc, ReleaseFadesToSilenceAndDisabledIsSilent)
{
    PluckRig rig (48000.0);
    rig.data.units[0].pluckDecay.value = 1.0f;
    rig.start (57.0f);
    rig.render (4800);
    rig.plucks[0].release (0.05f);
    EXPECT_TRUE (rig.plucks[0].isReleased());
    // x begins at the release. A fade of 0.05 s is 2400 samples at 48000 Hz, so the first 1200
    // must still sound and everything from 2400 on must be exactly zero.
    const auto x = rig.render (9600);
    EXPECT_GT (PluckRig::rms (x, 0, 1200), 1.0e-3);
    for (size_t i = 2400; i < x.size(); ++i)
        ASSERT_EQ (x[i], 0.0f) << i;

    // The note is started again after the unit is switched off, and engine 1 is the one rendered
    // because it reads this unit.
    rig.data.units[1].enabled = false;
    rig.start (57.0f);
    for (const float v : rig.render (4800, 1))
        ASSERT_EQ (v, 0.0f);

    // Before prepare a release does nothing.
    PluckOscEngine fresh (nullptr, 3);
    fresh.release (1.0f);
    EXPECT_FALSE (fresh.isReleased());
}

TEST (PluckOsc, ExtremeSettingsStayFinite)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const float note : { 0.0f, 127.0f })
        {
            for (const bool ampEnv : { false, true })
            {
                PluckRig rig (rate, 128);
                for (int h = 0; h < 2; ++h)
                {
                    auto& unit = rig.data.units[h];
                    unit.pluckAmpEnv = ampEnv;
                    unit.pluckDecay.value = 1.0f;
                    unit.pluckTreble.value = 1.0f;
                    unit.pluckBody.value = 1.0f;
                    // The two engines cover both ends of the position range in one pass, which is
                    // why both are rendered below.
                    unit.pluckPosition.value = h == 0 ? 0.0f : 1.0f;
                    unit.octave = note > 64.0f ? 2.0f : -2.0f;
                    unit.tune.value = note > 64.0f ? 12.0f : -12.0f;
                    unit.pluckDecay.source1 = 8;
                    unit.pluckDecay.depth1 = 1.0f;
                    unit.pluckDecay.updateModulationFlags();
                }
                rig.global.fineTune = note > 64.0f ? 100.0f : -100.0f;
                rig.global.vibratoRateHz = 1000.0f;
                // A NaN that found its way from this modulation block into the audio would fail
                // the finite check.
                rig.mod.getSingleChannelBlock (0).fill (std::numeric_limits<float>::quiet_NaN());
                rig.start (note);
                // Far above the top key the string sits near the Nyquist
                // frequency, where the emphasis filters raise it a lot; it
                // stays finite and bounded.
                EXPECT_TRUE (OscModeRig::allFinite (rig.render ((int) (0.1 * rate), 0), 100.0f)) << rate << " " << note;
                EXPECT_TRUE (OscModeRig::allFinite (rig.render ((int) (0.1 * rate), 1), 100.0f)) << rate << " " << note;
            }
        }
    }
}


// The string's filters run one sample at a time give what their block
// processing gives, bit for bit, over blocks that bring the states near zero.
TEST (PluckOsc, PerSampleChainMatchesBlockProcessing)
{
    constexpr double rate = 48000.0;
    const juce::dsp::ProcessSpec spec { rate, 256, 1 };

    struct Chain
    {
        TptBellFilter bell;
        VxPluckPosFilter position;
        VxPluckResonator string;
    };
    Chain block, perSample;
    // Both chains get identical settings and start from fresh state, so a difference in output can
    // come only from the way they are run.
    for (auto* c : { &block, &perSample })
    {
        c->bell.setSampleRate ((float) rate);
        c->bell.setCutoff (3000.0f);
        c->bell.setGainDecibels (6.0f);
        c->bell.updateCoefficients();
        c->position.prepare (spec);
        c->position.setDelay (37.3f);
        c->string.prepare (spec);
        c->string.setNote (57);
        c->string.setDecayTime (1.5f);
    }

    juce::Random random (5);
    std::vector<float> a (256), b (256);
    for (int blockIndex = 0; blockIndex < 40; ++blockIndex)
    {
        // Every third block is full; the others have 1 + 5 x index samples, from 6 at index 1 to
        // 191 at index 38, all within the 256 prepared.
        const int n = blockIndex % 3 == 0 ? 256 : 1 + blockIndex * 5;
        // Four blocks at full level charge the filters, then input near 1e-12 lets the states
        // decay towards zero, where any special handling of tiny values has to agree in both
        // paths.
        const float level = blockIndex < 4 ? 1.0f : 1.0e-12f;
        for (int i = 0; i < n; ++i)
            a[(size_t) i] = b[(size_t) i] = level * (2.0f * random.nextFloat() - 1.0f);

        float* data = a.data();
        juce::dsp::AudioBlock<float> audio (&data, 1, (size_t) n);
        const juce::dsp::ProcessContextReplacing<float> context (audio);
        block.bell.process (context);
        block.position.process (context);
        block.string.process (context);

        // The comb and the string have to be opened for the block before their samples are
        // processed, and the bell is closed after it. The nested call runs bell, comb, string, the
        // same order as the block path.
        ASSERT_TRUE (perSample.position.beginBlock());
        ASSERT_TRUE (perSample.string.beginBlock());
        for (int i = 0; i < n; ++i)
            b[(size_t) i] = perSample.string.processSample (perSample.position.processSample (perSample.bell.processSample (b[(size_t) i])));
        perSample.bell.endBlock();

        // Matching NaNs would pass the byte comparison below, so they are ruled out first.
        // Comparing bytes also tells +0 from -0, which == would not.
        ASSERT_FALSE (std::isnan (b[0])) << blockIndex;
        ASSERT_EQ (std::memcmp (a.data(), b.data(), sizeof (float) * (size_t) n), 0) << "block " << blockIndex;
    }
}
