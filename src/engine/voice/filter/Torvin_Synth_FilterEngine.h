#pragma once

#include "dsp/kernels/OversampledLadderLanes.h"
#include "dsp/smoothing/StereoOnePoleSmoother.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "engine/voice/filter/LadderCore.h"
#include "engine/voice/filter/SlotOversampler.h"
#include "models/FilterData.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

class SynthGlobalData;

// One filter slot of a voice: cutoff computation with modulation, key
// tracking and envelope amount, smoothing, and the ladder core on twice
// up-sampled audio.
class Torvin_Synth_FilterEngine
{
public:
    static constexpr float highestCutoffHz = 22000.0f;
    static constexpr float lowestCutoffHz = 20.0f;
    static constexpr int subBlockSize = 64;
    // The core always runs on the twice up-sampled signal.
    static constexpr int oversamplingFactor = 2;

    Torvin_Synth_FilterEngine (FilterData* filterData, SynthGlobalData* globalData, int voiceIndex, int slotIndex);
    ~Torvin_Synth_FilterEngine();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void syncToNoteStart() noexcept;
    void reset() noexcept;

    // Filters up to two channels of `audio` in place. `envelope` is the
    // selected envelope's channel (numSamples values; may be null when the
    // envelope amount is 0).
    void processBlock (juce::dsp::AudioBlock<float> audio,
                       const float* envelope,
                       const juce::dsp::AudioBlock<const float>& modStore,
                       const juce::dsp::AudioBlock<const float>& sources,
                       int note, int numSamples) noexcept;

    // The same in stages, so that the slots of many voices can run side by
    // side: beginBlock (false: nothing to filter, the block is done); the
    // lanes of addUpLanes up-sampled (vxdsp::HalfBandLanes::up with
    // SlotOversampler's coefficients), afterUpsampling; for every sub-block
    // of getUpsampledLength() samples in steps of subBlockSize,
    // prepareSubBlock (start) and, when it returns true, the core over that
    // stretch of getUpsampledAudio(); the lanes of addDownLanes down-sampled;
    // then endBlock.
    // `before`: the slot whose output, in place, this block filters, begun
    // and not yet run; this slot's channels then count as the same when
    // before's do (judgeChannels looks at them once they are there).
    bool beginBlock (juce::dsp::AudioBlock<float> audio,
                     const float* envelope,
                     const juce::dsp::AudioBlock<const float>& modStore,
                     const juce::dsp::AudioBlock<const float>& sources,
                     int note, int numSamples,
                     const Torvin_Synth_FilterEngine* before = nullptr) noexcept;
    // Whether the channels of the begun block are the same, from their samples.
    void judgeChannels() noexcept;
    int addUpLanes (vxdsp::HalfBandLanes::Lane* lanes) noexcept;
    // The cutoff's lane of addUpLanes alone (0 or 1 lanes).
    int addCutoffUpLane (vxdsp::HalfBandLanes::Lane* lanes) noexcept;
    // audioUpsampled: the audio's up lanes ran too (false where only the
    // cutoff's did, the audio going up later in the bank's pass).
    void afterUpsampling (bool audioUpsampled = true) noexcept;
    bool prepareSubBlock (int start) noexcept;
    int addDownLanes (vxdsp::HalfBandLanes::Lane* lanes) noexcept;
    // Instead of the audio's up lanes, the core and the down lanes: the
    // lane channels' states go into `bank` from `firstLane` on, with their
    // audio (in place) in inputs and outputs, and come back after the pass
    // (OversampledLadderLanes, coefficients from setBankCoefficients after
    // each prepareSubBlock); returns the number of lanes.
    int putLanesInBank (vxdsp::OversampledLadderLanes::Bank& bank, int firstLane,
                        const float** inputs, float** outputs) noexcept;
    void setBankCoefficients (vxdsp::OversampledLadderLanes::Bank& bank, int firstLane) noexcept;
    // True when the bank holds what setBankCoefficients would write because
    // it wrote them since putLanesInBank and the core's have not moved on
    // since (false otherwise, even where the values happen to be the same).
    bool bankHoldsCoefficients() const noexcept { return coefficientsBanked && bankedVersion == core.getLaneVersion(); }
    void takeLanesFromBank (const vxdsp::OversampledLadderLanes::Bank& bank, int firstLane) noexcept;
    // Everything between beginBlock and endBlock for this slot alone.
    void runCore() noexcept;
    void endBlock() noexcept;
    juce::dsp::AudioBlock<float> getUpsampledAudio() const noexcept { return pendingUp; }
    // Channels that take lanes: 1 while both are the same (the first is then
    // copied into the second at endBlock).
    int getNumLaneChannels() const noexcept { return sameChannels ? 1 : (int) pendingWork.getNumChannels(); }
    int getBlockLength() const noexcept { return (int) pendingWork.getNumSamples(); }
    int getUpsampledLength() const noexcept { return (int) pendingUp.getNumSamples(); }
    LadderCore& getCore() noexcept { return core; }

