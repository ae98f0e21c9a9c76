#pragma once

#include <memory>
#include <vector>

#include <juce_dsp/juce_dsp.h>

#include <atomic>

#include "engine/fx/base/VxRackFx_ProcBase.h"

class FxRackOrder;
class TriggeredScope;
class FxCompData;
class FxSvfData;
class EqData;
class FxFormantData;
class FxFshiftData;
class FxGshiftData;
class FxLofiData;
class FxClipData;
class FxPhaserData;
class FxChorusData;
class FxFlangerData;
class FxTrePanData;
class FxCombData;
class FxDualCombData;
class FxEnvShaperData;
class FxDelayData;
class FxRevDelayData;
class FxModDelayData;
class FxReverbData;
class FxLofiDelayData;
class FxOdDistData;
class FxGrainDelayData;
class FxUtilData;
class FxGateData;

// The audio-effect rack host: runs the summed voice signal in place through
// an ordered chain of effect engines, at most one per rack type. prepare
// builds and prepares one engine of every rack type (message thread); a
// changed order fades the rack input out over 100 ms, links the wanted
// engines into the chain on the audio thread (an engine that joins starts
// from cleared buffers) and fades back in. Nothing is created or deleted
// on the audio thread.
class VxRackFx_MainEngine : public VxRackFx_ProcBase
{
public:
    VxRackFx_MainEngine (FxRackOrder* order,
                         FxCompData*, FxSvfData*, EqData*, FxFormantData*, FxFshiftData*, FxGshiftData*,
                         FxLofiData*, FxClipData*, FxPhaserData*, FxChorusData*, FxFlangerData*, FxTrePanData*,
                         FxCombData*, FxDualCombData*, FxEnvShaperData*, FxDelayData*, FxRevDelayData*,
                         FxModDelayData*, FxReverbData*, FxLofiDelayData*, FxOdDistData*, FxGrainDelayData*,
                         FxUtilData*, FxGateData*,
                         TriggeredScope* scope);
    ~VxRackFx_MainEngine() override;

    // Takes effect only when the sample rate or the maximum block size changed:
    // then every engine is built again for the new spec and the chain is
    // linked again at the next block.
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    // Views of the processor's modulation blocks: 16 channels of audio-rate
    // sources 8 to 23, and 1 x 7 values of sources 1 to 7. Also handed to
    // every engine of the chain.
    void setModulationBlocks (juce::dsp::AudioBlock<float> channelBlock,
                              juce::dsp::AudioBlock<float> valueBlock);

    // Empties delay lines and tails of every engine in the chain (state loads).
    void clearBuffers() override;
    // Has the audio thread reset every engine of the chain and empty its
    // buffers before the next block it processes (takes no lock).
    void requestClear() noexcept { clearPending.store (true); }

    int getNumScratchBlocks() const noexcept { return numScratchBlocks; }
    juce::dsp::AudioBlock<float> getScratchBlock (int index) const noexcept;

    // Rack bypass, written by the processor's parameter listener: while
    // bypassed nothing processes; resetPending asks for one engine reset.
    std::atomic<bool> bypassed { false };
    std::atomic<bool> resetPending { false };
    std::atomic<bool> clearPending { false };

    // Sets the bypass as the "byp_audiofx" parameter does.
    void setBypass (bool shouldBypass) noexcept;

    // The engine of a rack type, created with its model and the host's spec,
    // or nullptr for a type without an engine (or without a model).
    std::unique_ptr<VxRackFx_ProcBase> makeEngine (int rackType) const;

    // Inspection of the chain (message thread, tests).
    int getNumEngines() const noexcept { return (int) chain.size(); }
    VxRackFx_ProcBase* getEngine (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, (int) chain.size()) ? chain[(size_t) index] : nullptr;
    }
    VxRackFx_ProcBase* findEngine (int rackType) const noexcept;
    bool isRunning() const noexcept { return running; }
    float getCurrentGain() const noexcept { return gainRamp.getCurrentValue(); }
    int getRampSamples() const noexcept { return rampSamples; }

private:
    static constexpr int numScratchBlocks = 5;

    void processPart (const juce::dsp::ProcessContextReplacing<float>& context);
    void rebuildChain();
    void buildEngines();
    VxRackFx_ProcBase* pooledEngine (int rackType) const noexcept;
    void applyInputGain (const juce::dsp::AudioBlock<float>& block) noexcept;

    FxRackOrder* order;

    FxCompData* compData;
    FxSvfData* svfData;
    EqData* eqData;
    FxFormantData* formantData;
    FxFshiftData* fshiftData;
    FxGshiftData* gshiftData;
    FxLofiData* lofiData;
    FxClipData* clipData;
    FxPhaserData* phaserData;
    FxChorusData* chorusData;
    FxFlangerData* flangerData;
    FxTrePanData* trePanData;
    FxCombData* combData;
    FxDualCombData* dualCombData;
    FxEnvShaperData* envShaperData;
    FxDelayData* delayData;
    FxRevDelayData* revDelayData;
    FxModDelayData* modDelayData;
    FxReverbData* reverbData;
    FxLofiDelayData* lofiDelayData;
    FxOdDistData* odDistData;
    FxGrainDelayData* grainDelayData;
    FxUtilData* utilData;
    FxGateData* gateData;
    TriggeredScope* scope;

    static constexpr int firstRackType = 10, lastRackType = 34;
    std::unique_ptr<VxRackFx_ProcBase> engines[lastRackType - firstRackType + 1];
    std::vector<VxRackFx_ProcBase*> chain;   // links into engines; capacity reserved
    juce::Array<int> currentTypes, wantedScratch;
    juce::HeapBlock<char> scratchStorage[numScratchBlocks];
    juce::dsp::AudioBlock<float> scratch[numScratchBlocks];
    LinearRamp gainRamp;
    int rampSamples = 0;
    bool running = false;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_MainEngine)
};
