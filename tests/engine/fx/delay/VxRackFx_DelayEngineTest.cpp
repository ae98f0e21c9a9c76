/*
 * Checks the delay engine from outside: it feeds in impulses, silence and noise and compares
 * getters and output with expected numbers. Parameters go into the model and the engine takes them
 * up while it processes, so a test sets values, runs blocks and only then reads targets or audio.
 * Engine state carries over from one run to the next, which is why several echo tests call warmUp
 * before they send an impulse. Those that measure echoes set mix to 1, so that the dry impulse
 * does not hide what leaves the line.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/delay/VxRackFx_DelayEngine.h"
#include "engine/fx/models/FxDelayData.h"

#include <cmath>

namespace
{
struct DelayRig : public FxUnitRig<FxDelayData, VxRackFx_DelayEngine>
{
    explicit DelayRig (double rate = 48000.0, int block = 256) : FxUnitRig (rate, block)
    {
        // With hp at 0 and lp at 1 the filters leave an echo's sum close to its input, and lr at
        // 0.5 keeps the engine out of stereo time.
        set ("fx_delay_sync", 0.0f);
        set ("fx_delay_hp", 0.0f);
        set ("fx_delay_lp", 1.0f);
        set ("fx_delay_lr", 0.5f);
        start();
    }

    // The feedback, cross-feedback, duck and filter ramps take one step per
    // block, floor (0.001 x rate) blocks a move; the duck moves twice.
    void warmUp()
    {
        // At 48 kHz this makes 2 * 48 + 4 = 100 blocks. Call it after the parameters are set,
        // because a later change starts new ramps. The buffer is processed in place, so it is
        // cleared on each pass to keep earlier output from going back in.
        juce::AudioBuffer<float> b (2, rig.blockSize);
        for (int i = 0; i < 2 * (int) (0.001 * rig.sampleRate) + 4; ++i)
        {
            b.clear();
            rig.run (*engine, b);
        }
    }

    juce::AudioBuffer<float> runImpulse (double seconds, float left, float right)
    {
        auto buffer = rig.impulse (seconds, left, right);
        rig.run (*engine, buffer);
        return buffer;
    }

};

void runSilence (DelayRig& d)
{
    juce::AudioBuffer<float> b (2, d.rig.blockSize);
    b.clear();
    d.rig.run (*d.engine, b);
}

TEST (VxRackFx_DelayEngineTest, DelayTimesFreeAndSynced)
{
    struct Case { int sync; float time; float bpm; float lr; float left; float right; bool stereo; };
    // The free rows fit 0.03 * 33.3^time, so 0.55 gives about 0.206 s. Synced rows scale a beat of
    // 60 / bpm: 0.5 s at 120 bpm, times 1.5 for dotted or 2/3 for triplet. The right-hand ratio is
    // 0.67 at lr 0, 0.932 at 0.5 and 1.3333 at 1.
    const Case cases[] = {
        { 0, 0.0f, 120.0f, 0.5f, 0.03f, 0.03f * 0.932f, false },
        { 0, 1.0f, 120.0f, 0.5f, 1.0f, 0.932f, false },
        { 0, 0.55f, 120.0f, 0.5f, 0.206f, 0.192f, false },
        { 3, 0.55f, 120.0f, 0.0f, 0.375f, 0.375f * 0.67f, true },       // dotted eighth
        { 1, 0.7f, 120.0f, 1.0f, 0.5f, 0.5f * 1.3333f, true },          // quarter
        { 2, 0.7f, 120.0f, 0.25f, 0.3333f, 0.3333f * 0.878f, true },    // triplet quarter
        { 3, 0.7f, 120.0f, 0.5f, 0.75f, 0.75f * 0.932f, false },        // dotted quarter
        { 1, 1.0f, 60.0f, 0.5f, 1.0f, 0.932f, false },                  // whole note (4 s) clamped to 1 s
        { 1, 5.0f, 60.0f, 7.0f, 0.03f, 0.03f * 1.3333f, true },         // out-of-range position and ratio
    };

    for (const auto& c : cases)
    {
        DelayRig d;
        d.set ("fx_delay_sync", (float) c.sync);
        d.model.setTempo (c.bpm);
        d.set ("fx_delay_time", c.time);
        d.set ("fx_delay_lr", c.lr);
        runSilence (d);
        const auto label = testing::Message() << "sync " << c.sync << " time " << c.time << " lr " << c.lr;
        EXPECT_NEAR (d.engine->getTimeLeft(), c.left, 0.002f * c.left + 0.0005f) << label;
        // At lr 0.5 the engine reports no separate right time, so the right column is compared
        // only in the stereo rows.
        if (c.stereo)
        {
            EXPECT_NEAR (d.engine->getTimeRight(), c.right, 0.003f * c.right + 0.0005f) << label;
        }
        EXPECT_EQ (d.engine->hasStereoTime(), c.stereo) << label;
    }
}

TEST (VxRackFx_DelayEngineTest, EchoArrivesAtTheDelayTime)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        DelayRig d (rate, 512);
        d.set ("fx_delay_time", 0.3f);
        d.set ("fx_delay_fb", 0.0f);
        d.set ("fx_delay_mix", 1.0f);
        d.warmUp();
        const auto out = d.runImpulse (0.5, 0.5f, 0.5f);

        const int expected = (int) std::floor (d.engine->getTimeLeft() * rate);
        // The search starts at sample 1 because a dry impulse would come out at sample 0. The
        // level is checked further down as a window sum, since an echo can be spread over several
        // neighbouring samples.
        int peak = 1;
        for (int i = 1; i < out.getNumSamples(); ++i)
            if (std::abs (out.getSample (0, i)) > std::abs (out.getSample (0, peak)))
                peak = i;

        EXPECT_NEAR (peak, expected, 2) << rate;
        // Nothing comes through before the echo: the dry path is closed at mix 1.
        EXPECT_LT (out.getMagnitude (0, 10, expected - 20), 1.0e-3f) << rate;
        EXPECT_NEAR (FxEngineRig::windowSum (out, 0, expected, 8), 0.5f, 0.02f) << rate;
    }
}

TEST (VxRackFx_DelayEngineTest, FeedbackSetsTheRatioOfSuccessiveEchoes)
{
    for (const float feedback : { 0.0f, 0.2f, 0.5f, 0.8f })
    {
        DelayRig d;
        d.set ("fx_delay_time", 0.1f);
        d.set ("fx_delay_fb", feedback);
        d.set ("fx_delay_mix", 1.0f);
        d.warmUp();
        const auto out = d.runImpulse (0.6, 0.05f, 0.05f);

        const int D = (int) std::lround (d.engine->getTimeLeft() * d.rig.sampleRate);
        // The second echo has been through the feedback path once more than the first, so their
        // ratio is the loop gain alone and the output level cancels out.
        const float first = FxEngineRig::windowSum (out, 0, D, 8);
        const float second = FxEngineRig::windowSum (out, 0, 2 * D, 8);
        // Feedback 0.5 gives 1.05 * 0.5946 = 0.624, and 0.8 gives 0.888. At feedback 0 the floor
        // of 0.00001 leaves about 0.0002, which the fixed 0.002 in the tolerance covers.
        const float expected = 1.05f * std::pow (juce::jmax (feedback, 0.00001f), 0.75f);

        EXPECT_NEAR (second / first, expected, 0.05f * expected + 0.002f) << "feedback " << feedback;
    }
}

TEST (VxRackFx_DelayEngineTest, PingPongAndCrossFeedbackAlternateChannels)
{
    struct Case { bool pingPong; bool cross; float inLeft; float inRight; };
    // Both modes bounce the sound left, right, left at D, 2D and 3D. Ping-pong starts on the left
    // whichever side is fed, hence the second row with its right-only input.
    const Case cases[] = { { true, false, 0.05f, 0.0f }, { true, false, 0.0f, 0.05f }, { false, true, 0.05f, 0.0f } };

    for (const auto& c : cases)
    {
        DelayRig d;
        d.set ("fx_delay_time", 0.1f);
        d.set ("fx_delay_fb", 0.5f);
        d.set ("fx_delay_mix", 1.0f);
        d.set ("fx_delay_ppong", c.pingPong ? 1.0f : 0.0f);
        d.set ("fx_delay_xfb", c.cross ? 1.0f : 0.0f);
        d.warmUp();
        auto out = d.runImpulse (0.6, c.inLeft, c.inRight);

        const int D = (int) std::lround (d.engine->getTimeLeft() * d.rig.sampleRate);
        const auto label = testing::Message() << "ping-pong " << c.pingPong << " cross " << c.cross << " in " << c.inLeft << "/" << c.inRight;
        const float l1 = FxEngineRig::windowSum (out, 0, D, 8), r1 = FxEngineRig::windowSum (out, 1, D, 8);
        const float l2 = FxEngineRig::windowSum (out, 0, 2 * D, 8), r2 = FxEngineRig::windowSum (out, 1, 2 * D, 8);
        const float l3 = FxEngineRig::windowSum (out, 0, 3 * D, 8), r3 = FxEngineRig::windowSum (out, 1, 3 * D, 8);
        const float d05 = 1.05f * std::pow (0.5f, 0.75f);

        EXPECT_GT (std::abs (l1), 0.02f) << label;
        EXPECT_LT (std::abs (r1), 1.0e-4f) << label;
        EXPECT_LT (std::abs (l2), 1.0e-4f) << label;
        EXPECT_LT (std::abs (r3), 1.0e-4f) << label;

        if (c.pingPong)
        {
            // An input of 0.05 gives a first left echo of 0.0354. The right repeat keeps that
            // level, and the feedback gain of 0.624 applies on the way back to the left, leaving
            // about 0.022 at 3D. Without ping-pong both crossings cost that gain.
            EXPECT_NEAR (l1, 0.707f * 0.05f, 0.003f) << label;
            EXPECT_NEAR (r2, l1, 0.05f * l1) << label << ": the right repeat at unity gain";
        }
        else
        {
            EXPECT_NEAR (r2, d05 * l1, 0.05f * l1) << label;
        }
        EXPECT_NEAR (l3, d05 * r2, 0.05f * std::abs (r2)) << label;
    }
}

TEST (VxRackFx_DelayEngineTest, MixLawGivesWetAndDryGains)
{
    struct Case { float mix; bool alternative; float wet; float dry; };
    // Wet is sqrt (mix) and dry is sqrt (1 - mix), so their squares add up to 1. The alternative
    // law changes only the wet side and fits mix^1.12: 0.25 gives 0.212. A mix of -3 acts as the
    // bottom of the range, where wet rests at 0.001 rather than 0.
    const Case cases[] = {
        { 0.25f, false, 0.5f, 0.866f }, { 0.25f, true, 0.212f, 0.866f }, { 0.5f, false, 0.7071f, 0.7071f },
        { 0.5f, true, 0.460f, 0.7071f }, { 1.0f, false, 1.0f, 0.0f }, { -3.0f, false, 0.001f, 1.0f },
    };

    for (const auto& c : cases)
    {
        DelayRig d;
        d.set ("fx_delay_mix", c.mix);
        d.set ("fx_delay_mix_exp", c.alternative ? 1.0f : 0.0f);
        runSilence (d);
        EXPECT_NEAR (d.engine->getWetTarget(), c.wet, 0.01f) << c.mix << " " << c.alternative;
        EXPECT_NEAR (d.engine->getDryTarget(), c.dry, 0.01f) << c.mix << " " << c.alternative;
    }

    // The dry path: an impulse at mix 0.25 comes out at the dry gain at once.
    DelayRig d;
    d.set ("fx_delay_mix", 0.25f);
    // One silent block brings the dry gain to its target before the impulse. The 0.01 s buffer
    // then ends before the shortest delay of 0.03 s, so no echo falls into it.
    runSilence (d);
    const auto out = d.runImpulse (0.01, 1.0f, 1.0f);
    EXPECT_NEAR (out.getSample (0, 0), 0.866f, 0.01f);
}

TEST (VxRackFx_DelayEngineTest, TimeChangeDucksTheLineInputBriefly)
{
    DelayRig d;
    d.warmUp();
    EXPECT_FLOAT_EQ (d.engine->getInputDuckTarget(), 1.0f);
    d.set ("fx_delay_time", 0.8f);
    runSilence (d);
    EXPECT_FLOAT_EQ (d.engine->getInputDuckTarget(), 0.7f);
    // The duck falls and returns in 48 blocks each at 48 kHz; the two extra blocks give a margin.
    // The 0.7 above has to be read soon after the change, before the target turns back.
    for (int b = 0; b < 2 * 48 + 2; ++b)
        runSilence (d);
    EXPECT_FLOAT_EQ (d.engine->getInputDuckTarget(), 1.0f);
}

TEST (VxRackFx_DelayEngineTest, PositiveTimeModulationLengthensTheDelay)
{
    DelayRig d;
    d.set ("fx_delay_time", 0.2f);
    d.set ("fx_delay_time_modsrc1", 2.0f); // mod wheel
    d.set ("fx_delay_time_moddep1", 1.0f);
    d.set ("fx_delay_fb", 0.0f);
    d.set ("fx_delay_mix", 1.0f);
    // This is the value source 2 delivers. It must be in place before the loop, whose 400 blocks
    // of 256 samples, about 2.1 s, are the time the glide gets to arrive.
    d.rig.modScalars.setSample (0, 1, 1.0f);
    for (int b = 0; b < 400; ++b) // the time glides at 1 Hz towards its modulated value
        runSilence (d);

    const auto out = d.runImpulse (1.2, 0.5f, 0.5f);
    int peak = 1;
    for (int i = 1; i < out.getNumSamples(); ++i)
        if (std::abs (out.getSample (0, i)) > std::abs (out.getSample (0, peak)))
            peak = i;
    // Amount 1 pulls the time all the way to 1 s (clipped just below).
    EXPECT_NEAR (peak, 48000, 300);
}

TEST (VxRackFx_DelayEngineTest, ResetEmptiesTheLine)
{
    DelayRig d;
    d.set ("fx_delay_mix", 1.0f);
    auto out = d.runImpulse (0.05, 0.5f, 0.5f);
    d.engine->clearBuffers();
    // 1.2 s outlasts the longest delay of 1 s, so anything left in the line would come out here.
    // The check is for exactly 0, not for a small value.
    juce::AudioBuffer<float> rest (2, d.rig.samples (1.2));
    rest.clear();
    d.rig.run (*d.engine, rest);
    EXPECT_EQ (rest.getMagnitude (0, rest.getNumSamples()), 0.0f);
}

TEST (VxRackFx_DelayEngineTest, ExtremeSettingsStayFiniteAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const bool pingPong : { false, true })
        {
            DelayRig d (rate, 333);
            d.set ("fx_delay_fb", 7.0f);
            d.set ("fx_delay_xfb", 1.0f);
            d.set ("fx_delay_ppong", pingPong ? 1.0f : 0.0f);
            d.set ("fx_delay_time", -2.0f);
            d.set ("fx_delay_lp", 5.0f);
            d.set ("fx_delay_hp", 5.0f);
            d.set ("fx_delay_mix", std::numeric_limits<float>::quiet_NaN());
            d.set ("fx_delay_lr", std::numeric_limits<float>::infinity());
            for (const char* id : { "fx_delay_time", "fx_delay_lr", "fx_delay_fb", "fx_delay_mix" })
            {
                // Two sources pull each of these parameters in opposite directions. The joined
                // string is a temporary, so its pointer is valid only until the statement ends.
                d.set ((juce::String (id) + "_modsrc1").toRawUTF8(), 8.0f);
                d.set ((juce::String (id) + "_moddep1").toRawUTF8(), -1.0f);
                d.set ((juce::String (id) + "_modsrc2").toRawUTF8(), 2.0f);
                d.set ((juce::String (id) + "_moddep2").toRawUTF8(), 1.0f);
            }
            d.rig.modScalars.setSample (0, 1, 1.0f);

            juce::Random random (7);
            float peak = 0.0f;
            for (int round = 0; round < 40; ++round)
            {
                juce::AudioBuffer<float> b (2, 4096);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < b.getNumSamples(); ++i)
                        b.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * 20.0f);
                for (int i = 0; i < 333; ++i)
                    d.rig.modSources.setSample (0, i, std::sin ((float) (i + round) * 0.3f));
                d.set ("fx_delay_time", round % 2 == 0 ? 1.0f : -1.0f);
                d.rig.run (*d.engine, b);
                // A fatal check, so that a NaN ends the test before it reaches jmax, whose result
                // would then depend on the order of its arguments.
                ASSERT_TRUE (FxEngineRig::allFinite (b)) << rate << " " << pingPong;
                peak = juce::jmax (peak, b.getMagnitude (0, b.getNumSamples()));
            }
            EXPECT_LT (peak, 100.0f) << rate << " " << pingPong;
        }
    }
}
} // namespace
