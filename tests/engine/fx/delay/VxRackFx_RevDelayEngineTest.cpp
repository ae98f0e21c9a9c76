#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/delay/VxRackFx_RevDelayEngine.h"
#include "engine/fx/models/FxRevDelayData.h"

#include <cmath>

namespace
{
struct RevDelayRig : public FxUnitRig<FxRevDelayData, VxRackFx_RevDelayEngine>
{
    explicit RevDelayRig (double rate = 48000.0, int block = 256) : FxUnitRig (rate, block)
    {
        set ("fx_revdelay_sync", 0.0f);
        set ("fx_revdelay_time", 0.0f);
        set ("fx_revdelay_fb", 0.0f);
        set ("fx_revdelay_hp", 0.0f);
        set ("fx_revdelay_lp", 1.0f);
        set ("fx_revdelay_lr", 0.5f);
        set ("fx_revdelay_mix", 1.0f);
        start();
    }

};

int peakIndex (const juce::AudioBuffer<float>& b, int channel, int from)
{
    int peak = from;
    for (int i = from; i < b.getNumSamples(); ++i)
        if (std::abs (b.getSample (channel, i)) > std::abs (b.getSample (channel, peak)))
            peak = i;
    return peak;
}

TEST (VxRackFx_RevDelayEngineTest, AnImpulseComesBackMirroredInItsWindow)
{
    // Time 0 gives 30 ms: a window of L = 1440 samples at 48 kHz and the same
    // delay D. An impulse at p leaves the reverse stage at L - p (p < L / 2) or
    // 2L - p (in the next period), weighted by the window there, then waits D.
    struct Case { int p; float weight; };
    const float w38 = std::sqrt (std::sin (juce::MathConstants<float>::pi * 0.25f)); // sqrt |sin (2 pi 3/8)|
    const Case cases[] = { { 360, 1.0f }, { 180, w38 }, { 1080, 1.0f }, { 900, w38 } };

    for (const auto& c : cases)
    {
        RevDelayRig d;
        // Let the input duck of the first time settle, ending on a window boundary.
        juce::AudioBuffer<float> warm (2, 256);
        warm.clear();
        d.rig.run (*d.engine, warm);
        warm.setSize (2, 100 * d.engine->getWindowSamples() - 256);
        warm.clear();
        d.rig.run (*d.engine, warm);

        juce::AudioBuffer<float> b (2, 6000);
        b.clear();
        b.setSample (0, c.p, 1.0f);
        b.setSample (1, c.p, 1.0f);
        d.rig.run (*d.engine, b);
        const int L = d.engine->getWindowSamples();
        ASSERT_NEAR (L, 1440, 8);

        const int D = (int) std::floor (d.engine->getTimeLeft() * 48000.0f);
        const int expected = (c.p < L / 2 ? L - c.p : 2 * L - c.p) + D;
        const float weight = d.engine->reverseWindowAt ((float) (L - c.p) / (float) L);
        EXPECT_NEAR (weight, c.weight, 0.02f);
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_NEAR (peakIndex (b, ch, 0), expected, 2) << "p " << c.p;
            // The echo carries the input (times 0.5 into the core, times 2 out) weighted by the window.
            EXPECT_NEAR (FxEngineRig::windowSum (b, ch, expected, 8), weight, 0.035f) << "p " << c.p;
        }
        // Nothing comes out before the mirrored slice.
        EXPECT_LT (std::abs (FxEngineRig::windowSum (b, 0, expected - 200, 150)), 1.0e-3f) << "p " << c.p;
    }
}

TEST (VxRackFx_RevDelayEngineTest, WindowLengthChangesOnlyAtTheTurnOfAPeriod)
{
    RevDelayRig d;
    d.set ("fx_revdelay_time", 1.0f);
    juce::AudioBuffer<float> b (2, 256);
    b.clear();
    d.rig.run (*d.engine, b);
    const int longWindow = d.engine->getWindowSamples();
    EXPECT_NEAR (longWindow, 48000, 2);

    d.set ("fx_revdelay_time", 0.0f);
    int turnedAt = -1;
    for (int block = 1; block < 260 && turnedAt < 0; ++block)
    {
        b.clear();
        d.rig.run (*d.engine, b);
        if (d.engine->getWindowSamples() != longWindow)
            turnedAt = block * 256;
    }

    // The new length is taken where the old window falls silent, near its end
    // (one second from the start), not at once.
    EXPECT_NEAR (d.engine->getWindowSamples(), 1440, 8);
    EXPECT_GT (turnedAt, 47000);
    EXPECT_LT (turnedAt, 48600);
}

TEST (VxRackFx_RevDelayEngineTest, WindowShapeAndFeedbackStayBounded)
{
    RevDelayRig d;
    EXPECT_NEAR (d.engine->reverseWindowAt (0.0f), 0.0f, 1.0e-6f);
    EXPECT_NEAR (d.engine->reverseWindowAt (1.0f / 127.0f), 0.222f, 0.002f);
    EXPECT_NEAR (d.engine->reverseWindowAt (0.25f), 1.0f, 0.01f);
    EXPECT_NEAR (d.engine->reverseWindowAt (0.5f), 0.157f, 0.01f);

    // Extreme settings at every rate: full feedback, ping-pong, modulated
    // everything, not-a-number values; the output stays finite and bounded.
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        RevDelayRig e (rate, 512);
        e.set ("fx_revdelay_fb", 1.0f);
        e.set ("fx_revdelay_ppong", 1.0f);
        e.set ("fx_revdelay_time_modsrc1", 2.0f);
        e.set ("fx_revdelay_time_moddep1", 1.0f);
        e.set ("fx_revdelay_lr_modsrc1", 8.0f);
        e.set ("fx_revdelay_lr_moddep1", -1.0f);
        e.rig.modScalars.setSample (0, 1, 1.0f);
        for (int ch = 0; ch < 16; ++ch)
            for (int i = 0; i < 512; ++i)
                e.rig.modSources.setSample (ch, i, std::sin ((float) i * 0.05f));

        juce::AudioBuffer<float> b (2, (int) rate);
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            b.setSample (0, i, std::sin ((float) i * 0.03f));
            b.setSample (1, i, i % 100 == 0 ? 5.0f : 0.0f);
        }
        e.set ("fx_revdelay_time", std::numeric_limits<float>::quiet_NaN());
        e.set ("fx_revdelay_hp", 7.0f);
        e.set ("fx_revdelay_lp", -3.0f);
        e.rig.run (*e.engine, b);
        ASSERT_TRUE (FxEngineRig::allFinite (b)) << rate;
        EXPECT_LT (b.getMagnitude (0, b.getNumSamples()), 8.0f) << rate;
    }
}
} // namespace
