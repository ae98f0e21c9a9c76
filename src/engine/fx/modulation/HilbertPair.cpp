/*
 * Splits a signal into two phase-related copies with four fixed all-pass sections, run in place on
 * the caller's block.
 */
#include "engine/fx/modulation/HilbertPair.h"

HilbertPair::HilbertPair()
{
    sections[0].setAllpass (-1.94632f, 0.94657f);
    sections[1].setAllpass (-0.83774f, 0.06338f);
    sections[2].setAllpass (0.02569f, -0.260502f);
    sections[3].setAllpass (-1.8685f, 0.870686f);
}

void HilbertPair::process (const juce::dsp::AudioBlock<float>& block,
                           const juce::dsp::AudioBlock<float>& a, const juce::dsp::AudioBlock<float>& b) noexcept
{
    // a and b must not overlap the block or each other, or the saved input or first result would
    // be overwritten.
    b.copyFrom (block);
    sections[0].process (block);
    sections[1].process (block);
    a.copyFrom (block);
    block.copyFrom (b);
    sections[2].process (block);
    sections[3].process (block);
    b.copyFrom (block);
}

void HilbertPair::reset() noexcept
{
    for (auto& s : sections)
        s.reset();
}
