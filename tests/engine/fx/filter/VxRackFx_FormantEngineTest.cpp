/*
 * Runs the formant filter effect in a rig that starts an engine, feeds it sines and measures the
 * output. The vowel and glide laws are checked as static functions, without audio. Gain targets,
 * band frequencies and the vowel reported to the model are read only after a run, so parameters
 * are set first, then audio is rendered, then the engine is queried. The last tests check the
 * level at and away from a formant, and finite output under extreme settings.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/filter/VxRackFx_FormantEngine.h"
#include "engine/fx/models/FxFormantData.h"

#include <cmath>

namespace
{
struct FormantRig : public FxUnitRig<FxFormantData, VxRackFx_FormantEngine>
{
    explicit FormantRig (double rate = 48000.0, int block = 256) : FxUnitRig (rate, block)
    {
        start();
    }

    // Gain of channel 0: the output RMS over the second half of the run, divided by the input
    // sine's RMS of level / sqrt (2), so 1 means unity. Leaving out the first half keeps the
    // opening glide out of the figure.
    double sineGain (float hz, double seconds = 0.5, float level = 0.1f)
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, level * std::sin (juce::MathConstants<float>::twoPi * hz * (float) i / (float) rig.sampleRate));
        rig.run (*engine, b);
        last = b;
        return FxEngineRig::rms (b, 0, b.getNumSamples() / 2, b.getNumSamples() / 2) / (level / std::sqrt (2.0));
    }

    juce::AudioBuffer<float> last;
};

TEST (VxRackFx_FormantEngineTest, VowelPositionSelectsFiveIndices)
{
    struct Case { float position; int index; };
    // An edge belongs to the index below it: 0.2 gives 0 and 0.201 gives 1. Positions outside 0..1
    // clamp to the end vowels, and NaN falls back to 0.
    const Case cases[] = { { 0.0f, 0 }, { 0.2f, 0 }, { 0.201f, 1 }, { 0.4f, 1 }, { 0.41f, 2 }, { 0.8016f, 3 },
                           { 0.81f, 4 }, { 1.0f, 4 }, { -0.5f, 0 }, { 3.0f, 4 },
                           { std::numeric_limits<float>::quiet_NaN(), 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (VxRackFx_FormantEngine::vowelIndex (c.position), c.index) << c.position;
}

TEST (VxRackFx_FormantEngineTest, GlideTimeAndGainLaws)
{
    struct Glide { float x, seconds; };
    // At 0.25 the expected time is 0.0015 + 0.0285 x 0.5^1.3, about 0.0131 s.
    for (const auto& c : { Glide { 0.0f, 0.0015f }, Glide { 0.25f, 0.0015f + 0.0285f * std::pow (0.5f, 1.3f) },
                           Glide { 0.5f, 0.03f }, Glide { 1.0f, 0.6f } })
        EXPECT_NEAR (FormantBandFilter::glideTimeFor (c.x), c.seconds, 1.0e-6f) << c.x;

    struct Gain { float gain, dw, outTarget, wet, dry; };
    // The output targets are 12 dB either way: 10^(12/20) = 3.981 and 10^(-12/20) = 0.2512.
    for (const auto& c : { Gain { 1.0f, 1.0f, 3.981f, 0.999999f, 0.000001f }, Gain { -1.0f, 0.0f, 0.2512f, 0.00000001f, 1.0f },
                           Gain { 0.0f, 0.5f, 1.0f, 0.5f, 0.5f } })
    {
        FormantRig f;
        f.set ("fx_formant_gain", c.gain);
        f.set ("fx_formant_dw", c.dw);
        f.sineGain (500.0f, 0.01);
        EXPECT_NEAR (f.engine->getOutputGainTarget(), c.outTarget, 0.001f) << c.gain;
        EXPECT_NEAR (f.engine->getWetTarget(), c.wet, 1.0e-6f) << c.dw;
        EXPECT_NEAR (f.engine->getDryTarget(), c.dry, 1.0e-6f) << c.dw;
    }
}

TEST (VxRackFx_FormantEngineTest, BandsSweepUpToTheVowelsFormants)
{
    // Women's "E": 610, 2330, 2990 Hz; the vowel is reported to the model.
    FormantRig f;
    f.set ("fx_formant_char", 1.0f);
    f.set ("fx_formant_vowel", 0.3f);
    f.set ("fx_formant_smth", 0.0f); // 1.5 ms half-life

    // 64 samples at 48 kHz are 1.33 ms, less than one half-life, so the first band must still be
    // on its way.
    juce::AudioBuffer<float> b (2, 64);
    b.clear();
    f.rig.run (*f.engine, b);
    EXPECT_GT (f.engine->getBand (0).getFrequency(), 0.0f);
    EXPECT_LT (f.engine->getBand (0).getFrequency(), 610.0f) << "a fresh engine sweeps up from 0 Hz";

    f.sineGain (100.0f, 0.2);
    const float expected[] = { 610.0f, 2330.0f, 2990.0f };
    for (int band = 0; band < 3; ++band)
        EXPECT_NEAR (f.engine->getBand (band).getFrequency(), expected[band], 0.5f) << band;

    int32_t vowel = -1;
    EXPECT_TRUE (f.model.takeVowel (vowel));
    EXPECT_EQ (vowel, 1);
}

TEST (VxRackFx_FormantEngineTest, FormantFrequenciesPassWithTheBandGain)
{
    // Men's "A": the first band at 640 Hz has gain 1, and a centre gain of 2.6.
    FormantRig f;
    const double atFormant = f.sineGain (640.0f);
    EXPECT_NEAR (atFormant, 2.6, 0.35);

    FormantRig g;
    EXPECT_LT (g.sineGain (6000.0f), 0.3 * atFormant) << "far from every formant";
}

TEST (VxRackFx_FormantEngineTest, ExtremeSettingsStayFinite)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        FormantRig f (rate, 64);
        for (const char* id : { "fx_formant_vowel", "fx_formant_dw", "fx_formant_smth", "fx_formant_gain",
                                "fx_formant_vowel_moddep1", "fx_formant_gain_moddep1" })
            f.set (id, 1.0e9f);
        // Source 8 reads the first signal channel, which is filled with -1 below.
        f.set ("fx_formant_vowel_modsrc1", 8.0f);
        f.set ("fx_formant_gain_modsrc1", 2.0f);
        f.set ("fx_formant_char", 40.0f);
        f.rig.modScalars.setSample (0, 1, 1.0f);
        f.rig.modSources.getSingleChannelBlock (0).fill (-1.0f);
        f.sineGain (3000.0f, 0.1, 4.0f);
        EXPECT_TRUE (FxEngineRig::allFinite (f.last)) << rate;
    }
}
} // namespace
