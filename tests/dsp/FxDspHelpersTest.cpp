/*
 * Checks the small numeric parts of delay, filter and modulation effects: tempo-synced times, wet
 * and dry gains, scratch memory, filter sections, smoothers, an all-pass delay read, stereo LFO
 * phases and wave tables. The tests feed constants, ramps, alternating signs or extreme values and
 * compare the result with known numbers. Some helpers keep their state in their own object, which
 * has to be prepared or allocated first; the delay-time smoother and the all-pass read work on
 * state that the caller holds between calls.
 */
#include <gtest/gtest.h>

#include "dsp/smoothing/DelayTimeSmoother.h"
#include "dsp/smoothing/DynamicSmoother.h"
#include "dsp/kernels/FxDelayHelpers.h"
#include "dsp/tables/LfoWaveTables.h"
#include "dsp/kernels/ModDelayLine.h"
#include "dsp/kernels/ToneFilter.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/phase/LfoPhasor.h"

#include <cmath>
#include <vector>

namespace
{
TEST (FxDelayHelpersTest, SyncedNoteLengths)
{
    struct Case { int variant; float position; float bpm; float seconds; };
    // One beat at 120 bpm is 60 / 120 = 0.5 s, which position 0.7 gives in variant 0; variant 1
    // gives two thirds of it and variant 2 one and a half times. The range runs from 1/32 of a
    // beat at position 0 to four beats at 1. A position just outside that range, or a NaN, gives 0
    // s and not the nearest note.
    const Case cases[] = {
        { 0, 0.7f, 120.0f, 0.5f }, { 1, 0.7f, 120.0f, 0.3333f }, { 2, 0.7f, 120.0f, 0.75f },
        { 0, 1.0f, 120.0f, 2.0f }, { 0, 0.0f, 120.0f, 1.875f / 120.0f }, { 7, 0.55f, 60.0f, 0.5f },
        { 0, 1.0001f, 120.0f, 0.0f }, { 0, -0.2f, 120.0f, 0.0f }, { 0, std::nanf (""), 120.0f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (vxdsp::FxDelayHelpers::delaySyncTime (c.variant, c.position, 1.0f / c.bpm), c.seconds, 0.0005f)
            << c.variant << " " << c.position;
}

TEST (FxDelayHelpersTest, MixGainsAndLogMapping)
{
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    struct Case { float x; bool alternative; float wet; float dry; };
    // At 0.5 both gains are the square root of one half, so their squares add up to 1. The
    // alternative curve lowers only the wet gain. An input of 2 reads as 1, and a NaN reads as 0,
    // fully dry.
    const Case cases[] = { { 0.5f, false, 0.7071f, 0.7071f }, { 0.5f, true, 0.460f, 0.7071f }, { 0.0f, false, 0.0f, 1.0f },
                           { 2.0f, false, 1.0f, 0.0f }, { std::nanf (""), false, 0.0f, 1.0f } };
    for (const auto& c : cases)
    {
        vxdsp::FxDelayHelpers::LinearRamp wet, dry;
        // With a ramp of no steps the gain set below is current at once, so it can be read without
        // running samples.
        wet.reset (0);
        dry.reset (0);
        vxdsp::FxDelayHelpers::setMixGainsFromCurve (*curves, c.x, c.alternative, wet, dry);
        EXPECT_NEAR (wet.getCurrentValue(), c.wet, 0.005f) << c.x;
        EXPECT_NEAR (dry.getCurrentValue(), c.dry, 0.005f) << c.x;
    }

    EXPECT_NEAR (vxdsp::FxDelayHelpers::logInterpolate (0.0f, 0.03f, 1.0f), 0.03f, 0.0005f);
    EXPECT_FLOAT_EQ (vxdsp::FxDelayHelpers::logInterpolate (1.0f, 0.03f, 1.0f), 1.0f);
    // 0.03 * (1 / 0.03)^0.55 = 0.206, where a straight line would give 0.5635.
    EXPECT_NEAR (vxdsp::FxDelayHelpers::logInterpolate (0.55f, 0.03f, 1.0f), 0.206f, 0.001f);
}

TEST (FxDelayHelpersTest, DelayScratchIsZeroedWithItsEndPointers)
{
    juce::dsp::AudioBlock<float> block;
    vxdsp::ZeroedMemory storage;
    float* first[2] {};
    float* last[2] {};
    float* secondLast[2] {};
    vxdsp::FxDelayHelpers::allocDelayScratch (block, storage, first, last, secondLast, 100);
    // A length of 100 takes one sample more, so that the last pointer, at offset 100, still lies
    // inside the block.
    ASSERT_EQ (block.getNumSamples(), 101u);
    EXPECT_EQ (block.findMinAndMax(), juce::Range<float> (0.0f, 0.0f));
    for (size_t ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (first[ch], block.getChannelPointer (ch));
        EXPECT_EQ (last[ch] - first[ch], 100);
        EXPECT_EQ (secondLast[ch] - first[ch], 99);
    }
    EXPECT_EQ (vxdsp::FxDelayHelpers::delayLineLength (1.5, 44100.0), 66150);
    EXPECT_EQ (vxdsp::FxDelayHelpers::delayLineLength (1.6, 44100.0), 70560);
}

TEST (ToneFilterTest, SectionsAndPreparation)
{
    vxdsp::ToneFilter unprepared;
    // Before a sample rate is set, a cutoff leaves its coefficient at 0.
    unprepared.setCutoff (0, 1000.0f);
    unprepared.setCutoff (1, 1000.0f);
    EXPECT_EQ (unprepared.coefficient[0], 0.0f);
    EXPECT_EQ (unprepared.coefficient[1], 0.0f);

    // A prepared filter: DC is removed by the high-pass; a tone far above the
    // low-pass cutoff is damped; Nyquist-level cutoffs stay stable.
    for (const float lowPass : { 2000.0f, 16000.0f, 24000.0f, 1.0e9f })
    {
        vxdsp::ToneFilter f;
        f.setSampleRate (48000.0);
        f.setCutoff (0, 20.0f);
        f.setCutoff (1, lowPass);
        ASSERT_GT (f.coefficient[1], 0.0f);
        ASSERT_LT (f.coefficient[1], 1.0f);

        juce::AudioBuffer<float> b (2, 48000);
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            b.setSample (0, i, 1.0f);
            // Alternating signs make a tone at half the sample rate, 24 kHz, while channel 0
            // carries pure DC.
            b.setSample (1, i, (i % 2 == 0) ? 1.0f : -1.0f);
        }
        juce::dsp::AudioBlock<float> block (b);
        f.process (block, b.getNumSamples());
        EXPECT_LT (std::abs (b.getSample (0, 47999)), 1.0e-3f) << lowPass;
        // Only the 2 kHz cutoff lies far enough below the 24 kHz tone to promise this much
        // damping; for the higher ones the output just has to stay finite.
        if (lowPass < 3000.0f)
        {
            EXPECT_LT (std::abs (b.getSample (1, 47999)), 0.1f);
        }
        EXPECT_TRUE (std::isfinite (b.getSample (1, 47999)));
    }
}

TEST (DelayTimeSmootherTest, FullCoefficientPassesTheBlock)
{
    vxdsp::DelayTimeSmoother s;
    // A coefficient above 1 acts as 1: both stages then follow their input exactly, and each state
    // ends on its channel's last sample, 7 and -7.
    s.coefficient = 3.0f;
    float stage1[2] {}, stage2[2] {};
    juce::AudioBuffer<float> b (2, 8);
    for (int i = 0; i < 8; ++i)
    {
        b.setSample (0, i, (float) i);
        b.setSample (1, i, (float) -i);
    }
    vxdsp::smoothDelayTime (s, juce::dsp::AudioBlock<float> (b), stage1, stage2);
    EXPECT_EQ (b.getSample (0, 5), 5.0f);
    EXPECT_EQ (stage1[0], 7.0f);
    EXPECT_EQ (stage2[1], -7.0f);
}

TEST (DynamicSmootherTest, StepResponseAndCoefficient)
{
    vxdsp::DynamicSmoother s;
    s.prepare (44100.0);
    // The value is close to 2 pi / 44100 = 0.0001425; at 96 kHz below, the same ratio gives
    // 0.0000654.
    EXPECT_NEAR (s.g0, 0.000142f, 0.000001f);
    juce::AudioBuffer<float> b (1, 44100);
    juce::FloatVectorOperations::fill (b.getWritePointer (0), 1.0f, 44100);
    vxdsp::dynamicSmoothBlock (s, juce::dsp::AudioBlock<float> (b));
    // The block of ones is a step from the smoother's resting state, read after 0.1 s, 0.5 s and 1
    // s.
    EXPECT_NEAR (b.getSample (0, 4409), 0.1313f, 0.002f);
    EXPECT_NEAR (b.getSample (0, 22049), 0.8210f, 0.002f);
    EXPECT_NEAR (b.getSample (0, 44099), 0.9864f, 0.002f);

    vxdsp::DynamicSmoother fast;
    fast.prepare (96000.0);
    EXPECT_NEAR (fast.g0, 0.0000654f, 0.0000005f);
}

TEST (ModDelayLineTest, AllpassReadAtIntegerAndFractionalDelays)
{
    vxdsp::ModDelayLine line;
    line.allocate (64);
    for (int i = 1; i <= 40; ++i)
        line.write ((float) i);

    // Integer delay: slot A is the sample written a - 1 before the last one.
    float s = 0.0f;
    // The last sample written is 40, so a delay of 3 finds 38 and its older neighbour 37; from a
    // state of 0 the read returns their sum.
    EXPECT_FLOAT_EQ (line.readAllpass (3.0f, s), 38.0f + 37.0f);
    EXPECT_FLOAT_EQ (s, 75.0f) << "the state keeps the output";

    // Unit gain for a constant signal at any fraction.
    vxdsp::ModDelayLine dc;
    dc.allocate (32);
    float state = 0.0f, out = 0.0f;
    // 400 writes fill the 32-sample line many times over and give the feedback state time to
    // settle from 0.
    for (int i = 0; i < 400; ++i)
    {
        dc.write (1.0f);
        out = dc.readAllpass (5.37f, state);
    }
    EXPECT_NEAR (out, 1.0f, 1.0e-5f);
}

TEST (StereoLfoPhaseTest, OffsetsOfTheSecondChannel)
{
    struct Case { float phaseOffset; float stereoOffset; };
    const Case cases[] = { { 0.0f, 0.0f }, { 0.0f, 0.5f }, { 0.25f, 0.375f } };
    for (const auto& c : cases)
    {
        vxdsp::LfoPhasor lfo;
        lfo.prepare (1000.0);
        lfo.rate.setCurrentAndTargetValue (10.0f);
        lfo.phase = 0.9f;
        lfo.phaseOffset = c.phaseOffset;
        lfo.stereoOffset = c.stereoOffset;
        juce::AudioBuffer<float> b (2, 50);
        vxdsp::fillStereoLfoPhaseBlock (lfo, juce::dsp::AudioBlock<float> (b), 50);

        // The phase steps by 10 / 1000 = 0.01 before the first sample is written. With an offset
        // of 0.25 that sample is 0.9 + 0.01 + 0.25 = 1.16, wrapped to 0.16.
        EXPECT_NEAR (b.getSample (0, 0), std::fmod (0.9f + 0.01f + c.phaseOffset, 1.0f), 1.0e-5f);
        for (int i = 0; i < 50; ++i)
            ASSERT_NEAR (b.getSample (1, i), std::fmod (b.getSample (0, i) + c.stereoOffset, 1.0f), 1.0e-6f);
        // 50 steps of 0.01 take 0.9 to 1.4, stored as 0.4; the offsets go into the output but not
        // into the stored phase.
        EXPECT_NEAR (lfo.phase, std::fmod (0.9f + 0.5f, 1.0f), 1.0e-4f) << "wrapped after the block";
    }
}

TEST (LfoWaveTablesTest, ShapesAtKeyPhases)
{
    vxdsp::LfoWaveTables tables;
    struct Case { int shape; float x; float y; };
    // Shape 2 falls from 1 to nearly -1 at 0.99 and is back at its starting value at 1.
    const Case cases[] = { { 0, 0.25f, 1.0f }, { 1, 0.0f, -1.0f }, { 1, 0.5f, 1.0f }, { 2, 0.0f, 1.0f },
                           { 2, 0.99f, -0.984f }, { 2, 1.0f, 1.0f }, { 3, 0.25f, 1.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR (tables.table (c.shape).processSample (c.x), c.y, 0.02f) << c.shape << " " << c.x;
}
} // namespace
