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
    static constexpr int noiseSource = 3;

    VoiceFilterSection (FilterData* filterData, SynthGlobalData* globalData, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void syncToNoteStart() noexcept;
    void reset() noexcept;

    // sourceBlock: eight channels, oscillators 1 to 3 and noise as stereo
    // pairs. output: four channels; 0 and 1 receive the result, 2 and 3 are
    // scratch. envelopes: four channels, Env1 to Env4. noiseSilent: the noise
    // pair holds +0 throughout (the filters' input sums leave it out).
    void process (const juce::dsp::AudioBlock<const float>& sourceBlock,
                  juce::dsp::AudioBlock<float> output,
                  const juce::dsp::AudioBlock<const float>& envelopes,
                  const juce::dsp::AudioBlock<const float>& modStore,
                  const juce::dsp::AudioBlock<const float>& sources,
                  int note, int numSamples, bool noiseSilent = false) noexcept;

    // The same in stages, so that the slot cores of many voices can run side
    // by side: beginProcess, then while not isFinished(), run the cores of
    // the pending slots (Torvin_Synth_FilterEngine::runCore or the lanes) and
    // call advance(). The blocks handed to beginProcess must stay valid
    // until it finishes.
    void beginProcess (const juce::dsp::AudioBlock<const float>& sourceBlock,
                       juce::dsp::AudioBlock<float> output,
                       const juce::dsp::AudioBlock<const float>& envelopes,
                       const juce::dsp::AudioBlock<const float>& modStore,
                       const juce::dsp::AudioBlock<const float>& sources,
                       int note, int numSamples, bool noiseSilent = false) noexcept;
    bool isFinished() const noexcept { return stage == Stage::finished; }
    int getNumPendingSlots() const noexcept { return numPending; }
    Torvin_Synth_FilterEngine& getPendingSlot (int index) noexcept { return *pending[juce::jlimit (0, 1, index)]; }
    void advance() noexcept;

    Torvin_Synth_FilterEngine& getSlot (int index) noexcept { return index == 0 ? slot1 : slot2; }
    float getSlotGain (int index) const noexcept { return (index == 0 ? gain1 : gain2).getCurrentValue(); }

private:
    using Gain = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    enum class Stage { seriesStart, seriesSecond, seriesEnd, parallelStart, parallelEnd, finished };

    struct Arguments
    {
        juce::dsp::AudioBlock<const float> sourceBlock;
        juce::dsp::AudioBlock<float> output;
        juce::dsp::AudioBlock<const float> envelopes, modStore, sources;
        int note = 0;
        int numSamples = 0;
        bool noiseSilent = false;
    };

    void runUntilCores() noexcept;
    void step() noexcept;
    bool beginSlot (Torvin_Synth_FilterEngine& slot, juce::dsp::AudioBlock<float>& audio,
                    const Torvin_Synth_FilterEngine* before = nullptr) noexcept;

    static void addSource (const juce::dsp::AudioBlock<const float>& sourceBlock, int source,
                           juce::dsp::AudioBlock<float>& destination, int numSamples) noexcept;
    // The sum of the routed sources into the first two channels of destination.
    static void sumSources (const juce::dsp::AudioBlock<const float>& sourceBlock, const bool* routed, bool noiseSilent,
                            juce::dsp::AudioBlock<float>& destination, int numSamples) noexcept;
    static void applyGain (Gain& gain, juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
    const float* envelopeFor (const Torvin_Synth_FilterEngine& slot,
                              const juce::dsp::AudioBlock<const float>& envelopes, int numSamples) const noexcept;

    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
    Gain gain1 { 0.5f }, gain2 { 0.5f };
    const juce::dsp::LookupTableTransform<float>& sqrtTable;
    FilterData* filterData;
    Torvin_Synth_FilterEngine slot1, slot2;

    Stage stage = Stage::finished;
    Arguments current;
    juce::dsp::AudioBlock<float> work, scratch;
    bool in1[numSources] {}, in2[numSources] {};
    bool began1 = false, began2 = false;
    // Series: slot 2 begun with slot 1 (and, chained, pending with it: it
    // only resamples slot 1's output, so it runs in the same pass, after it).
    bool beganEarly2 = false, chained = false;
    Torvin_Synth_FilterEngine* pending[2] {};
    int numPending = 0;

    JUCE_DECLARE_NON_COPYABLE (VoiceFilterSection)
};
