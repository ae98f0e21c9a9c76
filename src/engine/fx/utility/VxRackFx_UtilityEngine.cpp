/*
 * Turns the model's gain, pan and width into ramp targets once per block and applies them in
 * place. process builds scaled mid and side signals in scratch0, decodes them back to left and
 * right, then applies the ramped channel gains. scratch1 takes the captured input for mixDry at
 * the end. prepare must set up the ramps and scratch buffers first.
 */
#include "engine/fx/utility/VxRackFx_UtilityEngine.h"

#include "engine/fx/models/FxUtilData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>

VxRackFx_UtilityEngine::VxRackFx_UtilityEngine (FxUtilData* m) : model (*m)
{
    // These match the middle settings: gain 0.5 is 0 dB, pan 0.5 gives the square root of 0.5 on
    // both sides, and width 0.5 is doubled to 1.
    leftGain.setCurrentAndTargetValue (0.707f);
    rightGain.setCurrentAndTargetValue (0.707f);
    width.setCurrentAndTargetValue (1.0f);

    // 0 gives -12 dB (about 0.25), 0.5 gives 0 dB (1.0) and 1 gives +12 dB (about 3.98).
    gainTable.initialise ([] (float x)
    {
        const float db = 24.0f * x - 12.0f;
        return db > -100.0f ? std::pow (10.0f, 0.05f * db) : 0.0f;
    }, 0.0f, 1.0f, 128);
    panTable.initialise ([] (float x) { return std::sqrt (juce::jmax (x, 0.0f)); }, 0.0f, 1.0f, 128);
}

VxRackFx_UtilityEngine::~VxRackFx_UtilityEngine() = default;

void VxRackFx_UtilityEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    leftGain.reset (rampLength (0.01, rate));
    rightGain.reset (rampLength (0.01, rate));
    width.reset (rampLength (0.001, rate));
    reset();
}

void VxRackFx_UtilityEngine::updateParameters()
{
    using G = FxUtilData::Group;
    auto value = [this] (int group)
    {
        const auto& p = model.mod[(size_t) group];
        // A value that is not finite counts as 0.5, the middle setting, before modulation is
        // added.
        const float v = vxdsp::finiteOr (p.value.load (std::memory_order_relaxed), 0.5f) + blockModulation (p, 0);
        return vxdsp::clampSafe (v, 1.0e-7f, 0.9999999f);
    };

    const float g = gainTable.processSample (value (G::Gain));
    const float p = value (G::Pan);
    // Pan 0.25 at 0 dB gives about 0.866 left and 0.5 right; the squares add up to 1 at any
    // position.
    leftGain.setTargetValue (panTable.processSample (1.0f - p) * g);
    rightGain.setTargetValue (panTable.processSample (p) * g);
    width.setTargetValue (2.0f * value (G::Width));
}

void VxRackFx_UtilityEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! beginBlock (model))
        return;

    const auto& block = context.getOutputBlock();
    const auto numSamples = juce::jmin (block.getNumSamples(), scratch0.getNumSamples());
    if (numSamples == 0 || block.getNumChannels() == 0 || scratch0.getNumChannels() < 2)
        return;

    const int n = (int) numSamples;
    auto io = block.getSubBlock (0, numSamples);

    updateParameters();
    captureDry (io, scratch1);

    // Width takes one ramp step per block and stays constant within it.
    const float w = width.getNextValue();
    // Width 1 gives 0.5, so decoding returns the input; width 0 leaves (L + R) / 2 on both sides.
    // Above 1 the divisor grows: width 2 gives 1/3, and left becomes L - R/3.
    const float o = 1.0f / juce::jmax (2.0f, 1.0f + w);

    float* left = io.getChannelPointer (0);
    float* right = io.getNumChannels() >= 2 ? io.getChannelPointer (1) : nullptr;
    float* mid = scratch0.getChannelPointer (0);
    float* side = scratch0.getChannelPointer (1);

    // A mono block is its own right channel.
    const float* r = right != nullptr ? right : left;
    juce::FloatVectorOperations::add (mid, left, r, n);
    juce::FloatVectorOperations::multiply (mid, o, n);
    juce::FloatVectorOperations::subtract (side, r, left, n);
    juce::FloatVectorOperations::multiply (side, o * w, n);

    // mid and side are complete by now, so the inputs may be overwritten.
    juce::FloatVectorOperations::subtract (left, mid, side, n);
    if (right != nullptr)
        juce::FloatVectorOperations::add (right, mid, side, n);

    for (int i = 0; i < n; ++i)
    {
        left[i] *= leftGain.getNextValue();
        if (right != nullptr)
            right[i] *= rightGain.getNextValue();
    }

    // Together with the centre pan gain of 0.707 this comes to about 0.98.
    io.multiplyBy (1.39f);
    mixDry (io, scratch1);
}
