/*
 * Switches an engine between gain and pan storage of its own and blocks handed in from outside,
 * which it then merely points into.
 */
#include "engine/voice/osc/OscGainBlocks.h"

void OscGainBlocks::setGainBlocks (juce::dsp::AudioBlock<float> gains, juce::dsp::AudioBlock<float> pans) noexcept
{
    if (gains.getNumChannels() >= 2 && pans.getNumChannels() >= 2)
    {
        gainBlock = gains;
        panBlock = pans;
        // Handed over again on the audio thread: nothing left to free then.
        if (ownGainMemory != nullptr)
            ownGainMemory.free();
        if (ownPanMemory != nullptr)
            ownPanMemory.free();
    }
}

// Points back at own storage even after a handover, so setGainBlocks has to be called again to
// share blocks.
void OscGainBlocks::prepareGainBlocks (juce::uint32 maximumBlockSize)
{
    const auto n = (size_t) juce::jmax ((juce::uint32) 1, maximumBlockSize);
    gainBlock = juce::dsp::AudioBlock<float> (ownGainMemory, 2, n);
    panBlock = juce::dsp::AudioBlock<float> (ownPanMemory, 2, n);
    gainBlock.clear();
    panBlock.clear();
}
