#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Gain-ramp helpers shared by the dynamics and distortion engines.
namespace FxRampHelpers
{
using LinearRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// Sets a new target when it differs from the current one; true when it did.
inline bool retarget (LinearRamp& ramp, float target) noexcept
{
    if (target == ramp.getTargetValue())
        return false;
    ramp.setTargetValue (target);
    return true;
}

// Multiplies the first numSamples of (at most two) channels by the ramp,
// sample by sample while it runs, else by its target.
inline void applyRamp (const juce::dsp::AudioBlock<float>& block, size_t numSamples, LinearRamp& ramp) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    size_t i = 0;

    for (; i < numSamples && ramp.isSmoothing(); ++i)
    {
        const float g = ramp.getNextValue();
        for (size_t ch = 0; ch < numChannels; ++ch)
            block.getChannelPointer (ch)[i] *= g;
    }

    if (i < numSamples)
        for (size_t ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (ch) + i, ramp.getTargetValue(), (int) (numSamples - i));
}

// block = block x wet + dry x dryGain, both ramps stepped per sample.
inline void blendDryWet (const juce::dsp::AudioBlock<float>& block, const juce::dsp::AudioBlock<float>& dry,
                         size_t numSamples, LinearRamp& dryGain, LinearRamp& wetGain) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), dry.getNumChannels(), (size_t) 2);

    for (size_t i = 0; i < numSamples; ++i)
    {
        const float gd = dryGain.getNextValue();
        const float gw = wetGain.getNextValue();
        for (size_t ch = 0; ch < numChannels; ++ch)
            block.getChannelPointer (ch)[i] = block.getChannelPointer (ch)[i] * gw + dry.getChannelPointer (ch)[i] * gd;
    }
}

inline float decibelsToGain (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;
}
} // namespace FxRampHelpers
} // namespace vxdsp
