/*
 * Runs the rack's effect engines one after another on the same audio block and swaps the chain
 * once its input has faded out. Engines live in a pool filled by prepare, and the chain holds bare
 * pointers into it. process cuts long blocks into parts; processPart handles a pending order, the
 * input gain, clear requests and bypass, then hands the block to runEngine, which may skip a
 * silent unit. The lock guards chain and engines: the audio side only tries it and goes on without
 * the engines when it is busy.
 */
#include "engine/fx/host/VxRackFx_MainEngine.h"

#include "engine/fx/host/FxRackOrder.h"
#include "dsp/mod/ModulationRouting.h"
#include "models/FxDataModelBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

VxRackFx_MainEngine::VxRackFx_MainEngine (FxRackOrder* orderIn, FxModels& modelsIn, ScopeData* scopeIn)
    : order (orderIn), models (modelsIn), scope (scopeIn)
{
    // Until the first real prepare: 1000 Hz and 4 samples.
    spec = { 1000.0, 4, 2 };
    // The chain holds no engine twice and there is at most one per type, so this capacity keeps
    // rebuildChain from allocating on the audio thread.
    chain.reserve ((size_t) FxTypeTable::numTypes);
    currentTypes.ensureStorageAllocated (64);
    wantedScratch.ensureStorageAllocated (64);
    gainRamp.reset (0);
    gainRamp.setCurrentAndTargetValue (1.0f);
    idleHoldSamples = (juce::int64) juce::jlimit (1.0, 1.0e9, std::ceil (idleHoldSeconds * spec.sampleRate));
}

VxRackFx_MainEngine::~VxRackFx_MainEngine()
{
    const juce::ScopedLock sl (lock);
    chain.clear();
    for (auto& engine : engines)
        engine.reset();
}

void VxRackFx_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    if (newSpec.sampleRate == spec.sampleRate && newSpec.maximumBlockSize == spec.maximumBlockSize)
        return;

    const juce::ScopedLock sl (lock);
    running = false;
    // The links have to go before buildEngines replaces the engines they point to. With
    // currentTypes empty as well, every engine linked next counts as new and is cleared.
    chain.clear();
    currentTypes.clearQuick();

    spec = newSpec;
    spec.numChannels = 2;
    const auto blockSize = (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);

    for (int i = 0; i < numScratchBlocks; ++i)
    {
        scratchStorage[i].free();
        scratch[i] = juce::dsp::AudioBlock<float> (scratchStorage[i], 2, blockSize);
        scratch[i].clear();
    }

    rampSamples = rampLength ((double) 0.1f, spec.sampleRate);
    idleHoldSamples = (juce::int64) juce::jlimit (1.0, 1.0e9, std::ceil (idleHoldSeconds * spec.sampleRate));
    wakeAllUnits();
    gainRamp.reset (rampSamples);

    buildEngines();

    // The chain is linked again for the new spec on the next block.
    if (order != nullptr)
        order->pending = true;
}

void VxRackFx_MainEngine::buildEngines()
{
    // All engines share these five blocks, so what one leaves there can be overwritten by the
    // next. The order differs from getScratchBlock: view 1 is scratch[3] and view 3 is scratch[1].
    const juce::dsp::AudioBlock<float> views[numScratchBlocks] { scratch[0], scratch[3], scratch[2], scratch[1], scratch[4] };

    for (int type = FxTypeTable::firstRackType; type <= FxTypeTable::lastRackType; ++type)
    {
        auto engine = makeEngine (type);
        if (engine != nullptr)
        {
            engine->setRackType (type);
            engine->prepare (spec);
            engine->setScratchViews (views);
            engine->setModulationViews (modSources, modScalars);
        }
        engines[type - FxTypeTable::firstRackType] = std::move (engine);
    }
}

VxRackFx_ProcBase* VxRackFx_MainEngine::pooledEngine (int typeId) const noexcept
{
    return juce::isPositiveAndBelow (typeId - FxTypeTable::firstRackType, FxTypeTable::numTypes)
               ? engines[typeId - FxTypeTable::firstRackType].get()
               : nullptr;
}

void VxRackFx_MainEngine::setModulationBlocks (juce::dsp::AudioBlock<float> channelBlock,
                                               juce::dsp::AudioBlock<float> valueBlock)
{
    const juce::ScopedLock sl (lock);
    // Kept here too, so that engines built by a later prepare get the same views. The whole pool
    // is told, not just the chain, as a later order can link any of these engines.
    modSources = channelBlock;
    modScalars = valueBlock;

    for (auto& engine : engines)
        if (engine != nullptr)
            engine->setModulationViews (modSources, modScalars);
}

