/*
 * Compresses the signal with one gain shared by both channels. process builds a detector signal in
 * scratch3, and computeGain follows it with an envelope, derives a gain from threshold and ratio,
 * smooths that with the attack and release coefficients and multiplies it in. Makeup, output gain
 * and the dry/wet blend follow. updateParameters must run before computeGain, as it refreshes the
 * derived values that the sample loop reads.
 */
#include "engine/fx/dynamics/VxRackFx_CompEngine.h"

#include "dsp/smoothing/FxRampHelpers.h"
#include "engine/fx/models/FxCompData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>

namespace
{
using namespace vxdsp::FxRampHelpers;

float loadValue (const vxdsp::ModulatableParam& p, float fallback) noexcept
{
    return vxdsp::finiteOr (p.value.load (std::memory_order_relaxed), fallback);
}
} // namespace

VxRackFx_CompEngine::VxRackFx_CompEngine (FxCompData* m) : model (*m)
{
    threshold.setCurrentAndTargetValue (1.0f);
    outputGain.setCurrentAndTargetValue (1.0f);
    makeupGain.setCurrentAndTargetValue (1.0f);
    wetGain.setCurrentAndTargetValue (1.0f);
    ratioRamp.setCurrentAndTargetValue (0.0f);
    attack.setCurrentAndTargetValue (0.0f);
    release.setCurrentAndTargetValue (0.0f);
    dryGain.setCurrentAndTargetValue (0.0f);
    recomputeDerived();
}

VxRackFx_CompEngine::~VxRackFx_CompEngine() = default;

// A quotient of two polynomials that approximates e^d closely near 0: d = -1 gives 1001 / 2721,
// about 0.3679. For large magnitudes it drifts back towards 1, so the divisor behind d must not
// get too small.
float VxRackFx_CompEngine::padeExp (float d) noexcept
{
    const float num = 1680.0f + d * (840.0f + d * (180.0f + d * (20.0f + d)));
    const float den = 1680.0f + d * (-840.0f + d * (180.0f + d * (-20.0f + d)));
    return num / den;
}

float VxRackFx_CompEngine::curve (float x) const noexcept
{
    return tanSqrtTables->lookup (vxdsp::SharedTanSqrtTables::exp20, vxdsp::clampSafe (x, 0.0f, 1.0f));
}

float VxRackFx_CompEngine::rate() const noexcept
{
    return spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? (float) spec.sampleRate : 44100.0f;
}

void VxRackFx_CompEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double sr = rate();
    // The meter is published about every 70 ms, which is 3360 samples at 48000 Hz.
    meterInterval = juce::jmax (1, (int) (sr * 0.07));

    const int shortRamp = rampLength (0.001, sr);
    const int longRamp = rampLength (0.01, sr);

    for (auto* r : { &threshold, &attack, &release, &ratioRamp, &dryGain, &wetGain })
        r->reset (shortRamp);
    for (auto* r : { &outputGain, &makeupGain })
        r->reset (longRamp);

    // The coefficients depend on the sample rate, so they are rebuilt after prepareRamps has taken
    // the new spec.
    recomputeDerived();
    reset();
}

void VxRackFx_CompEngine::reset()
{
    envelope = 0.0f;
    meterCountdown = 0;
}

void VxRackFx_CompEngine::recomputeDerived()
{
    // Must be set before setRatio, which raises it to a power.
    thresholdGain = 1.0f;
    setRatio (ratioRamp.getNextValue());
    setAttack (attack.getNextValue());
    setRelease (release.getNextValue());
    envelope = 0.0f;
}

// Prepares the gain law (T / e)^(1 - 1 / ratio) as a constant factor and an exponent on the
// envelope. It has to run again whenever thresholdGain changes, because kneeFactor contains it.
void VxRackFx_CompEngine::setRatio (float x) noexcept
{
    ratio = 1.0f + 9.0f * curve (x);
    inverseRatio = 1.0f / juce::jmax (ratio, 1.0f);
    exponent = inverseRatio - 1.0f;
    kneeFactor = std::pow (thresholdGain, 1.0f - inverseRatio);
}

void VxRackFx_CompEngine::setAttack (float x) noexcept
{
    const float ms = 1.0f + 499.0f * curve (x);
    // At least one sample, which bounds the argument of padeExp.
    const float n = juce::jmax (ms * 0.001f * rate(), 1.0f);
    attackCoefficient = padeExp (timeConstant / n);
}

void VxRackFx_CompEngine::setRelease (float x) noexcept
{
    const float ms = 8.5f + 1191.5f * curve (x);
    releaseCoefficient = padeExp (timeConstant / (ms * 0.001f * rate()));
    // The envelope falls in a quarter of the release time, so the release of the gain, not the
    // detector, sets the audible recovery.
    fallCoefficient = padeExp (timeConstant / (ms * 0.25f * 0.001f * rate()));
}

