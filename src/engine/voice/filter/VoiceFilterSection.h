#pragma once

#include "dsp/tables/SharedSCurveTables.h"
#include "engine/voice/filter/Torvin_Synth_FilterEngine.h"

#include <juce_dsp/juce_dsp.h>

class FilterData;
class SynthGlobalData;

// The two filter slots of a voice with their routing: the input switches pick
// which of the four sources each slot takes, the slots run in series or in
// parallel with an equal-power balance, and every source no slot takes is
// added to the output unfiltered.
class VoiceFilterSection
{
public:
    static constexpr int numSources = 4;

    VoiceFilterSection (FilterData* filterData, SynthGlobalData* globalData, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void syncToNoteStart() noexcept;
    void reset() noexcept;

    // sourceBlock: eight channels, oscillators 1 to 3 and noise as stereo
    // pairs. output: four channels; 0 and 1 receive the result, 2 and 3 are
    // scratch. envelopes: four channels, Env1 to Env4.
    void process (const juce::dsp::AudioBlock<const float>& sourceBlock,
                  juce::dsp::AudioBlock<float> output,
                  const juce::dsp::AudioBlock<const float>& envelopes,
                  const juce::dsp::AudioBlock<const float>& modStore,
                  const juce::dsp::AudioBlock<const float>& sources,
                  int note, int numSamples) noexcept;

    Torvin_Synth_FilterEngine& getSlot (int index) noexcept { return index == 0 ? slot1 : slot2; }
    float getSlotGain (int index) const noexcept { return (index == 0 ? gain1 : gain2).getCurrentValue(); }

private:
    using Gain = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    static void addSource (const juce::dsp::AudioBlock<const float>& sourceBlock, int source,
                           juce::dsp::AudioBlock<float>& destination, int numSamples) noexcept;
    static void applyGain (Gain& gain, juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
    const float* envelopeFor (const Torvin_Synth_FilterEngine& slot,
                              const juce::dsp::AudioBlock<const float>& envelopes, int numSamples) const noexcept;

    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
    Gain gain1 { 0.5f }, gain2 { 0.5f };
    juce::dsp::LookupTableTransform<float> sqrtTable;
    FilterData* filterData;
    Torvin_Synth_FilterEngine slot1, slot2;

    JUCE_DECLARE_NON_COPYABLE (VoiceFilterSection)
};
