// The voice engine as a host hears it: the built VST3 after its start-up,
// measured from the rendered audio.
#include "E2ePlugins.h"
#include "SignalMeasure.h"

#include "params/ParameterTable.h"

#include <cmath>
#include <complex>
#include <set>

namespace
{
using torvine2e::Format;
using torvine2e::testRate;
namespace sm = signalmeasure;

double noteHz (double note)
{
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}

double decibels (double powerRatio)
{
    return 10.0 * std::log10 (juce::jmax (powerRatio, 1.0e-30));
}

//==============================================================================
// The amplitude envelope as its formulas give it: segment times from the
// knob, target ratios from the shape knobs.
double envelopeTime (double knob)
{
    return 0.0005 + (std::pow (331.0, knob) - 1.0) / 330.0 * 19.9995;
}

double targetRatio (double shape)
{
    double s = 1.0 - shape;
    if (s == 0.0)
        s = 100.0;
    return 1.9999 * (std::pow (20.0, s) - 1.0) / 19.0 + 0.0001;
}

struct Segment
{
    double ratio, samples;

    double coefficient() const { return std::exp (-std::log ((1.0 + ratio) / ratio) / samples); }

    // Level after k steps of an attack from 0, or of a release from 1.
    double attack (int k) const { return juce::jmin (1.0, (1.0 + ratio) * (1.0 - std::pow (coefficient(), k))); }
    double release (int k) const { return juce::jmax (0.0, (1.0 + ratio) * std::pow (coefficient(), k) - ratio); }
};

//==============================================================================
// Response of the filter core for a mode at the doubled rate it runs at:
// one-pole stages H, the modes' mixes of the stage outputs, output weight 1.2
// and the input stage's gain at drive 1.
double filterCoreGain (int mode, double cutoffHz, double hz)
{
    const double coreRate = 2.0 * testRate;
    const double a1 = std::exp (-juce::MathConstants<double>::twoPi * cutoffHz / coreRate);
    const std::complex<double> z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz / coreRate);
    const auto h = ((1.0 - a1) * 0.7692308 + (1.0 - a1) * 0.23076923 * z1) / (1.0 - a1 * z1);
    const std::complex<double> one (1.0, 0.0);

    std::complex<double> response;
    switch (mode)
    {
        case 2: response = h * h; break;
        case 3: response = h * h * h; break;
        case 4: response = h * h * h * h; break;
        case 6: response = (one - h) * (one - h); break;
        case 7: response = (one - h) * (one - h) * (one - h); break;
        case 8: response = (one - h) * (one - h) * (one - h) * (one - h); break;
        case 9: response = 2.0 * h * (one - h); break;
        default: response = one; break;
    }

    return std::abs (response) * 1.2 * (0.6103 + 0.3903);
}

double cutoffHzFor (double knob)
{
    return 20.0 * std::pow (22000.0 / 20.0, knob); // 48 kHz: the top is 22 kHz
}

//==============================================================================
struct VoiceEngineE2e : public ::testing::Test
{
    static void SetUpTestSuite()
    {
        table.build();
        host = torvine2e::loadFresh (Format::vst3).release();
        if (host != nullptr)
        {
            EXPECT_TRUE (torvine2e::pumpUntilReady (Format::vst3));
        }

        // A first note lets the output smoothers reach their targets, so every
        // test starts from the same settled state whichever test runs first.
        if (host != nullptr)
        {
            host->render (heldNote (60, 0.05), 0.1);
            flush();
        }
    }

    static void TearDownTestSuite()
    {
        delete host;
        host = nullptr;
    }

    void SetUp() override { ASSERT_NE (host, nullptr); }

