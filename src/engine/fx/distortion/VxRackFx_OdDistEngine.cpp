/*
 * Filters the signal, drives it into one of two waveshapers at a raised sample rate, and filters
 * it again. updateParameters runs first in each processed block and moves the two tilt filters
 * through updateTilt, which depends on needsRefresh still being set on the first block. The pre
 * filter decides what reaches the shaper, and the post filter works on the harmonics it adds.
 * scratch0 holds the copy for the mix control, scratch1 the one for captureDry and mixDry.
 */
#include "engine/fx/distortion/VxRackFx_OdDistEngine.h"

#include "dsp/smoothing/FxRampHelpers.h"
#include "dsp/kernels/ShapeDistortionBlock.h"
#include "engine/fx/models/FxOdDistData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>

using namespace vxdsp::FxRampHelpers;

VxRackFx_OdDistEngine::VxRackFx_OdDistEngine (FxOdDistData* m) : model (*m)
{
    drive.setCurrentAndTargetValue (0.0f);
    preTilt.setCurrentAndTargetValue (0.5f);
    postTilt.setCurrentAndTargetValue (0.5f);
    outputGain.setCurrentAndTargetValue (1.0f);
    dryGain.setCurrentAndTargetValue (0.0f);
    wetGain.setCurrentAndTargetValue (0.0f);
}

VxRackFx_OdDistEngine::~VxRackFx_OdDistEngine() = default;

// The offset of 0.03 makes the curve uneven: the positive side reaches its limit at x = 0.35, the
// negative side at -0.41. The largest output is about 0.362, and an input of 0 gives about 0.03.
float VxRackFx_OdDistEngine::shapeOverdrive (float x) noexcept
{
    const float u = vxdsp::clampSafe (x + 0.03f, -0.38f, 0.38f);
    return u - 0.33f * u * u * u;
}

void VxRackFx_OdDistEngine::shapeOverdriveBlock (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto count = (size_t) juce::jlimit (0, (int) block.getNumSamples(), numSamples);
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        for (size_t i = 0; i < count; ++i)
            data[i] = shapeOverdrive (data[i]);
    }
}

// Overdrive runs from 1 to 6 and distortion from 0.13 to 8; position 0.5 gives about 2.17 and
// 1.11. The clamp also keeps a negative base away from the power.
float VxRackFx_OdDistEngine::driveGain (float x, int mode) noexcept
{
    x = vxdsp::clampSafe (x, 0.0f, 1.0f);
    return mode <= 0 ? 1.0f + 5.0f * std::pow (x, 2.1f) : 0.13f + 7.87f * x * x * x;
}

// The oversampler may report a fraction of a sample, which is rounded to the nearest whole one.
// Before prepare there is no oversampler and the result is 0.
int VxRackFx_OdDistEngine::getLatencySamples() const noexcept
{
    return oversampler != nullptr ? (int) std::lround (oversampler->getLatencyInSamples()) : 0;
}

void VxRackFx_OdDistEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;
    // Just under half the sample rate; the low-pass cutoffs are capped here so that they stay
    // below Nyquist at low rates.
    highestFrequency = (float) (0.4999 * rate);

    for (auto* f : { &preFilter, &postFilter })
    {
        f->setSampleRate (juce::jmax (rate, 1000.0));
        f->setCutoff (0, highPassMin);
        f->setCutoff (1, juce::jmin (16000.0f, highestFrequency));
    }

    // Three doubling stages give the factor of eight.
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        (size_t) juce::jmax ((juce::uint32) 1, spec.numChannels), (size_t) 3,
        juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
    oversampler->initProcessing ((size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize));

    const int length = rampLength (0.001, rate);
    for (auto* r : { &drive, &preTilt, &postTilt, &outputGain, &dryGain, &wetGain })
        r->reset (length);
}

