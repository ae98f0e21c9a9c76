#include "engine/voice/filter/VoiceFilterSection.h"

#include "dsp/tables/CurveFunctions.h"
#include "dsp/kernels/NanGuards.h"
#include "dsp/mod/ModulationRouting.h"
#include "models/FilterData.h"

#include <cmath>

VoiceFilterSection::VoiceFilterSection (FilterData* filterDataToUse, SynthGlobalData* globalData, int voiceIndex)
    : filterData (filterDataToUse),
      slot1 (filterDataToUse, globalData, voiceIndex, 0),
      slot2 (filterDataToUse, globalData, voiceIndex, 1)
{
    sqrtTable.initialise ([] (float x) { return std::sqrt (juce::jmax (0.0f, x)); }, 0.0f, 1.0f, 128);
}

void VoiceFilterSection::prepare (const juce::dsp::ProcessSpec& spec)
{
    slot1.prepare (spec);
    slot2.prepare (spec);

    const double rate = std::isfinite (spec.sampleRate) && spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    const int steps = (int) std::floor (0.05 * rate);

    for (auto* g : { &gain1, &gain2 })
    {
        g->reset (steps);
        g->setCurrentAndTargetValue (g->getTargetValue());
    }
}

void VoiceFilterSection::syncToNoteStart() noexcept
{
    slot1.syncToNoteStart();
    slot2.syncToNoteStart();
}

void VoiceFilterSection::reset() noexcept
{
    slot1.reset();
    slot2.reset();
}

void VoiceFilterSection::addSource (const juce::dsp::AudioBlock<const float>& sourceBlock, int source,
                                    juce::dsp::AudioBlock<float>& destination, int numSamples) noexcept
{
    for (size_t c = 0; c < 2; ++c)
    {
        const auto channel = (size_t) source * 2 + c;
        if (channel < sourceBlock.getNumChannels() && c < destination.getNumChannels())
            juce::FloatVectorOperations::add (destination.getChannelPointer (c), sourceBlock.getChannelPointer (channel), numSamples);
    }
}

void VoiceFilterSection::applyGain (Gain& gain, juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());

    if (! gain.isSmoothing())
    {
        const float g = gain.getCurrentValue();
        for (size_t c = 0; c < channels; ++c)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (c), g, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.getNextValue();
        for (size_t c = 0; c < channels; ++c)
            block.getChannelPointer (c)[i] *= g;
    }
}

const float* VoiceFilterSection::envelopeFor (const Torvin_Synth_FilterEngine& slot,
                                              const juce::dsp::AudioBlock<const float>& envelopes,
                                              int numSamples) const noexcept
{
    const auto channel = (size_t) slot.getEnvelopeSource();
    if (channel >= envelopes.getNumChannels() || (int) envelopes.getNumSamples() < numSamples)
        return nullptr;
    return envelopes.getChannelPointer (channel);
}

void VoiceFilterSection::process (const juce::dsp::AudioBlock<const float>& sourceBlock,
                                  juce::dsp::AudioBlock<float> output,
                                  const juce::dsp::AudioBlock<const float>& envelopes,
                                  const juce::dsp::AudioBlock<const float>& modStore,
                                  const juce::dsp::AudioBlock<const float>& sources,
                                  int note, int numSamples) noexcept
{
    if (filterData == nullptr || output.getNumChannels() < 2)
        return;

    const int n = juce::jlimit (0, juce::jmin ((int) output.getNumSamples(), (int) sourceBlock.getNumSamples()), numSamples);
    if (n == 0)
        return;

    const auto& p1 = filterData->filters[0];
    const auto& p2 = filterData->filters[1];
    const bool in1[numSources] = { p1.osc1In.load(), p1.osc2In.load(), p1.osc3In.load(), p1.noiseIn.load() };
    const bool in2[numSources] = { p2.osc1In.load(), p2.osc2In.load(), p2.osc3In.load(), p2.noiseIn.load() };

    auto work = output.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
    const int route = filterData->route.load (std::memory_order_relaxed);

    if (route == 0)
    {
        work.clear();
        for (int s = 0; s < numSources; ++s)
            if (in1[s])
                addSource (sourceBlock, s, work, n);

        slot1.processBlock (work, envelopeFor (slot1, envelopes, n), modStore, sources, note, n);
        slot2.processBlock (work, envelopeFor (slot2, envelopes, n), modStore, sources, note, n);

        for (int s = 0; s < numSources; ++s)
            if (! in1[s])
                addSource (sourceBlock, s, work, n);
        return;
    }

    if (route != 1 || output.getNumChannels() < 4)
        return;

    const auto& balance = filterData->parallelBalance;
    float b = vxdsp::finiteOr (balance.value.load (std::memory_order_relaxed), 0.5f);

    if (balance.modulated.load (std::memory_order_relaxed))
    {
        const float d1 = vxdsp::shapeModDepth (*sCurves, balance.depth1.load (std::memory_order_relaxed), 0);
        const float d2 = vxdsp::shapeModDepth (*sCurves, balance.depth2.load (std::memory_order_relaxed), 0);
        b = vxdsp::clampSafe (b + vxdsp::getModulationAmount (modStore, sources,
                                                juce::jlimit (0, 23, (int) balance.source1.load (std::memory_order_relaxed)), d1,
                                                juce::jlimit (0, 23, (int) balance.source2.load (std::memory_order_relaxed)), d2),
                       1.0e-7f, 0.9999999f);
    }

    gain1.setTargetValue (sqrtTable.processSample (1.0f - b));
    gain2.setTargetValue (sqrtTable.processSample (b));

    work.clear();
    for (int s = 0; s < numSources; ++s)
        if (in1[s])
            addSource (sourceBlock, s, work, n);

    slot1.processBlock (work, envelopeFor (slot1, envelopes, n), modStore, sources, note, n);
    applyGain (gain1, work, n);

    auto scratch = output.getSubsetChannelBlock (2, 2).getSubBlock (0, (size_t) n);
    scratch.clear();
    for (int s = 0; s < numSources; ++s)
        if (in2[s])
            addSource (sourceBlock, s, scratch, n);

    slot2.processBlock (scratch, envelopeFor (slot2, envelopes, n), modStore, sources, note, n);
    applyGain (gain2, scratch, n);
    work.add (scratch);

    for (int s = 0; s < numSources; ++s)
        if (! in1[s] && ! in2[s])
            addSource (sourceBlock, s, work, n);
}
