/*
 * Stretches the delay times with a periodic or a random modulation. updateExtraParameters turns
 * the rate and depth values into ramp targets, and buildTimeBlock uses them: it calls
 * fillTimeBlock, writes the modulation into scratch3, smooths the times in scratch2 and scales
 * them by one plus the modulation. Both waveforms stay at or above zero, so the smoothed times are
 * only lengthened.
 */
#include "engine/fx/delay/VxRackFx_ModDelayEngine.h"

#include "dsp/kernels/RandomSeed.h"
#include "engine/fx/models/FxModDelayData.h"

#include <cmath>

VxRackFx_ModDelayEngine::VxRackFx_ModDelayEngine (FxModDelayData* m)
    : VxRackFx_DelayEngine (*m, m->mod.data(), 1.6),
      modModel (*m),
      random (vxdsp::nextModDelaySeed())
{
    shapeTable.initialise ([] (float x) { return shape (x); }, 0.0f, 1.0f, 128);
    lfo.rate.setCurrentAndTargetValue (0.1f);
    lfo.sampleRate = 48000.0f;
    lfo.inverseSampleRate = 1.0f / 48000.0f;
    lfo.bpm = 120.0f;
    lfo.samplesPerBeat = 24000.0f;
    rateRamp.setCurrentAndTargetValue (0.5f);
    depthRamp.setCurrentAndTargetValue (0.5f);
    randomRamp.setCurrentAndTargetValue (0.0f);
}

VxRackFx_ModDelayEngine::~VxRackFx_ModDelayEngine() = default;

// Rises from 0 at x = 0 to 1 at x = 0.5 and falls back to 0 at x = 1; x = 0.25 gives about 0.29.
float VxRackFx_ModDelayEngine::shape (float x) noexcept
{
    return 1.0f - std::abs (std::cos (juce::MathConstants<float>::pi * x));
}

void VxRackFx_ModDelayEngine::prepareTimeSmoother (double sampleRate)
{
    dynamicSmoother.prepare (sampleRate);
}

void VxRackFx_ModDelayEngine::presetTimeSmoother()
{
    dynamicSmoother.preset (0, timeLeft);
    dynamicSmoother.preset (1, timeRight);
}

void VxRackFx_ModDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    VxRackFx_DelayEngine::prepare (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    rateRamp.reset (rampLength ((double) 0.0001f, rate));
    depthRamp.reset (rampLength ((double) 0.05f, rate));
    randomRamp.reset (rampLength ((double) 0.001f, rate));

    lfo.prepare (rate);
    lfo.stereoOffset = 0.375f;
}

void VxRackFx_ModDelayEngine::updateExtraParameters()
{
    using G = FxModDelayData::Group;

    const float rateValue = modModel.mod[G::ModRate].value.load (std::memory_order_relaxed) + groupModulation (G::ModRate, 0);
    rateRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, std::isfinite (rateValue) ? rateValue : 0.5f));

    if (rateRamp.isSmoothing() || needsRefresh)
    {
        // Takes one ramp step per call and maps it logarithmically to 0.05..5 Hz, so position 0.5
        // gives the geometric middle, 0.5 Hz.
        const float p = rateRamp.getNextValue();
        const float f = std::exp (std::log (0.05f) + (std::log (5.0f) - std::log (0.05f)) * p);
        lfo.rate.setTargetValue (std::abs (f));
    }

    float s = modModel.mod[G::ModDepth].value.load (std::memory_order_relaxed) + groupModulation (G::ModDepth, 0);
    // Negative sums must go before the power, which is NaN for a negative base with a fractional
    // exponent. A depth of 0.5 becomes about 0.134.
    s = std::isfinite (s) ? juce::jmax (s, 0.0f) : 0.0f;
    depthRamp.setTargetValue (juce::jlimit (0.00001f, 0.999999f, std::pow (s, 2.9f)));
}

void VxRackFx_ModDelayEngine::buildTimeBlock (int numSamples)
{
    fillTimeBlock (numSamples);

    // Wraps instead of overflowing after many hours without a random segment.
    randomCounter = (int) juce::jmin ((juce::int64) randomCounter + numSamples, (juce::int64) 0x3fffffff);

    auto lfoBlock = scratch3.getSubBlock (0, (size_t) numSamples);
    auto* l0 = lfoBlock.getChannelPointer (0);
    auto* l1 = lfoBlock.getChannelPointer (1);

    if (modModel.modWave.load (std::memory_order_relaxed) != 1)
    {
        vxdsp::fillStereoLfoPhaseBlock (lfo, lfoBlock, numSamples);
        // The table is read without a range check, so the phase has to be clamped first.
        for (auto* channel : { l0, l1 })
            for (int i = 0; i < numSamples; ++i)
                channel[i] = shapeTable.processSampleUnchecked (juce::jlimit (0.0f, 1.0f, channel[i]));
    }
    else
    {
        const float rateTarget = juce::jmax (lfo.rate.getTargetValue(), 0.01f);
        // At 48000 Hz and a rate of 0.5 Hz a segment is 96000 samples. The counter is compared
        // once per block, so a new segment begins at a block start.
        randomPeriod = (int) std::lround (lfo.sampleRate / rateTarget);

        if (randomCounter >= randomPeriod)
        {
            randomCounter = 0;
            randomRamp.reset (randomPeriod);
            const float q = random.nextFloat();
            // Squaring favours small stretches: a draw of 0.5 becomes 0.25.
            const float r = q * q;
            if (r != randomRamp.getTargetValue())
                randomRamp.setTargetValue (r);
        }

        for (int i = 0; i < numSamples; ++i)
            l0[i] = 2.0f * randomRamp.getNextValue();
        juce::FloatVectorOperations::copy (l1, l0, numSamples);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float depth = depthRamp.getNextValue() * 0.07f;
        l0[i] *= depth;
        l1[i] *= depth;
    }

    auto timeBlock = scratch2.getSubBlock (0, (size_t) numSamples);
    // The times are smoothed before the modulation is applied, so the smoother does not flatten
    // the LFO's movement.
    vxdsp::dynamicSmoothBlock (dynamicSmoother, timeBlock);

    auto* t0 = timeBlock.getChannelPointer (0);
    auto* t1 = timeBlock.getChannelPointer (1);
    for (int i = 0; i < numSamples; ++i)
    {
        t0[i] += l0[i] * t0[i];
        t1[i] += l1[i] * t1[i];
    }
}