    // Every parameter a test moved goes back to its default, the wheel to its
    // centre, and every voice ends.
    void TearDown() override
    {
        if (host == nullptr)
            return;

        for (const auto& id : touched)
        {
            juce::String error;
            EXPECT_TRUE (host->setParameter (id, table.getDefault (table.indexOf (id)), error)) << error;
        }

        juce::MidiMessageSequence centre;
        centre.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 0.0);
        host->render (centre, 0.01);
        flush();
    }

    // Lets every sounding voice end.
    static void flush()
    {
        juce::MidiMessageSequence off;
        off.addEvent (juce::MidiMessage::allNotesOff (1), 0.0);
        host->render (off, 0.5);
    }

    void set (const juce::String& id, double value)
    {
        touched.insert (id);
        juce::String error;
        ASSERT_TRUE (host->setParameter (id, value, error)) << error;
        host->render ({}, 0.03); // the change reaches the processor with the next block
    }

    static void noteOn (juce::MidiMessageSequence& midi, int note, double at, juce::uint8 velocity = 100)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), at);
    }

    static void noteOff (juce::MidiMessageSequence& midi, int note, double at)
    {
        midi.addEvent (juce::MidiMessage::noteOff (1, note), at);
    }

    static juce::MidiMessageSequence heldNote (int note, double seconds)
    {
        juce::MidiMessageSequence midi;
        noteOn (midi, note, 0.0);
        noteOff (midi, note, seconds);
        return midi;
    }

    // The output of `midi`: finite, and below the clip limit unless the sound
    // is meant to reach it.
    static juce::AudioBuffer<float> render (const juce::MidiMessageSequence& midi, double seconds, bool mayClip = false)
    {
        auto audio = host->render (midi, seconds);
        EXPECT_TRUE (torvine2e::allFiniteBelow (audio, mayClip ? std::nextafter (20.0f, 21.0f) : 20.0f));
        return audio;
    }

    static const float* at (const juce::AudioBuffer<float>& audio, double seconds)
    {
        return audio.getReadPointer (0) + sm::samplesAt (seconds, testRate);
    }

    // RMS of the left channel from `from` to `to` seconds.
    static double rmsBetween (const juce::AudioBuffer<float>& audio, double from, double to)
    {
        return sm::rms (at (audio, from), sm::samplesAt (to - from, testRate));
    }

    // Strongest frequency within ±4 % of `expected`, read over 16384 samples from `from`.
    static double pitchAround (const juce::AudioBuffer<float>& audio, double expected, double from = 0.3)
    {
        return sm::peakFrequency (at (audio, from), 16384, testRate, expected * 0.96, expected * 1.04);
    }

    static torvinhost::OfflineHost* host;
    static ParameterTable table;
    std::set<juce::String> touched;
};

torvinhost::OfflineHost* VoiceEngineE2e::host = nullptr;
ParameterTable VoiceEngineE2e::table;

constexpr int periodOf440 = 109; // samples of one cycle at 48 kHz, to the nearest sample
} // namespace

//==============================================================================
TEST_F (VoiceEngineE2e, NotesSoundAtTheirPitch)
{
    struct Case
    {
        std::vector<std::pair<const char*, double>> settings;
        int note;
        int wheel; // -1: none
        double expectedHz;
    };

    const double fineTop = std::pow (2.0, 49.9999 / 1200.0);
    const Case cases[] = {
        { {}, 69, -1, 440.0 },
        { {}, 60, -1, 261.63 },
        { { { "synth_transp", 12 } }, 69, -1, 880.0 },
        { { { "synth_transp", -12 } }, 69, -1, 220.0 },
        { { { "synth_osc1_oct", 3 } }, 69, -1, 880.0 },
        { { { "synth_osc1_oct", 0 } }, 69, -1, 110.0 },
        { { { "synth_fine", 100 } }, 69, -1, 440.0 * fineTop },
        { { { "synth_fine", -100 } }, 69, -1, 440.0 / fineTop },
        { { { "synth_osc1_fine", 0.5 } }, 69, -1, 440.0 * std::pow (2.0, 0.5 * 49.9999 / 1200.0) },
        { {}, 69, 16383, noteHz (69.0 + 2.0 * 0.9998754) },
        { { { "pbrange_hi", 12 } }, 69, 16383, noteHz (69.0 + 12.0 * 0.9998754) },
        { { { "pbrange_lo", 7 } }, 69, 0, noteHz (69.0 - 7.0 * 0.9999974) },
        { { { "pbrange_hi", 0 } }, 69, 16383, 440.0 },
    };

    for (const auto& c : cases)
    {
        for (const auto& [id, value] : c.settings)
            set (id, value);

        auto midi = heldNote (c.note, 0.7);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, c.wheel >= 0 ? c.wheel : 8192), 0.0);
        midi.sort();
        const auto audio = render (midi, 0.8);

        EXPECT_NEAR (pitchAround (audio, c.expectedHz), c.expectedHz, c.expectedHz * 0.0015)
            << "note " << c.note << ", wheel " << c.wheel << ", first setting "
            << (c.settings.empty() ? "none" : c.settings.front().first);

        TearDown();
        touched.clear();
    }
}

