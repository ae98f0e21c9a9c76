#pragma once

#include "engine/voice/mod/Torvin_ModEngineBase.h"

class MacroData;

// The four macro knobs as modulation sources 20 to 23: one constant channel
// per macro for the block.
class Torvin_MacroEngine : public Torvin_ModEngineBase
{
public:
    explicit Torvin_MacroEngine (MacroData& macroData);

    void prepare (const juce::dsp::ProcessSpec& newSpec) override { spec = newSpec; }

    // Channel k (k = 0..3) of the block is filled with macro k's value.
    void processMacros (const juce::dsp::AudioBlock<float>& output) override;

private:
    MacroData* macroData;
};
