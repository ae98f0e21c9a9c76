#pragma once

#include "dsp/kernels/BiquadSection.h"

// Two all-pass branches, two sections each, whose outputs stay about 90
// degrees apart over most of the audio band (branch 1 lagging).
class HilbertPair
{
public:
    HilbertPair();

    // Keeps the input in b, runs branch 1 over the block and copies the
    // result into a, restores the input, runs branch 2 and copies the result
    // into b. The block ends up holding branch 2.
    void process (const juce::dsp::AudioBlock<float>& block,
                  const juce::dsp::AudioBlock<float>& a, const juce::dsp::AudioBlock<float>& b) noexcept;

    void reset() noexcept;

    const vxdsp::BiquadSection& section (int index) const noexcept { return sections[index & 3]; }

private:
    vxdsp::BiquadSection sections[4]; // branch 1: 0, 1; branch 2: 2, 3
};
