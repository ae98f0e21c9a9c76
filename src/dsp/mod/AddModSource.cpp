/*
 * Mixes one modulation source into all channels of a block in place, on top of what they hold. Low
 * source numbers add a constant, higher ones a signal scaled sample by sample. A source whose
 * value or channel is absent from the blocks passed in leaves the output untouched.
 */
#include "dsp/mod/AddModSource.h"

namespace vxdsp
{
void addModSource (const juce::dsp::AudioBlock<float>& block,
                   const juce::dsp::AudioBlock<const float>& scalarSources,
                   const juce::dsp::AudioBlock<const float>& modBlock,
                   int source, float depth) noexcept
{
    if (source < 1)
        return;
    source = juce::jmin (source, 23);

    const auto numChannels = block.getNumChannels();
    const auto numSamples = block.getNumSamples();

    if (source < 8)
    {
        const auto index = (size_t) (source - 1);
        if (scalarSources.getNumChannels() == 0 || index >= scalarSources.getNumSamples())
            return;

        // Source 3 with depth 0.5 and a third scalar of 0.4 adds 0.2 to each sample.
        const float amount = depth * scalarSources.getSample (0, (int) index);
        for (size_t ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::add (block.getChannelPointer (ch), amount, (int) numSamples);
        return;
    }

    const auto channel = (size_t) (source - 8);
    if (channel >= modBlock.getNumChannels())
        return;

    // Samples of block past the end of a shorter modulator keep their values.
    const auto count = (int) juce::jmin (numSamples, modBlock.getNumSamples());
    const float* src = modBlock.getChannelPointer (channel);

    for (size_t ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::addWithMultiply (block.getChannelPointer (ch), src, depth, count);
}

void addModSource (const juce::dsp::AudioBlock<float>& block,
                   const juce::dsp::AudioBlock<float>& scalarSources,
                   const juce::dsp::AudioBlock<float>& modBlock,
                   int source, float depth) noexcept
{
    // The const views share the sample memory, and their type selects the overload above rather
    // than this one.
    addModSource (block, juce::dsp::AudioBlock<const float> (scalarSources),
                  juce::dsp::AudioBlock<const float> (modBlock), source, depth);
}
} // namespace vxdsp