    // Ladder mode and display type code for a slot's type and pole choice;
    // returns false (mode 0, code unchanged) for an unknown pole.
    static bool modeForTypeAndPole (int type, int pole, int& mode, int& typeCode) noexcept;

    // Cutoff in Hz for a normalised 0..1 cutoff at the prepared rate.
    float cutoffHzFor (float normalised) const noexcept;
    float getMaxCutoffHz() const noexcept { return maxCutoffHz; }

    int getEnvelopeSource() const noexcept;
    const LadderCore& getCore() const noexcept { return core; }
    const float* getCutoffBlock() const noexcept;
    // The last block's cutoff, up-sampled and smoothed (2 n values).
    const float* getSmoothedCutoffBlock() const noexcept { return smoothedCutoff; }
    float getResonanceCurrent() const noexcept { return resonanceSmoother.getCurrentValue(); }
    FilterDisplayValues getDisplayHistory() const noexcept { return displayHistory; }

private:
    // Everything the cutoff's up-sampling and smoothing of a steady block
    // depend on.
    struct CutoffPath
    {
        float input = 0.0f;
        int numSamples = 0;
        float upState[vxdsp::HalfBandLanes::maxStages] {};
        float smoother0 = 0.0f, smoother1 = 0.0f;

        bool operator== (const CutoffPath& other) const noexcept;
    };

    CutoffPath cutoffPathNow (float input, int n) const noexcept;
    bool statesAlike() const noexcept { return core.channelStatesEqual() && oversampler.audioStatesEqual(); }
    void updateModeAndDrive() noexcept;
    void computeCutoffBlock (const float* envelope,
                             const juce::dsp::AudioBlock<const float>& modStore,
                             const juce::dsp::AudioBlock<const float>& sources,
                             int note, int numSamples) noexcept;
    void setCoreCutoffFromNormalised (float x) noexcept;
    void stepResonance() noexcept;
    void rebuildCutoffTable();
    void fillCutoffBlock() const noexcept;

    int voiceIndex;
    int slotIndex;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    LadderCore core;
    vxdsp::StereoOnePoleSmoother cutoffSmoother;
    // A steady block holds its first and last value until it is read whole
    // (unfilledCutoff: its length until then, else 0).
    mutable juce::AudioBuffer<float> cutoffBuffer;
    mutable int unfilledCutoff = 0;
    SlotOversampler oversampler;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> driveSmoother { 1.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> resonanceSmoother { 0.0f };
    FilterDisplayValues displayHistory;
    int displayTypeCode = 0;
    float lastCutoff = -1.0f;
    // The block between beginBlock and endBlock.
    juce::dsp::AudioBlock<float> pendingWork, pendingUp;
    const float* smoothedCutoff = nullptr;
    bool cutoffMoving = false;
    // Highest less lowest value of the cutoff block.
    float cutoffSpread = 0.0f;
    bool sameChannels = false;
    CutoffPath steadyStart;
    bool haveSteadyCutoff = false, cutoffReplayed = false;
    bool firstBlock = true;
    // The core's lane version that setBankCoefficients last wrote, since putLanesInBank.
    bool coefficientsBanked = false;
    std::uint32_t bankedVersion = 0;
    FilterData* filterData;
    SynthGlobalData* globalData;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    // Shared by every engine with the same top frequency.
    const juce::dsp::LookupTableTransform<float>* cutoffTable = nullptr;
    float maxCutoffHz = highestCutoffHz;

    JUCE_DECLARE_NON_COPYABLE (Torvin_Synth_FilterEngine)
};