TEST_F (VoiceEngineE2e, DefaultAttackIsHalfAMillisecondAndLongerAttacksFollowTheirCurve)
{
    // Osc 1 restarts at phase 0, so two renders differ only by their envelopes.
    set ("synth_osc1_phpos", 1);
    const auto quick = render (heldNote (69, 0.5), 0.55);
    flush();
    set ("synth_ampenv_atk", 0.3);
    const auto slow = render (heldNote (69, 0.5), 0.55);

    const Segment quickAttack { targetRatio (0.5), envelopeTime (0.0) * testRate };
    const Segment slowAttack { targetRatio (0.5), envelopeTime (0.3) * testRate };

    // Sample by sample over the default attack (24 samples): slow / quick.
    const float top = sm::peak (quick, 0, quick.getNumSamples());
    int compared = 0;
    for (int k = 0; k < 48; ++k)
    {
        const float q = quick.getSample (0, k), s = slow.getSample (0, k);
        if (std::abs (q) < 0.02f * top)
            continue;

        const double expected = slowAttack.attack (k + 1) / quickAttack.attack (k + 1);
        EXPECT_NEAR (s / q, expected, expected * 0.05) << "sample " << k;
        ++compared;
    }
    EXPECT_GT (compared, 30);

    // Cycle by cycle over the slow attack, against its own sustained level.
    const double sustained = sm::rms (at (slow, 0.45), periodOf440);
    ASSERT_GT (sustained, 0.01);

    for (int start = periodOf440; start < (int) (slowAttack.samples * 1.1); start += 10 * periodOf440)
    {
        double meanSquare = 0.0;
        for (int k = start; k < start + periodOf440; ++k)
            meanSquare += juce::square (slowAttack.attack (k + 1)) / periodOf440;

        const double measured = sm::rms (slow.getReadPointer (0) + start, periodOf440) / sustained;
        EXPECT_NEAR (measured, std::sqrt (meanSquare), 0.02) << "at sample " << start;
    }
}

TEST_F (VoiceEngineE2e, DefaultReleaseFollowsItsCurveAndFreesTheVoice)
{
    const double noteOffAt = 0.3;
    const int offSample = sm::samplesAt (noteOffAt, testRate);
    const auto audio = render (heldNote (69, noteOffAt), 0.6);
    const Segment release { targetRatio (0.5), envelopeTime (0.2) * testRate };

    const double sustained = sm::rms (audio.getReadPointer (0) + offSample - 2 * periodOf440, periodOf440);
    ASSERT_GT (sustained, 0.01);

    for (int start = 0; start + periodOf440 < (int) release.samples; start += 5 * periodOf440)
    {
        double meanSquare = 0.0;
        for (int k = start; k < start + periodOf440; ++k)
            meanSquare += juce::square (release.release (k + 1)) / periodOf440;

        const double measured = sm::rms (audio.getReadPointer (0) + offSample + start, periodOf440) / sustained;
        EXPECT_NEAR (measured, std::sqrt (meanSquare), 0.02) << "release sample " << start;
    }

    // The level reaches 0 after the release time (6398 samples) and the voice then stops.
    int lastSounding = 0;
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (audio.getSample (0, i) != 0.0f || audio.getSample (1, i) != 0.0f)
            lastSounding = i;

    EXPECT_NEAR (lastSounding - offSample, release.samples, 6.0);
}

TEST_F (VoiceEngineE2e, PolyKeepsVoiceNumberPlusTwoHeldNotesSounding)
{
    // Poly uses voice number + 6 voices and frees room ahead once four fewer
    // sound: of an ascending run of held keys the two oldest fall silent.
    struct Case { int voiceNumber; int keys; };
    const Case cases[] = { { 0, 4 }, { 6, 10 }, { 14, 18 } };

    for (const auto& c : cases)
    {
        set ("synth_voicenumb", c.voiceNumber);

        juce::MidiMessageSequence midi;
        const double spacing = 0.06; // longer than the 50 ms quick release
        for (int k = 0; k < c.keys; ++k)
            noteOn (midi, 60 + k, k * spacing);

        const double measureFrom = c.keys * spacing + 0.1;
        const auto audio = render (midi, measureFrom + 0.4);
        const auto power = [&] (int note) { return sm::goertzelPower (at (audio, measureFrom), 16384, noteHz (note), testRate); };

        const double reference = power (62);
        ASSERT_GT (reference, 1.0e-6) << "voice number " << c.voiceNumber;
        EXPECT_LT (decibels (power (60) / reference), -40.0) << "voice number " << c.voiceNumber;
        EXPECT_LT (decibels (power (61) / reference), -40.0) << "voice number " << c.voiceNumber;
        EXPECT_GT (decibels (power (60 + c.keys - 1) / reference), -12.0) << "voice number " << c.voiceNumber;

        TearDown();
        touched.clear();
    }
}

