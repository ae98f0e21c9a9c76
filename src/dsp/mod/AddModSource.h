#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{
// Adds one modulation slot, scaled by depth, to every channel of block:
// a source 1..7 as depth x sample (source - 1) of the 1 x 7 scalar block
// (one constant for the whole block); a source 8..23 as depth x channel
// (source - 8) of the 16-channel modulator block, sample by sample over the
// shorter of the two blocks. A source below 1 adds nothing; numbers above 23
// count as 23.
void addModSource (const juce::dsp::AudioBlock<float>& block,
                   const juce::dsp::AudioBlock<const float>& scalarSources,
                   const juce::dsp::AudioBlock<const float>& modBlock,
                   int source, float depth) noexcept;

void addModSource (const juce::dsp::AudioBlock<float>& block,
                   const juce::dsp::AudioBlock<float>& scalarSources,
                   const juce::dsp::AudioBlock<float>& modBlock,
                   int source, float depth) noexcept;
} // namespace vxdsp
