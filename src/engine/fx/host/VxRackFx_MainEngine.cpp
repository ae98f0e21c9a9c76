#include "engine/fx/host/VxRackFx_MainEngine.h"

#include "engine/fx/host/FxRackOrder.h"

VxRackFx_MainEngine::VxRackFx_MainEngine (FxRackOrder* orderIn,
                                          FxCompData* comp, FxSvfData* svf, EqData* eq, FxFormantData* formant,
                                          FxFshiftData* fshift, FxGshiftData* gshift, FxLofiData* lofi,
                                          FxClipData* clip, FxPhaserData* phaser, FxChorusData* chorus,
                                          FxFlangerData* flanger, FxTrePanData* trePan, FxCombData* comb,
                                          FxDualCombData* dualComb, FxEnvShaperData* envShaper, FxDelayData* delay,
                                          FxRevDelayData* revDelay, FxModDelayData* modDelay, FxReverbData* reverb,
                                          FxLofiDelayData* lofiDelay, FxOdDistData* odDist,
                                          FxGrainDelayData* grainDelay, FxUtilData* util, FxGateData* gate,
                                          TriggeredScope* scopeIn)
    : order (orderIn),
      compData (comp), svfData (svf), eqData (eq), formantData (formant), fshiftData (fshift),
      gshiftData (gshift), lofiData (lofi), clipData (clip), phaserData (phaser), chorusData (chorus),
      flangerData (flanger), trePanData (trePan), combData (comb), dualCombData (dualComb),
      envShaperData (envShaper), delayData (delay), revDelayData (revDelay), modDelayData (modDelay),
      reverbData (reverb), lofiDelayData (lofiDelay), odDistData (odDist), grainDelayData (grainDelay),
      utilData (util), gateData (gate), scope (scopeIn)
{
    currentTypes.ensureStorageAllocated (40);
}

VxRackFx_MainEngine::~VxRackFx_MainEngine() = default;

void VxRackFx_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    if (newSpec.sampleRate == spec.sampleRate && newSpec.maximumBlockSize == spec.maximumBlockSize)
        return;

    {
        const juce::ScopedLock sl (lock);
        running = false;
        currentTypes.clearQuick();

        // The whole chain is built again for the new rate on the next block.
        if (order != nullptr)
            order->pending = true;
    }

    spec = newSpec;
    spec.numChannels = 2;

    for (int i = 0; i < numScratchBlocks; ++i)
        scratch[i] = juce::dsp::AudioBlock<float> (scratchStorage[i], 2, (size_t) spec.maximumBlockSize);

    for (auto& block : scratch)
        block.clear();
}

void VxRackFx_MainEngine::setModulationBlocks (juce::dsp::AudioBlock<float> channelBlock,
                                               juce::dsp::AudioBlock<float> valueBlock)
{
    modSources = channelBlock;
    modScalars = valueBlock;
}

void VxRackFx_MainEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    juce::ignoreUnused (context);

    // No engine exists yet: the block passes in place, unchanged. A requested
    // reset is consumed so that it does not linger until engines appear.
    if (bypassed.load() && resetPending.exchange (false))
        reset();
}

void VxRackFx_MainEngine::clearBuffers()
{
    const juce::ScopedLock sl (lock);
    // The chain holds no engine yet, so there is no delay line or tail to empty.
}

void VxRackFx_MainEngine::setBypass (bool shouldBypass) noexcept
{
    bypassed = shouldBypass;

    if (shouldBypass)
        resetPending = true;
}

juce::dsp::AudioBlock<float> VxRackFx_MainEngine::getScratchBlock (int index) const noexcept
{
    if (juce::isPositiveAndBelow (index, numScratchBlocks))
        return scratch[index];

    return {};
}