TEST_F (VoiceEngineE2e, MonoAndLegatoPlayOnFiveVoices)
{
    // Staccato keys 5 ms apart: each new key fades the previous voice out over
    // 50 ms, so five voices are busy and a sixth key finds none.
    struct Case { int mode; int keys; bool lastKeySounds; };
    const Case cases[] = { { 1, 5, true }, { 1, 6, false }, { 2, 5, true }, { 2, 6, false } };

    for (const auto& c : cases)
    {
        set ("synth_voicemode", c.mode);

        juce::MidiMessageSequence midi;
        for (int k = 0; k < c.keys - 1; ++k)
        {
            noteOn (midi, 60 + 2 * k, 0.005 * k);
            noteOff (midi, 60 + 2 * k, 0.005 * k + 0.003);
        }
        noteOn (midi, 72, 0.005 * (c.keys - 1));

        const auto audio = render (midi, 0.4);
        const double level = rmsBetween (audio, 0.15, 0.35);

        if (c.lastKeySounds)
            EXPECT_GT (level, 0.01) << "mode " << c.mode << ", " << c.keys << " keys";
        else
            EXPECT_EQ (level, 0.0) << "mode " << c.mode << ", " << c.keys << " keys";

        TearDown();
        touched.clear();
    }
}

TEST_F (VoiceEngineE2e, LegatoGlidesWithoutRestartWhileMonoRestarts)
{
    // A held, B pressed and released, A released: with a slow attack a restart
    // shows as a dip after B's key and again on the return to A.
    for (const int mode : { 1, 2 })
    {
        set ("synth_voicemode", mode);
        set ("synth_ampenv_atk", 0.3); // about 0.29 s

        juce::MidiMessageSequence midi;
        noteOn (midi, 57, 0.0);
        noteOn (midi, 69, 0.4);
        noteOff (midi, 69, 0.8);
        noteOff (midi, 57, 1.2);
        const auto audio = render (midi, 1.8);

        const double sustainedA = rmsBetween (audio, 0.3, 0.4);
        // Past the 50 ms fade of a voice that Mono replaces.
        const double justAfterB = rmsBetween (audio, 0.46, 0.48);
        const double justAfterReturn = rmsBetween (audio, 0.86, 0.88);

        const auto fundamentals = [&] (double from)
        {
            const auto* x = at (audio, from);
            return decibels (sm::goertzelPower (x, 8192, 220.0, testRate) / sm::goertzelPower (x, 8192, 440.0, testRate));
        };

        // B alone sounds while it is held (no 220 Hz fundamental), then A again.
        EXPECT_LT (fundamentals (0.55), -40.0) << "mode " << mode;
        EXPECT_GT (fundamentals (0.95), 3.0) << "mode " << mode;

        if (mode == 2)
        {
            EXPECT_GT (justAfterB / sustainedA, 0.8);
            EXPECT_GT (justAfterReturn / sustainedA, 0.8);
        }
        else
        {
            EXPECT_LT (justAfterB / sustainedA, 0.5);
            EXPECT_LT (justAfterReturn / sustainedA, 0.5);
        }

        // Releasing the last key releases the voice.
        EXPECT_EQ (rmsBetween (audio, 1.6, 1.8), 0.0) << "mode " << mode;

        TearDown();
        touched.clear();
    }
}

TEST_F (VoiceEngineE2e, MasterVolumeAndBoostScaleTheOutput)
{
    const auto steadyLevel = [&]
    {
        const auto audio = render (heldNote (69, 0.5), 0.55);
        flush();
        return rmsBetween (audio, 0.1, 0.45);
    };

    const double unity = steadyLevel();
    ASSERT_GT (unity, 0.01);

    struct Case { double volume; bool boost; double expectedGain; };
    const Case cases[] = {
        { 1.0, false, std::pow (10.0, 12.0 / 20.0) },
        { 0.25, false, std::pow (10.0, (60.0 * std::pow (0.5, 0.2) - 60.0) / 20.0) },
        { 0.75, false, std::pow (10.0, 12.0 * std::pow (0.5, 1.8) / 20.0) },
        { 0.5, true, 1.9952623 },
        { 1.0, true, 1.9952623 * std::pow (10.0, 12.0 / 20.0) },
    };

    for (const auto& c : cases)
    {
        set ("synth_mastervol", c.volume);
        set ("synth_masterboost", c.boost ? 1.0 : 0.0);
        host->render ({}, 0.05); // past the 30 ms gain ramp
        EXPECT_NEAR (steadyLevel() / unity, c.expectedGain, c.expectedGain * 0.02)
            << "volume " << c.volume << (c.boost ? " with boost" : "");
    }
}

