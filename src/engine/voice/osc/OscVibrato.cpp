/*
 * Multiplies a block of phase increments by a vibrato factor near 1, with a delay and a fade that
 * start over at a new note. apply drives the work: it counts down the delay, has update read the
 * parameters, writes depth times LFO into scratch and scales the target by 1 plus that.
 * rearmAtNoteStart just sets a flag, and the next update turns it into a delay and fade length.
 * staysIdle repeats update's depth calculation to predict whether apply will need the LFO.
 */
#include "engine/voice/osc/OscVibrato.h"

#include "dsp/kernels/NanGuards.h"
#include "engine/voice/osc/OscModHelpers.h"
#include "engine/voice/osc/OscPitchContext.h"
#include "models/SynthGlobalData.h"

#include <cmath>

namespace
{
// Built once and shared by every vibrato.
const juce::dsp::LookupTableTransform<float>& sharedDepthCurve()
{
    static const juce::dsp::LookupTableTransform<float> table ([] (float x) { return std::pow (x, 2.5f); }, 0.0f, 1.0f, 128);
    return table;
}
} // namespace

OscVibrato::OscVibrato()
    : depthCurve (sharedDepthCurve())
{
    depth.setCurrentAndTargetValue (0.0f);
    fadeIn.setCurrentAndTargetValue (1.0f);
}

void OscVibrato::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // Depth changes glide over 50 ms, which is 2400 steps at a sampleRate of 48000.
    depth.reset ((int) std::floor (0.05 * sampleRate));
    depth.setCurrentAndTargetValue (depth.getTargetValue());
}

void OscVibrato::update (const OscPitchContext& context, int depthIndex) noexcept
{
    const vxdsp::SharedSCurveTables& s = *sCurves;
    const auto& modBlock = context.modBlock;
    const auto& noteSources = context.noteSources;
    const SynthGlobalData& globalData = context.globalData;
    const int numSamples = context.numSamples;

    if (rearm)
    {
        rearm = false;

        float c = globalData.vibratoDelay.value.load (std::memory_order_relaxed)
                + oscmod::modulationOf (globalData.vibratoDelay, s, 0, modBlock, noteSources, numSamples);
        c = c < 1.0e-8f ? 0.0f : vxdsp::clampSafe (c, 0.0f, 1.0f);
        // The sixth power gives fine control over short delays: 0.5 becomes 0.015625 x 10 s, or
        // 7500 samples at 48000, and 1 becomes 10 s.
        delaySamplesLeft = c > 0.0001f ? (int) std::lround (std::pow (c, 6.0f) * 10.0 * sampleRate) : 0;

        float e = juce::jmax (vxdsp::clampSafe (globalData.vibratoFade.value.load (std::memory_order_relaxed), 0.0f, 1.0f), 0.0015f)
                + oscmod::modulationOf (globalData.vibratoFade, s, 0, modBlock, noteSources, numSamples);
        e = vxdsp::clampSafe (e, 0.0015f, 1.0f);
        const int fadeLength = (int) (std::pow (e, 6.0f) * 10.0 * sampleRate);
        // The ramp length must be set before the target, since setTargetValue spreads the way from
        // 0 to 1 over it. At the lowest setting, 0.0015, the length truncates to 0 and the fade
        // starts fully open.
        fadeIn.reset (fadeLength);
        fadeIn.setCurrentAndTargetValue (0.0f);
        if (fadeLength > 0)
            fadeIn.setTargetValue (1.0f);
        else
            fadeIn.setCurrentAndTargetValue (1.0f);
    }

    float amount = 0.0f;
    if (depthIndex >= 0 && depthIndex < 4)
    {
        const vxdsp::ModulatableParam& p = globalData.vibratoDepths[depthIndex];
        amount = p.value.load (std::memory_order_relaxed)
               + oscmod::modulationOf (p, s, 0, modBlock, noteSources, numSamples);
    }
    amount = vxdsp::clampSafe (amount, 1.0e-8f, 1.0f);
    // The largest depth is 0.15. An amount of 0.5 gives about 0.177 x 0.15 = 0.027, and amounts
    // below about 0.13 land under the 0.001 that apply ignores.
    depth.setTargetValue (depthCurve.processSample (amount) * 0.15f);
}

bool OscVibrato::staysIdle (const SynthGlobalData& globalData, int depthIndex) const noexcept
{
    if (depth.isSmoothing())
        return false;

    float amount = 0.0f;
    if (depthIndex >= 0 && depthIndex < 4)
    {
        const vxdsp::ModulatableParam& p = globalData.vibratoDepths[depthIndex];
        // Modulation can move the depth at the next update, so the stored value alone predicts
        // nothing.
        if (p.modulated.load (std::memory_order_relaxed))
            return false;
        amount = p.value.load (std::memory_order_relaxed) + 0.0f;
    }
    amount = vxdsp::clampSafe (amount, 1.0e-8f, 1.0f);
    const float target = depthCurve.processSample (amount) * 0.15f;
    const float current = depth.getTargetValue();
    return target <= 0.001f && (target == current || current == 0.0f);
}

bool OscVibrato::apply (const OscPitchContext& context, float* target, float* scratch, int depthIndex,
                        bool steadyTarget) noexcept
{
    const int numSamples = context.numSamples;
    if (numSamples <= 0)
        return false;

    if (delaySamplesLeft > 0)
    {
        // The delay ends on a block boundary: with 1000 samples left and blocks of 512, one block
        // is skipped and the second runs in full.
        delaySamplesLeft -= numSamples;
        if (delaySamplesLeft > 0)
        {
            std::fill (scratch, scratch + numSamples, 1.0f);
            return false;
        }
    }

    update (context, depthIndex);

    // A settled, negligible depth returns before the LFO is read, leaving scratch as it was and a
    // pending fade where it stood.
    if (! depth.isSmoothing() && depth.getTargetValue() <= 0.001f)
        return false;

    const float* lfo = context.vibratoLfo.getChannelPointer (0);
    const auto* phaseToWave = context.lfoPhaseToWave;

    if (phaseToWave != nullptr)
        for (int i = 0; i < numSamples; ++i)
            scratch[i] = phaseToWave->processSample (lfo[i]) * depth.getNextValue();
    else
        for (int i = 0; i < numSamples; ++i)
            scratch[i] = lfo[i] * depth.getNextValue();

    if (fadeIn.isSmoothing())
        for (int i = 0; i < numSamples; ++i)
            scratch[i] *= fadeIn.getNextValue();

    if (steadyTarget)
    {
        // The value is taken out first because the loop overwrites target[0].
        const float value = target[0];
        for (int i = 0; i < numSamples; ++i)
            target[i] = value * (scratch[i] + 1.0f);
        return true;
    }

    for (int i = 0; i < numSamples; ++i)
        target[i] *= scratch[i] + 1.0f;
    return true;
}
