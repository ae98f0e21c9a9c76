#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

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
// the chain of effect engines. Until the effect engines exist the chain stays
// empty and the signal passes unchanged.
class VxRackFx_MainEngine : public juce::dsp::ProcessorBase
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

    // Takes effect only when the sample rate or the maximum block size changed.
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    // Views of the processor's modulation blocks: 16 channels of audio-rate
    // sources 8 to 23, and 1 x 7 values of sources 1 to 7.
    void setModulationBlocks (juce::dsp::AudioBlock<float> channelBlock,
                              juce::dsp::AudioBlock<float> valueBlock);

    // Empties delay lines and tails of every engine in the chain.
    void clearBuffers();

    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }
    int getNumScratchBlocks() const noexcept { return numScratchBlocks; }
    juce::dsp::AudioBlock<float> getScratchBlock (int index) const noexcept;

    // Rack bypass, written by the processor's parameter listener: while
    // bypassed nothing processes; resetPending asks for one engine reset.
    std::atomic<bool> bypassed { false };
    std::atomic<bool> resetPending { false };

    // Sets the bypass as the "byp_audiofx" parameter does.
    void setBypass (bool shouldBypass) noexcept;

private:
    static constexpr int numScratchBlocks = 5;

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

    juce::dsp::ProcessSpec spec { 1000.0, 4, 2 };
    juce::Array<int> currentTypes;
    juce::HeapBlock<char> scratchStorage[numScratchBlocks];
    juce::dsp::AudioBlock<float> scratch[numScratchBlocks];
    juce::dsp::AudioBlock<float> modSources, modScalars;
    bool running = false;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_MainEngine)
};
