/*
 * Clips at a fixed level of 1 and moves the signal instead of the threshold: the drive gain lifts
 * it, applyCurve shapes it at the doubled rate, and the compensation gain brings it back down.
 * process first takes the parameters, then keeps two unprocessed copies, scratch0 for the engine's
 * own dry/wet blend and scratch1 for the captureDry and mixDry pair around the whole effect. The
 * hard curve carries its last input from block to block in previousInput.
 */
#include "engine/fx/distortion/VxRackFx_ClipEngine.h"

#include "dsp/smoothing/FxRampHelpers.h"
#include "engine/fx/models/FxClipData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace vxdsp::FxRampHelpers;

namespace
{
// Integral of the hard clip: x^2 / 2 inside -1..1 and |x| - 0.5 outside. Both pieces give 0.5 at
// the limits, so it has no step there.
double hardAntiderivative (double x) noexcept
{
    if (x > 1.0)
        return x - 0.5;
    if (x < -1.0)
        return -x - 0.5;
    return x * x * 0.5;
}
} // namespace

VxRackFx_ClipEngine::VxRackFx_ClipEngine (FxClipData* m) : model (*m)
{
    driveGain.setCurrentAndTargetValue (1.0f);
    compensationGain.setCurrentAndTargetValue (1.0f);
    outputGain.setCurrentAndTargetValue (1.0f);
    dryGain.setCurrentAndTargetValue (0.0f);
    wetGain.setCurrentAndTargetValue (1.0f);

    sineTable.initialise ([] (float x) { return std::sin (juce::MathConstants<float>::twoPi * x); }, 0.0f, 1.0f, 128);
}

VxRackFx_ClipEngine::~VxRackFx_ClipEngine() = default;

// Shifting the bits right halves the exponent, and the constant restores its bias. The root is
// exact for 1 and 4 but 1.5 for 2, so an input of 1 gives about 0.667 instead of 0.707. The
// argument is at least 1, so the sign bit is clear.
float VxRackFx_ClipEngine::softClip (float x) noexcept
{
    const float v = x * x + 1.0f;
    int32_t bits;
    std::memcpy (&bits, &v, sizeof bits);
    bits = (bits >> 1) + 0x1FC00000;
    float root;
    std::memcpy (&root, &bits, sizeof root);
    return x / root;
}

// The cubic reaches 2/3 with zero slope at an input of 1, so it joins the flat part smoothly.
// After the factor 1.1 the output peaks at about 0.733.
float VxRackFx_ClipEngine::cubicClip (float x) noexcept
{
    float y;
    if (x <= -1.0f)
        y = -2.0f / 3.0f;
    else if (x >= 1.0f)
        y = 2.0f / 3.0f;
    else
        y = x - 0.333333f * x * x * x;
    return 1.1f * y;
}

// An input of 1 is a quarter cycle and gives the peak. At 2 the curve has folded back to 0, and
// from about 2.06 the clamp holds it near -0.094.
float VxRackFx_ClipEngine::sineClip (float x) const noexcept
{
    // The angle in cycles, negative ones wrapped into the table's 0..1.
    float phase = vxdsp::clampSafe (1.570796f * x, -3.236068f, 3.236068f) / juce::MathConstants<float>::twoPi;
    if (phase < 0.0f)
        phase += 1.0f;
    return sineTable.processSampleUnchecked (vxdsp::clampSafe (phase, 0.0f, 1.0f));
}

// Gives the mean of the clip curve between the two inputs: from 0 to 2 it returns 1.5 / 2 = 0.75,
// where a plain clip gives 1. Nearly equal inputs would divide by almost zero, so they use the
// plain clip.
float VxRackFx_ClipEngine::hardClip (float x, float p) noexcept
{
    // In double precision: for neighbours only 1e-7 apart the difference of
    // the float antiderivatives would be mostly rounding error.
    if (std::abs (x - p) >= 1.0e-7f)
        return (float) ((hardAntiderivative (x) - hardAntiderivative (p)) / ((double) x - (double) p));
    return juce::jlimit (-1.0f, 1.0f, x);
}

void VxRackFx_ClipEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    // The factor is an exponent of two, so 1 means twice the rate.
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        (size_t) juce::jmax ((juce::uint32) 1, spec.numChannels), (size_t) 1,
        juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
    oversampler->initProcessing ((size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize));

    const int length = rampLength (0.001, rate);
    for (auto* r : { &driveGain, &compensationGain, &outputGain, &dryGain, &wetGain })
        r->reset (length);
}