uint32_t VxRackFx_MainEngine::readModChannels() const noexcept
{
    // A pending order may link new units into the chain in this block.
    if (order != nullptr && order->pending.load())
        return allModChannels;

    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked())
        return allModChannels;

    uint32_t bits = 0;
    const auto bitOf = [] (int source)
    {
        // Sources below the first signal source have no channel and add no bit. If that first one
        // is 8, source 10 sets bit 2.
        return source < vxdsp::ModSource::firstSignalSource
                   ? 0u
                   : 1u << (vxdsp::ModSource::clampSource (source) - vxdsp::ModSource::firstSignalSource);
    };

    for (const auto* engine : chain)
    {
        const auto* type = FxTypeTable::find (engine->getRackType());
        const auto* model = type != nullptr && type->model != nullptr ? type->model (models) : nullptr;
        if (model == nullptr)
            continue;

        for (const auto* param : model->getModulatedParams())
            if (param != nullptr)
                bits |= bitOf (param->source1.load (std::memory_order_relaxed)) | bitOf (param->source2.load (std::memory_order_relaxed));
    }

    return bits;
}

void VxRackFx_MainEngine::applyInputGain (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto numChannels = block.getNumChannels();

    if (! gainRamp.isSmoothing())
    {
        const float gain = gainRamp.getTargetValue();
        if (gain != 1.0f)
            block.multiplyBy (gain);
        return;
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        const float gain = gainRamp.getNextValue();
        for (size_t ch = 0; ch < numChannels; ++ch)
            block.getChannelPointer (ch)[i] *= gain;
    }
}

void VxRackFx_MainEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& whole = context.getOutputBlock();
    const auto maxBlock = (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);

    // The engines' scratch holds maximumBlockSize samples: a longer block is
    // run in pieces rather than overrunning it.
    if (whole.getNumSamples() > maxBlock)
    {
        // With a maximum of 512, a block of 1200 runs as 512, 512 and 176 samples. A pending order
        // can be linked between two parts.
        for (size_t start = 0; start < whole.getNumSamples(); start += maxBlock)
        {
            auto part = whole.getSubBlock (start, juce::jmin (maxBlock, whole.getNumSamples() - start));
            processPart (juce::dsp::ProcessContextReplacing<float> (part));
        }
        return;
    }

    processPart (context);
}

void VxRackFx_MainEngine::processPart (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();

    if (order != nullptr && order->pending.load())
    {
        // The old chain keeps running while its input fades. The rebuild waits for the ramp to
        // finish; if a lock is busy then, pending stays set and the gain stays 0, so the next part
        // tries again.
        if (gainRamp.getTargetValue() != 0.0f)
            gainRamp.setTargetValue (0.0f);

        if (! gainRamp.isSmoothing())
            rebuildChain();
    }

    // Applied before the lock and bypass tests, so a fade moves on, and a new order can be linked,
    // even while the rack is bypassed.
    applyInputGain (block);

    // The chain is shared with the message thread only while it clears buffers
    // or prepares; a block that meets that passes without the engines.
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked())
        return;

    // The flag is taken only with the lock held, so a request that meets a busy lock waits for a
    // later part.
    if (clearPending.exchange (false))
    {
        wakeAllUnits();
        for (auto* engine : chain)
        {
            engine->reset();
            engine->clearBuffers();
        }
    }

    if (bypassed.load())
    {
        // Units do not see the signal that passes meanwhile, so their silence counts start over.
        // The engines are reset once per request, not on each bypassed part.
        wakeAllUnits();
        if (resetPending.exchange (false))
            for (auto* engine : chain)
                engine->reset();
        return;
    }

    if (running)
        for (auto* engine : chain)
            runEngine (*engine, context);
}

float VxRackFx_MainEngine::peakOf (const juce::dsp::AudioBlock<float>& block) noexcept
{
    // Anything that is not a finite number counts as loud.
    float peak = 0.0f;
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        const auto* data = block.getChannelPointer (ch);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const float a = std::abs (data[i]);
            // Written as a negated test because comparisons with NaN are false: a > peak would
            // skip a NaN and the block could pass for silent. Once peak is infinity, no later
            // sample lowers it.
            if (! (a <= peak))
                peak = std::isfinite (a) ? a : std::numeric_limits<float>::infinity();
        }
    }
    return peak;
}