// One control moves two cutoffs, and its middle leaves both filters wide open. Each call takes at
// most one ramp step, so a glide is counted in blocks, not samples. A resting ramp returns early
// and keeps the cutoffs as they are.
void VxRackFx_OdDistEngine::updateTilt (LinearRamp& ramp, vxdsp::ToneFilter& filter, float value) noexcept
{
    const float target = vxdsp::clampSafe (value, 0.000001f, 1.0f);

    // The first block puts the filters at their positions without a glide.
    if (needsRefresh)
        ramp.setCurrentAndTargetValue (target);
    else
        retarget (ramp, target);

    if (! ramp.isSmoothing() && ! needsRefresh)
        return;

    const float g = vxdsp::clampSafe (ramp.getNextValue(), 0.00001f, 0.999999f);

    // Above the middle only the high-pass moves, on a logarithmic scale: 0.75 gives about 194 Hz.
    // Below it only the low-pass does: 0.25 gives about 2390 Hz.
    if (g > 0.5f)
    {
        filter.setCutoff (0, std::exp (std::log (highPassMin) + (std::log (highPassMax) - std::log (highPassMin)) * (2.0f * g - 1.0f)));
        filter.setCutoff (1, juce::jmin (lowPassMax, highestFrequency));
    }
    else
    {
        filter.setCutoff (1, juce::jmin (std::exp (std::log (lowPassMin) + (std::log (lowPassMax) - std::log (lowPassMin)) * 2.0f * g),
                                         highestFrequency));
        filter.setCutoff (0, 20.0f);
    }
}

void VxRackFx_OdDistEngine::updateParameters()
{
    using G = FxOdDistData::Group;
    auto value = [this] (int group, float fallback)
    {
        const auto& p = model.mod[(size_t) group];
        return vxdsp::finiteOr (p.value.load (std::memory_order_relaxed), fallback) + blockModulation (p, 0);
    };

    retarget (drive, vxdsp::clampSafe (value (G::Drive, 0.0f), 0.000001f, 1.0f));
    updateTilt (preTilt, preFilter, value (G::PreFilter, 0.5f));
    updateTilt (postTilt, postFilter, value (G::PostFilter, 0.5f));

    // The output control spans about 12 dB either way, so 0.5 is a boost of 6 dB.
    const float out = vxdsp::clampSafe (value (G::Output, 0.0f), -0.999999f, 0.999999f) * 12.0f;
    outputGain.setTargetValue (decibelsToGain (out));

    const float wet = vxdsp::clampSafe (value (G::Mix, 1.0f), 0.000001f, 1.0f);
    wetGain.setTargetValue (wet);
    dryGain.setTargetValue (1.0f - wet);
    // Fully wet is exactly 1, which spares the input copy and the blend.
    mixNeeded = wetGain.getTargetValue() != 1.0f;

    // Cleared only after both filters have been placed.
    needsRefresh = false;
}

void VxRackFx_OdDistEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! beginBlock (model))
        return;

    const auto& block = context.getOutputBlock();
    const auto numSamples = juce::jmin (block.getNumSamples(), scratch0.getNumSamples(), (size_t) spec.maximumBlockSize);
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2, (size_t) spec.numChannels);
    if (numSamples == 0 || numChannels == 0 || oversampler == nullptr)
        return;

    const int n = (int) numSamples;
    auto io = block.getSubBlock (0, numSamples).getSubsetChannelBlock (0, numChannels);

    updateParameters();

    auto inputCopy = scratch0.getSubBlock (0, numSamples);
    if (mixNeeded)
        inputCopy.copyFrom (io);

    captureDry (io, scratch1);

    preFilter.process (io, n);

    const int mode = juce::jlimit (0, 1, (int) model.mode.load (std::memory_order_relaxed));
    // One drive value is taken per block, so the gain is constant within it.
    io.multiplyBy (driveGain (drive.getNextValue(), mode));

    auto up = oversampler->processSamplesUp (io);
    if (mode == 0)
        shapeOverdriveBlock (up, (int) up.getNumSamples());
    else
        vxdsp::shapeDistortionBlock (up, 0.5f, (int) up.getNumSamples());
    oversampler->processSamplesDown (io);

    // The level trim belongs to the distortion curve alone.
    if (mode == 1)
        io.multiplyBy (0.83f);

    postFilter.process (io, n);
    applyRamp (io, numSamples, outputGain);

    if (mixNeeded)
        blendDryWet (io, inputCopy, numSamples, dryGain, wetGain);

    mixDry (io, scratch1);
}
