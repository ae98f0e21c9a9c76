#pragma once

#include <memory>
#include <vector>

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "engine/fx/host/FxTypeTable.h"

class FxModels;
class FxRackOrder;
class ScopeData;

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
    // Keeps the order, the models and the scope (which may be null: then the
    // oscilloscope type has no engine); builds no engine.
    VxRackFx_MainEngine (FxRackOrder* order, FxModels& models, ScopeData* scope);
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

    // Audio thread, before the block's voices render: the channels of the
    // modulation-channel block that the chain's units may read in the block
    // (bit c: channel c), from the sources their parameters pick whatever the
    // depth. Every channel while the chain is about to change or cannot be
    // looked at.
    uint32_t readModChannels() const noexcept;
    static constexpr uint32_t allModChannels = 0xffffu;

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

    // A new engine of a rack type on its model, or nullptr for a number that
    // is no rack type (and for the oscilloscope without a scope).
    std::unique_ptr<VxRackFx_ProcBase> makeEngine (int typeId) const;

    // Inspection of the chain (message thread, tests).
    int getNumEngines() const noexcept { return (int) chain.size(); }
    VxRackFx_ProcBase* getEngine (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, (int) chain.size()) ? chain[(size_t) index] : nullptr;
    }
    VxRackFx_ProcBase* findEngine (int typeId) const noexcept;
    bool isRunning() const noexcept { return running; }
    // True while the rack skips the unit of that type: its input has been
    // silent and its output under -120 dBFS for idleHoldSeconds.
    bool isUnitIdle (int typeOfUnit) const noexcept;
    float getCurrentGain() const noexcept { return gainRamp.getCurrentValue(); }
    int getRampSamples() const noexcept { return rampSamples; }

    // A unit idles once its input and its output have stayed under -120 dBFS
    // for idleHoldSeconds: longer than the longest delay line, so no echo
    // waits unheard in a skipped one, and than the delay-time glide after a
    // change.
    static constexpr float silenceLevel = 1.0e-6f;
    static constexpr double idleHoldSeconds = 4.0;

private:
    static constexpr int numScratchBlocks = 5;

    // Per rack type: how long input and output have been silent, the
    // loudest input over that time, and whether the unit is skipped.
    struct UnitSilence
    {
        juce::int64 quietSamples = 0;
        float quietInputPeak = 0.0f;
        juce::uint32 seenChanges = 0;
        std::atomic<bool> idle { false };
    };

    void runEngine (VxRackFx_ProcBase& engine, const juce::dsp::ProcessContextReplacing<float>& context);
    void wakeAllUnits() noexcept;
    static float peakOf (const juce::dsp::AudioBlock<float>& block) noexcept;

    void processPart (const juce::dsp::ProcessContextReplacing<float>& context);
    void rebuildChain();
    void buildEngines();
    VxRackFx_ProcBase* pooledEngine (int typeId) const noexcept;
    void applyInputGain (const juce::dsp::AudioBlock<float>& block) noexcept;

    FxRackOrder* order;
    FxModels& models;
    ScopeData* scope;

    // One engine per rack type, in type order.
    std::unique_ptr<VxRackFx_ProcBase> engines[FxTypeTable::numTypes];
    std::vector<VxRackFx_ProcBase*> chain;   // links into engines; capacity reserved
    juce::Array<int> currentTypes, wantedScratch;
    juce::HeapBlock<char> scratchStorage[numScratchBlocks];
    juce::dsp::AudioBlock<float> scratch[numScratchBlocks];
    LinearRamp gainRamp;
    UnitSilence silence[FxTypeTable::numTypes];
    juce::int64 idleHoldSamples = 0;
    int rampSamples = 0;
    bool running = false;
    mutable juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_MainEngine)
};
