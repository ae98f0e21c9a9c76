/*
 * Fills the output channels with the macro values as block-long constants; each value is read once
 * per block and held to -1 to 1, and a non-finite one becomes 0.
 */
#include "engine/voice/mod/Torvin_MacroEngine.h"

#include "models/MacroData.h"

#include <cmath>

Torvin_MacroEngine::Torvin_MacroEngine (MacroData& data) : Torvin_ModEngineBase (0, 0), macroData (&data) {}

void Torvin_MacroEngine::processMacros (const juce::dsp::AudioBlock<float>& output)
{
    const auto channels = juce::jmin ((size_t) MacroData::numMacros, output.getNumChannels());

    for (size_t k = 0; k < channels; ++k)
    {
        const float value = macroData->macroValues[k].load (std::memory_order_relaxed);
        output.getSingleChannelBlock (k).fill (std::isfinite (value) ? juce::jlimit (-1.0f, 1.0f, value) : 0.0f);
    }
}