void VxRackFx_ClipEngine::updateParameters()
{
    using G = FxClipData::Group;
    auto value = [this] (int group, float fallback)
    {
        const auto& p = model.mod[(size_t) group];
        return vxdsp::finiteOr (p.value.load (std::memory_order_relaxed), fallback) + blockModulation (p, 0);
    };

    // The boost grows as the threshold falls: 0.5 gives 12 dB, a drive of about 3.98 and a
    // compensation of about 0.25. Full scale in the curve then stands for a quarter of the input
    // scale.
    const float t = vxdsp::clampSafe (value (G::Threshold, 1.0f), 1.0e-7f, 0.999999f);
    const float drive = decibelsToGain (24.0f * (1.0f - t));
    driveGain.setTargetValue (drive);
    compensationGain.setTargetValue (1.0f / juce::jmax (drive, 1.0f));

    const float o = vxdsp::clampSafe (value (G::Output, 0.0f), -0.999999f, 0.999999f);
    outputGain.setTargetValue (decibelsToGain (24.0f * o));

    // The upper limit is exactly 1 so that a fully wet setting can skip the copy and the blend.
    const float w = vxdsp::clampSafe (value (G::DryWet, 1.0f), 1.0e-6f, 1.0f);
    wetGain.setTargetValue (w);
    dryGain.setTargetValue (1.0f - w);
    blendNeeded = wetGain.getTargetValue() != 1.0f;
}

void VxRackFx_ClipEngine::applyCurve (const juce::dsp::AudioBlock<float>& block, int mode) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    const auto numSamples = block.getNumSamples();

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* data = block.getChannelPointer (ch);

        switch (mode)
        {
            case Hard:
            {
                // The difference needs the sample before the block, so the last input is carried
                // over per channel.
                float p = previousInput[ch];
                for (size_t i = 0; i < numSamples; ++i)
                {
                    const float x = data[i];
                    data[i] = hardClip (x, p);
                    p = x;
                }
                // A non-finite input must not reach the next block's difference.
                previousInput[ch] = std::isfinite (p) ? p : 0.0f;
                break;
            }
            case Soft:
                for (size_t i = 0; i < numSamples; ++i)
                    data[i] = softClip (data[i]);
                break;
            case Cubic:
                for (size_t i = 0; i < numSamples; ++i)
                    data[i] = cubicClip (data[i]);
                break;
            default:
                for (size_t i = 0; i < numSamples; ++i)
                    data[i] = sineClip (data[i]);
                break;
        }
    }
}

void VxRackFx_ClipEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! beginBlock (model))
        return;

    const auto& block = context.getOutputBlock();
    const auto numSamples = juce::jmin (block.getNumSamples(), scratch0.getNumSamples(), (size_t) spec.maximumBlockSize);
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2, (size_t) spec.numChannels);
    if (numSamples == 0 || numChannels == 0 || oversampler == nullptr)
        return;

    auto io = block.getSubBlock (0, numSamples).getSubsetChannelBlock (0, numChannels);

    updateParameters();

    auto inputCopy = scratch0.getSubBlock (0, numSamples);
    if (blendNeeded)
        inputCopy.copyFrom (io);

    captureDry (io, scratch1);

    // Read before applyRamp moves the drive ramp on, since a glide that ends within this block
    // would otherwise look finished.
    const bool driveRunning = driveGain.isSmoothing();
    applyRamp (io, numSamples, driveGain);

    const int mode = juce::jlimit ((int) Hard, (int) Sine, (int) model.mode.load (std::memory_order_relaxed));

    auto up = oversampler->processSamplesUp (io);
    applyCurve (up, mode);
    oversampler->processSamplesDown (io);

    if (mode != model.displayMode.load (std::memory_order_relaxed) || model.displayRange.load (std::memory_order_relaxed) != 1.0f)
    {
        model.displayMode.store (mode, std::memory_order_relaxed);
        model.displayRange.store (1.0f, std::memory_order_relaxed);
        // The release store comes last, so a reader that acquires the flag also sees the new mode
        // and range.
        model.displayChanged.store (true, std::memory_order_release);
    }

    // The compensation ramp runs in step with the drive ramp.
    if (driveRunning || compensationGain.isSmoothing())
    {
        const auto channels = io.getNumChannels();
        for (size_t i = 0; i < numSamples; ++i)
        {
            const float g = compensationGain.getNextValue();
            for (size_t ch = 0; ch < channels; ++ch)
                io.getChannelPointer (ch)[i] *= g;
        }
    }
    else
    {
        // With both ramps at rest one constant factor serves the whole block.
        io.multiplyBy (compensationGain.getTargetValue());
    }

    applyRamp (io, numSamples, outputGain);

    if (blendNeeded)
        blendDryWet (io, inputCopy, numSamples, dryGain, wetGain);

    // Clears tiny leftovers from the carried input so that they do not linger as very small
    // numbers.
    for (auto& p : previousInput)
        if (std::abs (p) < 1.0e-8f)
            p = 0.0f;

    mixDry (io, scratch1);
}