void VxRackFx_CompEngine::updateParameters()
{
    using G = FxCompData::Group;
    auto value = [this] (int group, float fallback)
    {
        return loadValue (model.mod[(size_t) group], fallback) + blockModulation (model.mod[(size_t) group], 0);
    };

    // A changed target with a ramp length of 0 jumps, so it counts as a move too.
    bool thresholdMoved = false;
    // retarget stands first in these conditions because a true operand before it would skip the
    // call and leave the target unset.
    if (retarget (threshold, vxdsp::clampSafe (value (G::Threshold, 0.8728f), 0.00001f, 0.999999f)) || threshold.isSmoothing())
    {
        const float x = threshold.getNextValue();
        // Spans -60 to about +6 dB; the fallback position 0.8728 lands at about 0 dB.
        const float db = 66.0f * std::pow (x, 0.7f) - 60.0f;
        thresholdGain = decibelsToGain (db);
        thresholdMoved = true;
    }

    if (retarget (ratioRamp, vxdsp::clampSafe (value (G::Ratio, 0.552f), 0.0f, 0.999999f)) || ratioRamp.isSmoothing() || thresholdMoved)
        setRatio (ratioRamp.getNextValue());

    if (retarget (attack, vxdsp::clampSafe (value (G::Attack, 0.15f), 0.00001f, 0.999999f)) || attack.isSmoothing())
        setAttack (attack.getNextValue());

    if (retarget (release, vxdsp::clampSafe (value (G::Release, 0.43f), 0.00001f, 0.999999f)) || release.isSmoothing())
        setRelease (release.getNextValue());

    const float gain = vxdsp::clampSafe (value (G::Gain, 0.5f), 0.00001f, 0.999999f);
    // Position 0.5 is unity gain, and the ends are about 12 dB down and up.
    outputGain.setTargetValue (decibelsToGain (24.0f * gain - 12.0f));

    const float wet = vxdsp::clampSafe (value (G::DryWet, 1.0f), 0.000001f, 1.0f);
    wetGain.setTargetValue (wet);
    dryGain.setTargetValue (1.0f - wet);
    mixNeeded = wetGain.getTargetValue() != 1.0f;

    float makeup = 1.0f;
    if (model.makeup.load (std::memory_order_relaxed))
    {
        const float inverseT = thresholdGain > 0.0f ? 1.0f / thresholdGain : 100.0f;
        // Half of the reduction share divided by the threshold: a ratio of 4 and a threshold of
        // 0.1 give 0.75 x 10 x 0.5 = 3.75. The lower limit keeps makeup from turning the signal
        // down.
        makeup = vxdsp::clampSafe ((1.0f - inverseRatio) * inverseT * 0.5f, 1.0f, 100.0f);
    }
    makeupGain.setTargetValue (makeup);
}

void VxRackFx_CompEngine::computeGain (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const float* detector = scratch3.getChannelPointer (0);
    float* gain = scratch3.getChannelPointer (1);
    const float T = thresholdGain;

    float e = envelope;
    float g = gainState;
    float largest = -1.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const float d = detector[i];
        // Rises at once with the detector and falls exponentially, so peaks are caught without
        // delay.
        e = d >= e ? d : d + (e - d) * fallCoefficient;

        // With a threshold of 0.25, a ratio of 2 and an envelope of 1 the gain is 0.5 x 1 = 0.5,
        // which turns 12 dB above the threshold into 6 dB.
        const float target = e > T ? kneeFactor * std::pow (e, exponent) : gainBelowThreshold;

        // A gain that has to drop uses the attack, one that recovers uses the release.
        if (g > target)
            g = target + (g - target) * attackCoefficient;
        else
            g = target + (g - target) * releaseCoefficient;

        gain[i] = g;
        largest = juce::jmax (largest, g);
    }

    // Keeps one non-finite input from freezing the detector for good.
    envelope = std::isfinite (e) && std::abs (e) > 1.0e-8f ? e : 0.0f;
    gainState = std::isfinite (g) ? g : 1.0f;
    // The largest gain of the block is its smallest reduction, and that is what the meter shows.
    gainReading = std::abs (largest);

    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    for (size_t ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), gain, numSamples);
}

void VxRackFx_CompEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! beginBlock (model))
        return;

    const auto& block = context.getOutputBlock();
    const auto numSamples = juce::jmin (block.getNumSamples(), scratch0.getNumSamples(), scratch3.getNumSamples());
    if (numSamples == 0 || block.getNumChannels() == 0 || scratch3.getNumChannels() < 2)
        return;

    const int n = (int) numSamples;
    auto io = block.getSubBlock (0, numSamples);

    updateParameters();

    auto inputCopy = scratch0.getSubBlock (0, numSamples);
    if (mixNeeded)
        inputCopy.copyFrom (io);

    captureDry (io, scratch1);

    // Detector: |max (L, R)| of the signed samples.
    float* signedMax = scratch3.getChannelPointer (1);
    float* detector = scratch3.getChannelPointer (0);
    if (io.getNumChannels() >= 2)
        juce::FloatVectorOperations::max (signedMax, io.getChannelPointer (0), io.getChannelPointer (1), n);
    else
        juce::FloatVectorOperations::copy (signedMax, io.getChannelPointer (0), n);
    juce::FloatVectorOperations::abs (detector, signedMax, n);

    // Pushed before computeGain, so it reflects the level going in.
    model.pushLevel (0.65f * juce::FloatVectorOperations::findMaximum (detector, n));

    computeGain (io, n);

    applyRamp (io, numSamples, makeupGain);
    applyRamp (io, numSamples, outputGain);

    if (mixNeeded)
        blendDryWet (io, inputCopy, numSamples, dryGain, wetGain);

    meterCountdown -= n;
    if (meterCountdown <= 0)
    {
        // Adding the interval instead of setting it keeps the overshoot, so the average spacing
        // holds for any block size shorter than the interval.
        meterCountdown += meterInterval;
        model.gainReduction.store (1.0 - (double) gainReading, std::memory_order_relaxed);
    }

    mixDry (io, scratch1);
}