TEST_F (VoiceEngineE2e, LimiterHoldsTheCeilingThatTheChordWouldPass)
{
    set ("synth_mastervol", 1.0);
    set ("synth_masterboost", 1.0);

    juce::MidiMessageSequence chord;
    for (const int note : { 45, 52, 57, 60, 64, 67 })
        noteOn (chord, note, 0.0);

    const auto open = render (chord, 0.6);
    EXPECT_GT (sm::peak (open, 0, open.getNumSamples()), 2.0f);
    TearDown();

    set ("synth_masterlim", 1.0);
    host->render ({}, 0.05);
    const auto limited = render (chord, 0.6);

    const float ceiling = std::pow (10.0f, -0.4f / 20.0f);
    const float limitedPeak = sm::peak (limited, 0, limited.getNumSamples());
    EXPECT_LE (limitedPeak, ceiling * 1.02f);
    EXPECT_GT (limitedPeak, ceiling * 0.5f);
}

TEST_F (VoiceEngineE2e, FilterCutoffSlopesAndKeyTrackingShapeNoise)
{
    // White noise through the filter against noise past it (type "--").
    set ("synth_mixer_osc1", 0.0);
    set ("synth_mixer_noise", 0.3);

    const double seconds = 6.0;
    const auto measure = [&] (int note)
    {
        auto audio = render (heldNote (note, seconds), seconds);
        flush();
        return audio;
    };

    set ("synth_filter1_type", 0);
    const auto reference = measure (64);

    struct Case { int type; int pole; int mode; double cutoff; double key; int note; double effectiveCutoff; };
    const Case cases[] = {
        { 1, 0, 2, 0.6, 0.0, 64, 0.6 },  // LP 12 dB
        { 1, 1, 3, 0.6, 0.0, 64, 0.6 },  // LP 18 dB
        { 1, 2, 4, 0.6, 0.0, 64, 0.6 },  // LP 24 dB
        { 1, 2, 4, 0.8, 0.0, 64, 0.8 },
        { 3, 0, 6, 0.6, 0.0, 64, 0.6 },  // HP 12 dB
        { 3, 2, 8, 0.6, 0.0, 64, 0.6 },  // HP 24 dB
        { 2, 0, 9, 0.6, 0.0, 64, 0.6 },  // BP
        { 1, 2, 4, 0.5, 1.0, 76, 0.6 },  // key tracking: 1/120 per semitone
        { 1, 2, 4, 0.5, 1.0, 52, 0.4 },
        { 1, 2, 4, 0.5, 0.5, 88, 0.6 },
    };

    const int start = sm::samplesAt (0.2, testRate);
    const int length = reference.getNumSamples() - start;

    for (const auto& c : cases)
    {
        set ("synth_filter1_type", c.type);
        set ("synth_filter1_pole", c.pole);
        set ("synth_filter1_cf", c.cutoff);
        set ("synth_filter1_key", c.key);
        const auto filtered = measure (c.note);
        const double fc = cutoffHzFor (c.effectiveCutoff);

        for (const double multiple : { 0.25, 0.5, 1.0, 2.0, 4.0 })
        {
            const double hz = fc * multiple;
            if (hz < 200.0 || hz > 12000.0)
                continue;

            double expectedPower = 0.0;
            for (int k = -sm::bandHalfWidth; k <= sm::bandHalfWidth; ++k)
                expectedPower += juce::square (filterCoreGain (c.mode, fc, hz + k * sm::bandBinHz (testRate)))
                                 / (2 * sm::bandHalfWidth + 1);

            const double expectedDb = decibels (expectedPower);
            if (expectedDb < -40.0)
                continue;

            const double measuredDb = decibels (sm::bandPower (filtered.getReadPointer (0) + start, length, hz, testRate)
                                                / sm::bandPower (reference.getReadPointer (0) + start, length, hz, testRate));
            EXPECT_NEAR (measuredDb, expectedDb, 1.0)
                << "mode " << c.mode << ", cutoff " << c.cutoff << ", key " << c.key << ", note " << c.note
                << ", at " << multiple << " x " << fc << " Hz";
        }
    }
}

