/*
 * Holds what the modulator engines have in common: a random generator seeded per engine and the
 * publishing of a block's first sample for display.
 */
#include "engine/voice/mod/Torvin_ModEngineBase.h"

#include "models/SynthGlobalData.h"
#include "dsp/kernels/RandomSeed.h"

Torvin_ModEngineBase::Torvin_ModEngineBase (int unit, int voice)
    : unitIndex (unit), voiceIndex (voice)
{
    random.setSeed (vxdsp::nextRandomSeed());
}

void Torvin_ModEngineBase::publishDisplayValue (SynthGlobalData& globalData, int displayIndex,
                                                const juce::dsp::AudioBlock<float>& output, bool unitShared) const noexcept
{
    if (displayIndex < 0 || displayIndex >= SynthGlobalData::numModulationDisplayChannels)
        return;
    if (output.getNumChannels() == 0 || output.getNumSamples() == 0)
        return;
    // Without this check the engines of several voices would overwrite the same slot; a shared
    // unit runs only once, so it passes.
    if (! unitShared && voiceIndex != globalData.lastStartedVoice.load (std::memory_order_relaxed))
        return;

    globalData.modulationDisplay[displayIndex].store (output.getSample (0, 0), std::memory_order_relaxed);
}
