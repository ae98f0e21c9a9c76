#pragma once

#include <juce_dsp/juce_dsp.h>

// The per-sample left/right gain block and the pan work block of an
// oscillator engine: two channels each, its own storage from prepare until
// the voice hands over the blocks its engines share.
class OscGainBlocks
{
public:
    // Blocks with fewer than two channels are ignored; others replace (and
    // free) the engine's own.
    void setGainBlocks (juce::dsp::AudioBlock<float> gains, juce::dsp::AudioBlock<float> pans) noexcept;

    const juce::dsp::AudioBlock<float>& getGainBlock() const noexcept { return gainBlock; }

protected:
    // Allocates and clears the engine's own blocks (prepare, not the audio thread).
    void prepareGainBlocks (juce::uint32 maximumBlockSize);

    juce::dsp::AudioBlock<float> gainBlock, panBlock;

private:
    juce::HeapBlock<char> ownGainMemory, ownPanMemory;
};
