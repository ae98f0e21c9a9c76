/*
 * Checks the delay with an LFO on its time: how far the echo wanders, how rate and depth settings
 * map to targets, and whether the output stays finite at extreme settings. The wander is measured
 * from the audio by sending impulses one after another and noting where each echo peaks, while the
 * mappings are read from getters after a few silent blocks. The LFO runs on between calls, so
 * successive impulses meet it at different phases.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxEngineRig.h"
#include "engine/fx/delay/VxRackFx_ModDelayEngine.h"
#include "engine/fx/models/FxModDelayData.h"

#include <cmath>

namespace
{
struct ModDelayRig
{
    explicit ModDelayRig (double rate = 48000.0) : rig (rate, 256)
    {
        model.initialise();
        set ("fx_moddelay_sync", 0.0f);
        set ("fx_moddelay_time", 0.6f);
        set ("fx_moddelay_fb", 0.0f);
        set ("fx_moddelay_mix", 1.0f);
        set ("fx_moddelay_lr", 0.3f);
        // The engine gets a pointer to the model, so it is built once the model has been
        // initialised. Later calls to set reach it through that shared object.
        engine = std::make_unique<VxRackFx_ModDelayEngine> (&model);
        rig.attach (*engine);
    }

    void set (const char* id, float value) { model.handlesParameter (id, value); }

    // Measures the effective delay of each channel over time: for every
    // probe, an impulse goes in and the position of the echo's peak comes out.
    std::pair<float, float> delayRange (int channel, int probes)
    {
        float low = 1.0e9f, high = 0.0f;
        // At 48 kHz the window is 35040 samples against an LFO period of 9600, so each probe
        // starts 0.65 of a cycle further on, and 20 probes pass before a phase comes round again.
        // The window must also outlast the delay, or an echo would land in the next probe.
        const int window = rig.samples (0.73); // 3.65 LFO cycles at 5 Hz: the probes see many phases
        for (int p = 0; p < probes; ++p)
        {
            juce::AudioBuffer<float> b (2, window);
            b.clear();
            b.setSample (channel, 0, 0.3f);
            rig.run (*engine, b);
            int peak = 1;
            for (int i = 1; i < window; ++i)
                if (std::abs (b.getSample (channel, i)) > std::abs (b.getSample (channel, peak)))
                    peak = i;
            low = juce::jmin (low, (float) peak);
            high = juce::jmax (high, (float) peak);
        }
        return { low, high };
    }

    FxEngineRig rig;
    FxModDelayData model;
    // Declared after the model so that it is destroyed before the object it points to.
    std::unique_ptr<VxRackFx_ModDelayEngine> engine;
};

TEST (VxRackFx_ModDelayEngineTest, DepthLengthensTheTimeByUpToItsShare)
{
    struct Case { int wave; float depth; float maxStretch; };
    // The stretch is a share of the base time: 7% for wave 0 and 14% for wave 1 at full depth.
    const Case cases[] = { { 0, 0.0f, 0.0f }, { 0, 1.0f, 0.07f }, { 1, 1.0f, 0.14f } };

    for (const auto& c : cases)
    {
        ModDelayRig d;
        d.set ("fx_moddelay_mwave", (float) c.wave);
        d.set ("fx_moddelay_mdep", c.depth);
        d.set ("fx_moddelay_mrate", 1.0f); // 5 Hz
        // 40 blocks are about 0.21 s at 48 kHz, which lets the time and depth settle before the
        // first probe.
        for (int b = 0; b < 40; ++b)
        {
            juce::AudioBuffer<float> silence (2, 256);
            silence.clear();
            d.rig.run (*d.engine, silence);
        }

        const float base = d.engine->getTimeLeft() * 48000.0f;
        const auto [low, high] = d.delayRange (0, 24);
        const auto label = testing::Message() << "wave " << c.wave << " depth " << c.depth;

        EXPECT_GE (low, base - 2.0f) << label << ": the LFO never shortens the time";
        // With a base of 10000 samples, wave 1 may reach 11403 and its probes must spread over
        // more than 350. The lower limit on the spread keeps an LFO that stands still from
        // passing.
        EXPECT_LE (high, base * (1.0f + c.maxStretch) + 3.0f) << label;
        if (c.depth > 0.0f)
            EXPECT_GT (high - low, 0.25f * c.maxStretch * base) << label << ": the time wavers";
        else
            EXPECT_LE (high - low, 2.0f) << label;
    }
}

TEST (VxRackFx_ModDelayEngineTest, RateAndDepthMappings)
{
    struct Case { float rate; float depth; float hz; float depthTarget; };
    // The rate fits 0.05 * 100^rate, so the middle position gives 0.5 Hz. Depth is curved as well,
    // 0.5 giving only 0.134, and its target stops just short of 0 and 1; a depth of -4 lands on
    // the lower end.
    const Case cases[] = { { 0.0f, 0.0f, 0.05f, 0.00001f }, { 0.5f, 0.5f, 0.5f, 0.134f }, { 1.0f, 1.0f, 5.0f, 0.999999f },
                           { 0.5f, -4.0f, 0.5f, 0.00001f } };
    for (const auto& c : cases)
    {
        ModDelayRig d;
        d.set ("fx_moddelay_mrate", c.rate);
        d.set ("fx_moddelay_mdep", c.depth);
        for (int b = 0; b < 10; ++b)
        {
            juce::AudioBuffer<float> silence (2, 256);
            silence.clear();
            d.rig.run (*d.engine, silence);
        }
        // The rate tolerance is relative, because a fixed one wide enough for 5 Hz would say
        // little about 0.05 Hz.
        EXPECT_NEAR (d.engine->getLfoRateTarget(), c.hz, 0.002f * c.hz) << c.rate;
        EXPECT_NEAR (d.engine->getDepthTarget(), c.depthTarget, 0.002f) << c.depth;
    }
}

TEST (VxRackFx_ModDelayEngineTest, ExtremeSettingsStayFinite)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const int wave : { 0, 1 })
        {
            ModDelayRig d (rate);
            d.set ("fx_moddelay_mwave", (float) wave);
            d.set ("fx_moddelay_mdep", 3.0f);
            d.set ("fx_moddelay_mrate", 9.0f);
            // Time, ratio and depth are all pushed to the top, and the mod wheel adds to time and
            // depth, so the line is asked for its longest reach while full feedback and
            // cross-feedback keep it loaded.
            d.set ("fx_moddelay_time", 4.0f);
            d.set ("fx_moddelay_lr", 1.0f);
            d.set ("fx_moddelay_fb", 1.0f);
            d.set ("fx_moddelay_xfb", 1.0f);
            d.set ("fx_moddelay_mdep_modsrc1", 2.0f);
            d.set ("fx_moddelay_mdep_moddep1", 1.0f);
            d.set ("fx_moddelay_time_modsrc1", 2.0f);
            d.set ("fx_moddelay_time_moddep1", 1.0f);
            d.rig.modScalars.setSample (0, 1, 1.0f);

            // The fixed seed makes the noise the same in each run. Its peak is 20, so the limit of
            // 100 allows a build-up of five times the input over 2 s.
            juce::Random random (11);
            juce::AudioBuffer<float> b (2, d.rig.samples (2.0));
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                    b.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * 20.0f);
            d.rig.run (*d.engine, b);
            EXPECT_TRUE (FxEngineRig::allFinite (b)) << rate << " " << wave;
            EXPECT_LT (b.getMagnitude (0, b.getNumSamples()), 100.0f) << rate << " " << wave;
        }
    }
}
} // namespace
