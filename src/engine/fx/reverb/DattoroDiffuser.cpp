/*
 * Prepares reverb input by averaging the channels into channel 0, then running pre-delay, band
 * filter and four all-passes in place there before copying the result to channel 1. prepare needs
 * a positive sample rate, since the all-pass lengths are divided by it.
 */
#include "engine/fx/reverb/DattoroDiffuser.h"

#include "dsp/tables/CurveFunctions.h"

#include <cmath>

namespace
{
constexpr int allpassLengths[4] { 277, 379, 107, 139 };
constexpr float allpassCoefficients[4] { 0.625f, 0.625f, 0.75f, 0.75f };
} // namespace

DattoroDiffuser::DattoroDiffuser() = default;
DattoroDiffuser::~DattoroDiffuser() = default;

void DattoroDiffuser::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    const float F = juce::jmax (sampleRate, 1000.0f);
    // The one-pole form keeps its cutoff below half the rate by itself.
    bandFilter.setup (F, 12000.0f);

    for (int i = 0; i < 4; ++i)
        allpasses[i].setup (sampleRate, (float) allpassLengths[i] / sampleRate, allpassCoefficients[i]);

    preDelay.prepare (sampleRate);
    reset();
}

void DattoroDiffuser::reset()
{
    preDelay.clear();
    bandFilter.reset();
    for (auto& allpass : allpasses)
        allpass.clear();
}

void DattoroDiffuser::setPreDelay (float x) noexcept
{
    // Skips the curve for a repeated value. The initial -1 lies outside 0..1, so the first call
    // gets through.
    if (x == lastPreDelayParameter)
        return;

    lastPreDelayParameter = x;
    preDelay.setDelayTime (juce::jmax (0.5f * vxdsp::exp20Curve (x), 0.0f));
}

void DattoroDiffuser::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();
    if (block.getNumChannels() == 0 || numSamples == 0)
        return;

    auto* mono = block.getChannelPointer (0);

    if (block.getNumChannels() == 2)
    {
        juce::FloatVectorOperations::add (mono, block.getChannelPointer (1), (int) numSamples);
        juce::FloatVectorOperations::multiply (mono, 0.5f, (int) numSamples);
    }

    for (size_t i = 0; i < numSamples; ++i)
        mono[i] = preDelay.process (mono[i]);

    bandFilter.process (block.getSingleChannelBlock (0));

    // Each stage can run over the whole block before the next, as it depends just on its own input
    // and state.
    for (int stage = 3; stage >= 0; --stage)
        for (size_t i = 0; i < numSamples; ++i)
            mono[i] = allpasses[stage].process (mono[i]);

    if (block.getNumChannels() == 2)
        juce::FloatVectorOperations::copy (block.getChannelPointer (1), mono, (int) numSamples);
}