void VxRackFx_MainEngine::runEngine (VxRackFx_ProcBase& engine, const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto* type = FxTypeTable::find (engine.getRackType());
    auto* model = type != nullptr && type->model != nullptr ? type->model (models) : nullptr;

    if (model == nullptr || type->idle != FxTypeTable::Idle::afterTail)
    {
        engine.process (context);
        return;
    }

    const auto& block = context.getOutputBlock();
    auto& unit = silence[type->rackType - FxTypeTable::firstRackType];

    // A changed, switched or modulated unit is computed until it has been
    // quiet again for the whole hold.
    const auto changes = model->changeCount.load (std::memory_order_acquire);
    const bool changed = changes != unit.seenChanges || model->onOffChanged.load (std::memory_order_acquire)
                         || model->isModulated();
    // Stores the count read above rather than reading it again: a change that lands in between
    // still differs at the next block.
    unit.seenChanges = changes;

    const float inputPeak = peakOf (block);
    // Quiet alone does not keep a unit idle: one that went idle on pure zeros is computed again
    // for a peak of 5e-7, since its response to that level was not measured.
    const bool quietInput = inputPeak <= silenceLevel;

    // Idle: the output it would give stays under -120 dBFS while the input is
    // no louder than over the hold, so it gives exact silence.
    if (unit.idle.load (std::memory_order_relaxed) && quietInput && ! changed && inputPeak <= unit.quietInputPeak)
    {
        // Engines work in place, so a faint input has to be wiped; at a peak of 0 the block is
        // silent already.
        if (inputPeak > 0.0f)
            block.clear();
        engine.advanceIdle ((int) block.getNumSamples());
        return;
    }

    // A woken unit is computed for a whole hold again.
    if (unit.idle.exchange (false, std::memory_order_relaxed))
        unit.quietSamples = 0;

    engine.process (context);

    if (quietInput && ! changed && peakOf (block) <= silenceLevel)
    {
        unit.quietInputPeak = unit.quietSamples == 0 ? inputPeak : juce::jmax (unit.quietInputPeak, inputPeak);
        unit.quietSamples += (juce::int64) block.getNumSamples();
        // At 48000 Hz the hold is 192000 samples: with parts of 480, the 400th quiet one in a row
        // sets idle and the 401st is the first that can be skipped.
        unit.idle.store (unit.quietSamples >= idleHoldSamples, std::memory_order_relaxed);
    }
    else
    {
        unit.quietSamples = 0;
        unit.quietInputPeak = 0.0f;
    }
}

void VxRackFx_MainEngine::wakeAllUnits() noexcept
{
    // seenChanges is kept, so a model change not yet looked at is still noticed. Callers hold the
    // lock; idle is atomic because isUnitIdle reads it without.
    for (auto& unit : silence)
    {
        unit.quietSamples = 0;
        unit.quietInputPeak = 0.0f;
        unit.idle.store (false, std::memory_order_relaxed);
    }
}

bool VxRackFx_MainEngine::isUnitIdle (int typeOfUnit) const noexcept
{
    return juce::isPositiveAndBelow (typeOfUnit - FxTypeTable::firstRackType, FxTypeTable::numTypes)
           && silence[typeOfUnit - FxTypeTable::firstRackType].idle.load (std::memory_order_relaxed);
}

void VxRackFx_MainEngine::rebuildChain()
{
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked() || order == nullptr || ! order->pending.load() || scratch[0].getNumChannels() == 0)
        return;

    if (! order->tryTakeWantedTypes (wantedScratch))
        return;

    running = false;

    // Engines follow the first appearance of their type in the wanted list;
    // one that was not in the chain starts from empty buffers.
    chain.clear();
    for (int type : wantedScratch)
    {
        auto* engine = pooledEngine (type);
        if (engine == nullptr || std::find (chain.begin(), chain.end(), engine) != chain.end())
            continue;

        // currentTypes still holds the previous list here and is replaced after the loop. Going
        // from 10, 15 to 15, 20, engine 15 keeps its state, 20 is emptied and 10 drops out.
        if (! currentTypes.contains (type))
        {
            engine->reset();
            engine->clearBuffers();
        }
        chain.push_back (engine);
    }

    currentTypes.clearQuick();
    currentTypes.addArray (wantedScratch);
    wakeAllUnits();

    gainRamp.setTargetValue (1.0f);
    running = true;
}

std::unique_ptr<VxRackFx_ProcBase> VxRackFx_MainEngine::makeEngine (int typeId) const
{
    if (const auto* type = FxTypeTable::find (typeId))
        return type->makeEngine (models, scope);

    return {};
}

VxRackFx_ProcBase* VxRackFx_MainEngine::findEngine (int typeId) const noexcept
{
    for (auto* engine : chain)
        if (engine->getRackType() == typeId)
            return engine;
    return nullptr;
}

void VxRackFx_MainEngine::clearBuffers()
{
    const juce::ScopedLock sl (lock);

    for (auto* engine : chain)
        engine->clearBuffers();
}

void VxRackFx_MainEngine::setBypass (bool shouldBypass) noexcept
{
    bypassed = shouldBypass;

    if (shouldBypass)
        resetPending = true;
}

juce::dsp::AudioBlock<float> VxRackFx_MainEngine::getScratchBlock (int index) const noexcept
{
    // The result is a view of storage that the rack owns and frees when prepare next takes effect,
    // so it must not be kept beyond that. A bad index gives an empty block.
    if (juce::isPositiveAndBelow (index, numScratchBlocks))
        return scratch[index];

    return {};
}