TEST_F (VoiceEngineE2e, PortamentoGlidesLinearlyInItsTime)
{
    // Mono, so the glide's start note is the previous key; 57 (220 Hz) to 69 (440 Hz).
    struct Case { int mode; double amount; double seconds; };
    const Case cases[] = {
        { 1, 0.5, (std::pow (64.0, 0.5) - 1.0) / 63.0 * 3.5 }, // time mode: 0.389 s
        { 0, 0.5, 12.0 / 127.0 * 20.0 * 0.5 },                // rate mode: 0.945 s
    };

    for (const auto& c : cases)
    {
        set ("synth_voicemode", 1);
        set ("synth_portmode", c.mode);
        set ("synth_port", c.amount);

        const double glideStart = 0.3;
        juce::MidiMessageSequence midi;
        noteOn (midi, 57, 0.0);
        noteOn (midi, 69, glideStart);
        const auto audio = render (midi, glideStart + c.seconds + 0.6);

        for (const double fraction : { 0.25, 0.5, 0.75 })
        {
            // 2048 samples centred on the moment; the glide is linear in hertz.
            const double t = glideStart + fraction * c.seconds;
            const double expected = 220.0 + 220.0 * fraction;
            const double measured = sm::peakFrequency (at (audio, t - 1024.0 / testRate), 2048, testRate, 200.0, 460.0);
            EXPECT_NEAR (measured, expected, 4.0) << "port mode " << c.mode << " at " << fraction << " of the glide";
        }

        EXPECT_NEAR (pitchAround (audio, 440.0, glideStart + c.seconds + 0.05), 440.0, 0.7) << "port mode " << c.mode;

        TearDown();
        touched.clear();
    }
}

TEST_F (VoiceEngineE2e, OutputHasNoDcAndNeverPassesTheClip)
{
    // A narrow pulse wave carries a large offset before the voice's DC blocker.
    set ("synth_osc1_wave", 1);
    set ("synth_osc1_pw", 0.05);
    const auto pulse = render (heldNote (36, 1.5), 1.5);
    const auto* x = at (pulse, 0.4);
    const double hz = noteHz (36);
    const int n = sm::samplesAt (std::floor (hz) / hz, testRate); // whole cycles
    EXPECT_LT (std::abs (sm::mean (x, n)), 0.005 * sm::rms (x, n));
    TearDown();
    touched.clear();

    // Everything loud at once stays finite and below the clip limit of ±20.
    set ("synth_mastervol", 1.0);
    set ("synth_masterboost", 1.0);
    set ("synth_filter1_reso", 1.0);
    set ("synth_filter1_drive", 1.0);
    set ("synth_mixer_osc2", 1.0);
    set ("synth_mixer_noise", 1.0);
    juce::MidiMessageSequence chord;
    for (int k = 0; k < 16; ++k)
        noteOn (chord, 36 + 3 * k, 0.0, 127);

    const auto loud = render (chord, 1.0, true);
    EXPECT_GT (sm::peak (loud, 0, loud.getNumSamples()), 4.0f);
    // A block silenced for a non-finite sample would show as a gap.
    EXPECT_LT (torvine2e::longestSilence (loud, sm::samplesAt (0.05, testRate)), 64);
}

TEST_F (VoiceEngineE2e, ZeroMasterVolumeIsSilentAndTheLimiterReportsItsLatency)
{
    set ("synth_mastervol", 0.0);
    EXPECT_FALSE (torvine2e::hasSignal (render (heldNote (69, 0.2), 0.3)));

    set ("synth_masterlim", 1.0);
    render (heldNote (69, 0.1), 0.2);
    torvine2e::pumpUntil ([this] { return host->getInstance()->getLatencySamples() > 0; });
    EXPECT_GT (host->getInstance()->getLatencySamples(), 0);

    set ("synth_masterlim", 0.0);
    render (heldNote (69, 0.1), 0.2);
    torvine2e::pumpUntil ([this] { return host->getInstance()->getLatencySamples() == 0; });
    EXPECT_EQ (host->getInstance()->getLatencySamples(), 0);
}
