#include "engine/voice/osc/OscModHelpers.h"

#include "models/ModulatableParam.h"

#include <cmath>

namespace oscmod
{
namespace
{
constexpr float amountLimit = 0.999999f;
constexpr int numNoteSources = 7;
constexpr int numModChannels = 16;

float sourceValue (const juce::dsp::AudioBlock<float>& modBlock,
                   const juce::dsp::AudioBlock<float>& noteSources,
                   int source, int numSamples) noexcept
{
    if (source <= numNoteSources)
    {
        if (noteSources.getNumChannels() == 0 || (int) noteSources.getNumSamples() < source)
            return 0.0f;
        return noteSources.getSample (0, source - 1);
    }

    const int channel = source - 8;
    if (channel >= numModChannels || channel >= (int) modBlock.getNumChannels())
        return 0.0f;

    const int n = juce::jmin (numSamples, (int) modBlock.getNumSamples());
    if (n <= 0)
        return 0.0f;

    const float* data = modBlock.getChannelPointer ((size_t) channel);
    float maximum = data[0];
    for (int i = 1; i < n; ++i)
        maximum = juce::jmax (maximum, data[i]);
    return maximum;
}
} // namespace

void clampBlock (juce::dsp::AudioBlock<float>& block, float lo, float hi) noexcept
{
    for (size_t c = 0; c < block.getNumChannels(); ++c)
    {
        float* data = block.getChannelPointer (c);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            data[i] = clampValue (data[i], lo, hi);
    }
}

float shapeModDepth (const OscCurveTables& tables, float depth, int curve) noexcept
{
    if (curve < 0 || curve > 1)
        return depth;
    return lookupSymmetric (tables.depthCurve (curve), depth);
}

float lookupSymmetric (const OscCurveTables::Table& table, float x) noexcept
{
    if (x == 0.0f || std::isnan (x))
        return 0.0f;
    return x > 0.0f ? table.processSample (x) : -table.processSample (-x);
}

float getModulationAmount (const juce::dsp::AudioBlock<float>& modBlock,
                           const juce::dsp::AudioBlock<float>& noteSources,
                           int source1, float depth1, int source2, float depth2,
                           int numSamples) noexcept
{
    float x = 0.0f;
    if (source1 >= 1 && source1 <= 23 && depth1 != 0.0f)
        x = depth1 * sourceValue (modBlock, noteSources, source1, numSamples);
    if (source2 >= 1 && source2 <= 23 && depth2 != 0.0f)
        x += depth2 * sourceValue (modBlock, noteSources, source2, numSamples);
    return clampValue (x, -amountLimit, amountLimit);
}

float modulationOf (const ModulatableParam& param, const OscCurveTables& tables, int curve,
                    const juce::dsp::AudioBlock<float>& modBlock,
                    const juce::dsp::AudioBlock<float>& noteSources, int numSamples) noexcept
{
    if (! param.modulated.load (std::memory_order_relaxed))
        return 0.0f;

    const float d1 = shapeModDepth (tables, param.depth1.load (std::memory_order_relaxed), curve);
    const float d2 = shapeModDepth (tables, param.depth2.load (std::memory_order_relaxed), curve);
    return getModulationAmount (modBlock, noteSources,
                                param.source1.load (std::memory_order_relaxed), d1,
                                param.source2.load (std::memory_order_relaxed), d2, numSamples);
}

void addModSource (juce::dsp::AudioBlock<float>& block,
                   const juce::dsp::AudioBlock<float>& noteSources,
                   const juce::dsp::AudioBlock<float>& modBlock,
                   int source, float depth) noexcept
{
    if (source < 1 || source > 23 || std::isnan (depth))
        return;

    const size_t n = block.getNumSamples();
    if (source <= numNoteSources)
    {
        if (noteSources.getNumChannels() == 0 || (int) noteSources.getNumSamples() < source)
            return;
        block.add (depth * noteSources.getSample (0, source - 1));
        return;
    }

    const size_t channel = (size_t) (source - 8);
    if (channel >= modBlock.getNumChannels() || modBlock.getNumSamples() < n)
        return;

    const float* src = modBlock.getChannelPointer (channel);
    for (size_t c = 0; c < block.getNumChannels(); ++c)
    {
        float* dst = block.getChannelPointer (c);
        for (size_t i = 0; i < n; ++i)
            dst[i] += depth * src[i];
    }
}

void addModSlots (juce::dsp::AudioBlock<float>& block, const ModulatableParam& param,
                  const OscCurveTables& tables,
                  const juce::dsp::AudioBlock<float>& noteSources,
                  const juce::dsp::AudioBlock<float>& modBlock) noexcept
{
    const int mask = param.slotMask.load (std::memory_order_relaxed);
    if ((mask & 1) != 0)
        addModSource (block, noteSources, modBlock, param.source1.load (std::memory_order_relaxed),
                      shapeModDepth (tables, param.depth1.load (std::memory_order_relaxed), 0));
    if ((mask & 2) != 0)
        addModSource (block, noteSources, modBlock, param.source2.load (std::memory_order_relaxed),
                      shapeModDepth (tables, param.depth2.load (std::memory_order_relaxed), 0));
}
} // namespace oscmod
