#pragma once

#include "dsp/kernels/ZeroedMemory.h"
#include "engine/voice/mod/Torvin_ModEngineBase.h"

class MathData;
class SynthGlobalData;

// MATH1 and MATH2 (modulation sources 18 and 19): each combines two other
// sources of the voice by multiplication, addition or subtraction.
class Torvin_MathEngine : public Torvin_ModEngineBase
{
public:
    static constexpr int numUnits = 2;
    static constexpr int maxSource = 21;

    Torvin_MathEngine (MathData& mathData, SynthGlobalData& globalData, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    // Output channels 0 and 1 receive MATH1 and MATH2; an inactive unit's
    // channel is left as it is. midiSources is the voice's 1 x 7 value block,
    // modBlock its 16-channel modulation block.
    void processWithSources (const juce::dsp::AudioBlock<float>& output, const juce::dsp::AudioBlock<float>& midiSources,
                             const juce::dsp::AudioBlock<float>& modBlock, float, bool, int triggerPosition, bool,
                             int numSamples) override;

    // Modulation-block channel that a math source number 8..21 reads, or -1
    // for the MIDI sources 1..7 and for "none".
    static int channelForSource (int source) noexcept;

private:
    // Fills dest with a source's values; "none" gives the operation's
    // neutral value.
    void fillSource (float* dest, int source, float neutral, const juce::dsp::AudioBlock<float>& midiSources,
                     const juce::dsp::AudioBlock<float>& modBlock, int numSamples) const noexcept;

    MathData* mathData;
    SynthGlobalData* globalData;
    vxdsp::ZeroedMemory scratchStorage;
    juce::dsp::AudioBlock<float> scratch;
};
