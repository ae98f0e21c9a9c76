/*
 * Checks the three-band equaliser by measuring the gain of sines sent through it and by reading
 * the response curve it publishes for the display. Its own rig starts the engine at once, so
 * settings made in a test arrive while it runs and reach the sound through glides. Measurements
 * therefore use only the later half of a run, and response tests first process silent blocks until
 * the curve has settled. Further tests cover filter switching, rate limits, extreme values and
 * switching the unit off.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/filter/Vx3BandEQ.h"
#include "engine/fx/models/EqData.h"

#include <cmath>

namespace
{
// Starts the engine in its constructor, before a test can change a parameter, unlike rigs whose
// tests call start() themselves. The tests thus exercise live parameter changes.
struct EqRig : public FxUnitRig<EqData, Vx3BandEQ>
{
    explicit EqRig (double rate = 48000.0, int block = 256) : FxUnitRig (rate, block)
    {
        start();
    }

    // Gain of a sine through the EQ, measured over the last half of the run.
    double sineGain (float hz, double seconds = 0.4)
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, 0.1f * std::sin (juce::MathConstants<float>::twoPi * hz * (float) i / (float) rig.sampleRate));
        // Processing overwrites the buffer, so from here on it holds the output.
        rig.run (*engine, b);
        last = b;
        // A sine of amplitude 0.1 has an rms of 0.1 / sqrt (2), so the quotient is the linear
        // gain. Skipping the first half keeps glides and filter start-up out; only the left
        // channel is measured.
        return FxEngineRig::rms (b, 0, b.getNumSamples() / 2, b.getNumSamples() / 2) / (0.1 / std::sqrt (2.0));
    }

    // Output of the latest sineGain() run, kept for tests that inspect the samples themselves.
    juce::AudioBuffer<float> last;
};

TEST (Vx3BandEQTest, DefaultsAreTransparentWithTheEndFiltersSwitchedOut)
{
    EqRig e;
    for (const float hz : { 40.0f, 1000.0f, 12000.0f })
        EXPECT_NEAR (e.sineGain (hz), 1.0, 0.01) << hz;
    // The end filters must be out of the path at their default positions, not merely wide open.
    // The peak stays in even at 0 dB.
    EXPECT_TRUE (e.engine->isFilterBypassed (Vx3BandEQ::highPass));
    EXPECT_TRUE (e.engine->isFilterBypassed (Vx3BandEQ::lowPass));
    EXPECT_FALSE (e.engine->isFilterBypassed (Vx3BandEQ::peak));
}

TEST (Vx3BandEQTest, BandGainsReachTwelveDecibels)
{
    // Frequencies 0.5 / 0.5 / 0: low shelf at 112 Hz, peak at 1100 Hz, high shelf at 1500 Hz.
    struct Case { const char* gainId; float gain; float probeHz; double expected; };
    // 12 dB is a factor of 3.98 up or 0.251 down. The shelves are probed far from their corners,
    // where they have reached full gain: 30 Hz against 112 Hz, and 15 kHz against 1500 Hz.
    const Case cases[] = { { "fx_eq3_logain", 1.0f, 30.0f, 3.98 },   { "fx_eq3_logain", -1.0f, 30.0f, 0.251 },
                           { "fx_eq3_midgain", 1.0f, 1100.0f, 3.98 }, { "fx_eq3_midgain", -1.0f, 1100.0f, 0.251 },
                           { "fx_eq3_higain", 1.0f, 15000.0f, 3.98 }, { "fx_eq3_higain", -1.0f, 15000.0f, 0.251 } };

    for (const auto& c : cases)
    {
        EqRig e;
        e.set ("fx_eq3_hifreq", 0.0f);
        e.set (c.gainId, c.gain);
        EXPECT_NEAR (e.sineGain (c.probeHz), c.expected, c.expected * 0.05) << c.gainId << " " << c.gain;
    }
}

TEST (Vx3BandEQTest, HighAndLowPassCutAndSwitchOutAtTheirEnds)
{
    EqRig e;
    e.set ("fx_eq3_hp", 1.0f); // 350 Hz
    e.set ("fx_eq3_lp", 0.0f); // 2000 Hz
    EXPECT_LT (e.sineGain (40.0f), 0.15);
    EXPECT_LT (e.sineGain (16000.0f), 0.15);
    // 840 Hz is the geometric middle of 350 and 2000 Hz. Both filters still take a little there,
    // hence 0.8 and not 1.
    EXPECT_NEAR (e.sineGain (840.0f), 0.8, 0.1);
    EXPECT_FALSE (e.engine->isFilterBypassed (Vx3BandEQ::highPass));

    // Back to 0: the high-pass is out after the first block, while its ramp still glides.
    e.set ("fx_eq3_hp", 0.0f);
    juce::AudioBuffer<float> one (2, 256);
    one.clear();
    e.rig.run (*e.engine, one);
    EXPECT_TRUE (e.engine->isFilterBypassed (Vx3BandEQ::highPass));
}

TEST (Vx3BandEQTest, TopFrequencyFollowsTheRate)
{
    // The limit is 0.499 of the rate, but at most 20 kHz: 32000 * 0.499 = 15968, while at 44.1 kHz
    // the product would be 22006 and the cap applies.
    struct Case { double rate; float top; };
    for (const auto& c : { Case { 32000.0, 15968.0f }, Case { 44100.0, 20000.0f }, Case { 192000.0, 20000.0f } })
    {
        EqRig e (c.rate);
        EXPECT_FLOAT_EQ (e.engine->getTopFrequency(), c.top) << c.rate;
    }
}

TEST (Vx3BandEQTest, PublishesTheResponseAfterCoefficientChanges)
{
    EqRig e;
    std::array<double, EqData::responseSize> table {};
    e.model.takeResponse (table); // the model's own start flag

    e.set ("fx_eq3_midgain", 1.0f);
    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();
    // 40 blocks of 256 samples are about 0.21 s, enough for the gain glide to end. This also
    // matters for the last check, which expects no further change.
    for (int i = 0; i < 40; ++i)
        e.rig.run (*e.engine, silence);
    ASSERT_TRUE (e.model.takeResponse (table));

    // The display point nearest 1100 Hz carries the peak's +12 dB; the tail stays 0.
    int nearest = 0;
    // The display has a fixed grid of frequencies, so the peak is looked up at the nearest point;
    // table entries share the grid's index.
    for (int i = 1; i < Vx3BandEQ::numDisplayPoints; ++i)
        if (std::abs (e.engine->getDisplayFrequency (i) - 1100.0) < std::abs (e.engine->getDisplayFrequency (nearest) - 1100.0))
            nearest = i;
    EXPECT_NEAR (table[(size_t) nearest], 3.98, 0.3);
    EXPECT_NEAR (table[0], 1.0, 0.05);
    // Entries beyond the display points are not filled and keep their 0.
    EXPECT_EQ (table[80], 0.0);

    // Nothing moves any more: nothing new is published.
    e.rig.run (*e.engine, silence);
    EXPECT_FALSE (e.model.takeResponse (table));
}

// The response the display draws of the settings alone (while no engine has
// run) is the one the engine publishes once its glides have settled.
TEST (Vx3BandEQTest, SettingsResponseIsThePublishedOne)
{
    EqRig e (44100.0);
    // The settings differ from band to band, so a value used for the wrong band would change the
    // curve.
    const std::pair<const char*, float> settings[] = { { "fx_eq3_logain", 0.5f }, { "fx_eq3_midfreq", 0.3f }, { "fx_eq3_midgain", -0.7f },
                                                       { "fx_eq3_higain", 0.25f }, { "fx_eq3_hp", 0.4f }, { "fx_eq3_lp", 0.6f } };
    for (const auto& [id, v] : settings)
        e.set (id, v);
    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();
    // The published curve follows the gliding values, so it can match the settings only after the
    // glides have ended.
    for (int i = 0; i < 40; ++i)
        e.rig.run (*e.engine, silence);
    std::array<double, EqData::responseSize> published {};
    ASSERT_TRUE (e.model.readResponse (published));

    std::array<double, Vx3BandEQ::numDisplayPoints> fromSettings {};
    Vx3BandEQ::responseOf (e.model, fromSettings.data());
    // The tolerance is relative, 0.1 % of the point, so that deep cuts are held as tightly as
    // boosts.
    for (size_t i = 0; i < fromSettings.size(); ++i)
        EXPECT_NEAR (fromSettings[i], published[i], 1.0e-3 * published[i]) << i;
}

TEST (Vx3BandEQTest, ExtremeSettingsStayFinite)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        EqRig e (rate, 64);
        for (const char* id : { "fx_eq3_logain", "fx_eq3_midgain", "fx_eq3_higain", "fx_eq3_lofreq", "fx_eq3_midfreq",
                                "fx_eq3_hifreq", "fx_eq3_hp", "fx_eq3_logain_moddep1", "fx_eq3_hifreq_moddep1" })
            e.set (id, 1.0e9f);
        e.set ("fx_eq3_lp", -5.0f);
        e.set ("fx_eq3_logain_modsrc1", 2.0f);
        e.set ("fx_eq3_hifreq_modsrc1", 8.0f);
        // Has to follow the loop above, which would otherwise replace the not-a-number value with
        // 1.0e9.
        e.set ("fx_eq3_midgain", std::numeric_limits<float>::quiet_NaN());
        e.rig.modScalars.setSample (0, 1, 1.0f);
        // Full modulation on top of the huge depths drives the modulated values out of range as
        // well.
        e.rig.modSources.getSingleChannelBlock (0).fill (1.0f);
        e.sineGain (5000.0f, 0.1);
        EXPECT_TRUE (FxEngineRig::allFinite (e.last)) << rate;
    }
}

TEST (Vx3BandEQTest, SwitchingOffFadesToTheDrySignalAndStaysIdle)
{
    EqRig e;
    e.set ("fx_eq3_midgain", 1.0f);
    EXPECT_NEAR (e.sineGain (1100.0f), 3.98, 0.2);
    e.set ("fx_eq3_onoff", 0.0f);
    // Only lets the fade pass; its mixture of filtered and dry signal is not judged. The next run
    // must then give the input back with the peak still set to +12 dB.
    e.sineGain (1100.0f, 0.2);
    EXPECT_NEAR (e.sineGain (1100.0f), 1.0, 0.01);
}
} // namespace
