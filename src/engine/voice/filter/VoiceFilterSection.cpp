/*
 * Mixes a voice's oscillators and noise into two filter slots, runs the slots in series or in
 * parallel, and adds the sources that bypass them to the result. A block is worked through as a
 * small state machine: beginProcess stores the block and steps until slots wait for their cores,
 * the caller runs those cores, and advance steps on from there. Splitting it this way lets the
 * cores of many voices run side by side, while process does the whole loop for one voice. The
 * stage, the pending list and the views of the audio live in members between these calls, so a
 * block must be taken to its finished stage with its buffers still alive.
 */
#include "engine/voice/filter/VoiceFilterSection.h"

#include "dsp/tables/CurveFunctions.h"
#include "dsp/kernels/NanGuards.h"
#include "dsp/mod/ModulationRouting.h"
#include "dsp/kernels/SumLanes.h"
#include "models/FilterData.h"

#include <cmath>

namespace
{
// Built once and shared by every filter section.
const juce::dsp::LookupTableTransform<float>& sharedSqrtTable()
{
    // The constructor makes the first call, so the table is never built while a block is
    // processed. The jmax keeps an input slightly below 0 from giving NaN.
    static const juce::dsp::LookupTableTransform<float> table ([] (float x) { return std::sqrt (juce::jmax (0.0f, x)); }, 0.0f, 1.0f, 128);
    return table;
}
} // namespace

VoiceFilterSection::VoiceFilterSection (FilterData* filterDataToUse, SynthGlobalData* globalData, int voiceIndex)
    : sqrtTable (sharedSqrtTable()),
      filterData (filterDataToUse),
      slot1 (filterDataToUse, globalData, voiceIndex, 0),
      slot2 (filterDataToUse, globalData, voiceIndex, 1)
{
}

void VoiceFilterSection::prepare (const juce::dsp::ProcessSpec& spec)
{
    slot1.prepare (spec);
    slot2.prepare (spec);

    // An unusable rate falls back to 44100 so that the ramp length stays finite. The ramp lasts 50
    // ms, for example 2400 steps at 48000 Hz.
    const double rate = std::isfinite (spec.sampleRate) && spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    const int steps = (int) std::floor (0.05 * rate);

    for (auto* g : { &gain1, &gain2 })
    {
        g->reset (steps);
        // Drops any ramp under way, so the first block after prepare starts at the target gain.
        g->setCurrentAndTargetValue (g->getTargetValue());
    }
}

void VoiceFilterSection::syncToNoteStart() noexcept
{
    // The balance gains are left alone here and in reset, so a ramp under way carries on across a
    // note start.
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
        // Sources lie as stereo pairs: source 3 is channels 6 and 7. A channel that either block
        // lacks is skipped.
        const auto channel = (size_t) source * 2 + c;
        if (channel < sourceBlock.getNumChannels() && c < destination.getNumChannels())
            juce::FloatVectorOperations::add (destination.getChannelPointer (c), sourceBlock.getChannelPointer (channel), numSamples);
    }
}

void VoiceFilterSection::sumSources (const juce::dsp::AudioBlock<const float>& sourceBlock, const bool* routed,
                                     bool noiseSilent, juce::dsp::AudioBlock<float>& destination, int numSamples) noexcept
{
    // In one pass, in the order of adding them one by one to a cleared
    // block: the first source plus 0, then each further one. Silent noise
    // holds +0, and adding +0 changes no sum but -0, which the first
    // source plus 0 never is.
    static_assert (numSources <= vxdsp::SumLanes::maxSources);
    for (size_t c = 0; c < 2 && c < destination.getNumChannels(); ++c)
    {
        // The destination is overwritten here, whereas addSource adds to what it holds.
        float* d = destination.getChannelPointer (c);
        const float* in[numSources] {};
        int count = 0;

        for (int s = 0; s < numSources; ++s)
        {
            const auto channel = (size_t) s * 2 + c;
            if (routed[s] && channel < sourceBlock.getNumChannels() && ! (s == noiseSource && noiseSilent))
                in[count++] = sourceBlock.getChannelPointer (channel);
        }

        // With nothing routed the block must still be cleared, since it may hold old output
        // samples.
        if (count == 0)
            juce::FloatVectorOperations::clear (d, numSamples);
        else
            vxdsp::SumLanes::sum (d, in, count, numSamples);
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
        // Taken once per sample, outside the channel loop: one call per channel would run the ramp
        // at double speed and give left and right different gains.
        const float g = gain.getNextValue();
        for (size_t c = 0; c < channels; ++c)
            block.getChannelPointer (c)[i] *= g;
    }
}

const float* VoiceFilterSection::envelopeFor (const Torvin_Synth_FilterEngine& slot,
                                              const juce::dsp::AudioBlock<const float>& envelopes,
                                              int numSamples) const noexcept
{
    // A negative source turns into a huge index in this cast, so the check below rejects it as
    // well and the slot gets null.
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
                                  int note, int numSamples, bool noiseSilent) noexcept
{
    beginProcess (sourceBlock, output, envelopes, modStore, sources, note, numSamples, noiseSilent);

    while (! isFinished())
    {
        // The order of the list matters: a chained slot 2 filters in place what slot 1 has just
        // written.
        for (int i = 0; i < numPending; ++i)
            pending[i]->runCore();
        advance();
    }
}

void VoiceFilterSection::beginProcess (const juce::dsp::AudioBlock<const float>& sourceBlock,
                                       juce::dsp::AudioBlock<float> output,
                                       const juce::dsp::AudioBlock<const float>& envelopes,
                                       const juce::dsp::AudioBlock<const float>& modStore,
                                       const juce::dsp::AudioBlock<const float>& sources,
                                       int note, int numSamples, bool noiseSilent) noexcept
{
    // Set before the early returns, so that they leave a finished block with no cores to run and
    // the output untouched.
    stage = Stage::finished;
    numPending = 0;

    if (filterData == nullptr || output.getNumChannels() < 2)
        return;

    // A negative request becomes 0, and a long one is cut to the shorter block: 300 samples asked
    // of a 512 sample output and 256 source samples give 256.
    const int n = juce::jlimit (0, juce::jmin ((int) output.getNumSamples(), (int) sourceBlock.getNumSamples()), numSamples);
    if (n == 0)
        return;

    const auto& p1 = filterData->filters[0];
    const auto& p2 = filterData->filters[1];
    const bool first[numSources] = { p1.osc1In.load(), p1.osc2In.load(), p1.osc3In.load(), p1.noiseIn.load() };
    const bool second[numSources] = { p2.osc1In.load(), p2.osc2In.load(), p2.osc3In.load(), p2.noiseIn.load() };
    // The switches are read once per block, because the last step uses them again to pick the
    // bypassed sources. A switch flipped in between could otherwise make a source count twice or
    // vanish.
    std::copy (std::begin (first), std::end (first), std::begin (in1));
    std::copy (std::begin (second), std::end (second), std::begin (in2));

    // The blocks are views, not copies. The sources are read again after filtering, so the output
    // must not overlap them.
    current = { sourceBlock, output, envelopes, modStore, sources, note, n, noiseSilent };
    work = output.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
    const int route = filterData->route.load (std::memory_order_relaxed);

    if (route == 0)
    {
        stage = Stage::seriesStart;
    }
    else if (route == 1 && output.getNumChannels() >= 4)
    {
        // The parallel route uses output channels 2 and 3 as slot 2's work space and overwrites
        // them. An output with fewer than four channels takes the silent branch instead.
        scratch = output.getSubsetChannelBlock (2, 2).getSubBlock (0, (size_t) n);
        stage = Stage::parallelStart;
    }
    else
    {
        // No route: silence.
        work.clear();
    }

    runUntilCores();
}

void VoiceFilterSection::advance() noexcept
{
    // The cores listed so far must have run by now, as the next step ends their blocks.
    numPending = 0;
    runUntilCores();
}

void VoiceFilterSection::runUntilCores() noexcept
{
    // A step can leave nothing pending when its slots have nothing to filter, so stepping goes on.
    // The loop ends because each step moves to a later stage.
    while (stage != Stage::finished && numPending == 0)
        step();
}

bool VoiceFilterSection::beginSlot (Torvin_Synth_FilterEngine& slot, juce::dsp::AudioBlock<float>& audio,
                                    const Torvin_Synth_FilterEngine* before) noexcept
{
    const int n = current.numSamples;
    const bool began = slot.beginBlock (audio, envelopeFor (slot, current.envelopes, n), current.modStore, current.sources,
                                        current.note, n, before);
    // A slot begun on another's future output is not listed here, since its input does not exist
    // yet; step lists it when its turn comes.
    if (began && before == nullptr)
        pending[numPending++] = &slot;
    return began;
}

void VoiceFilterSection::step() noexcept
{
    const int n = current.numSamples;

    switch (stage)
    {
        case Stage::seriesStart:
            sumSources (current.sourceBlock, in1, current.noiseSilent, work, n);

            began1 = beginSlot (slot1, work);
            beganEarly2 = chained = false;
            stage = Stage::seriesSecond;

            // Slot 2 takes slot 1's output, not its samples, to begin. One
            // without a ladder after one with a ladder, on as many lanes,
            // only resamples that output: it runs after slot 1 in its pass.
            if (began1 && slot1.getCore().getMode() != LadderCore::none)
            {
                began2 = beganEarly2 = beginSlot (slot2, work, &slot1);
                chained = began2 && slot2.getCore().getMode() == LadderCore::none
                          && slot2.getNumLaneChannels() == slot1.getNumLaneChannels();
                if (chained)
                {
                    // Slot 1 is already first in the list, so slot 2 runs after it in the same
                    // pass and the middle stage is skipped.
                    pending[numPending++] = &slot2;
                    stage = Stage::seriesEnd;
                }
            }
            break;

        case Stage::seriesSecond:
            // Slot 1 has to end first: slot 2 works in the same channels and needs the finished
            // output, including a second channel that endBlock may fill by copying the first.
            if (began1)
                slot1.endBlock();

            if (! beganEarly2)
            {
                began2 = beginSlot (slot2, work);
            }
            else if (began2)
            {
                // Until now slot 2 only assumed its channels matched because slot 1's did. The
                // real samples are there now, so they decide.
                slot2.judgeChannels();
                pending[numPending++] = &slot2;
            }
            stage = Stage::seriesEnd;
            break;

        case Stage::seriesEnd:
            // Only a chained slot 1 is still open here; otherwise the previous stage has ended it.
            if (chained && began1)
                slot1.endBlock();
            if (began2)
                slot2.endBlock();

            // Added after both slots so that these sources stay unfiltered. In series only slot
            // 1's switches count: a source switched on for slot 2 alone bypasses both.
            for (int s = 0; s < numSources; ++s)
                if (! in1[s])
                    addSource (current.sourceBlock, s, work, n);
            stage = Stage::finished;
            break;

        case Stage::parallelStart:
        {
            const auto& balance = filterData->parallelBalance;
            // A stored value that is not finite becomes 0.5, an equal mix.
            float b = vxdsp::finiteOr (balance.value.load (std::memory_order_relaxed), 0.5f);

            if (balance.modulated.load (std::memory_order_relaxed))
            {
                const float d1 = vxdsp::shapeModDepth (*sCurves, balance.depth1.load (std::memory_order_relaxed), 0);
                const float d2 = vxdsp::shapeModDepth (*sCurves, balance.depth2.load (std::memory_order_relaxed), 0);
                // Modulation is taken once per block, and the gain ramps smooth the jumps between
                // blocks. The clamp keeps both table inputs within 0 to 1: 0.8 plus 0.5 ends at
                // 0.9999999.
                b = vxdsp::clampSafe (b + vxdsp::getModulationAmount (current.modStore, current.sources,
                                                        juce::jlimit (0, 23, (int) balance.source1.load (std::memory_order_relaxed)), d1,
                                                        juce::jlimit (0, 23, (int) balance.source2.load (std::memory_order_relaxed)), d2),
                               1.0e-7f, 0.9999999f);
            }

            // Square roots make the squares of the two gains add up to 1. A balance of 0.5 gives
            // about 0.707 each, and 0.25 gives about 0.866 for slot 1 and 0.5 for slot 2.
            gain1.setTargetValue (sqrtTable.processSample (1.0f - b));
            gain2.setTargetValue (sqrtTable.processSample (b));

            // Both slots filter at once: they take separate inputs.
            sumSources (current.sourceBlock, in1, current.noiseSilent, work, n);
            sumSources (current.sourceBlock, in2, current.noiseSilent, scratch, n);

            began1 = beginSlot (slot1, work);
            began2 = beginSlot (slot2, scratch);
            stage = Stage::parallelEnd;
            break;
        }

        case Stage::parallelEnd:
            if (began1)
                slot1.endBlock();
            // Applied even when the slot did not begin, so its channels still enter the mix at
            // their share and the ramp keeps moving.
            applyGain (gain1, work, n);

            if (began2)
                slot2.endBlock();
            applyGain (gain2, scratch, n);
            work.add (scratch);

            // A source bypasses only when neither slot takes it, and it is added at full level,
            // untouched by the balance.
            for (int s = 0; s < numSources; ++s)
                if (! in1[s] && ! in2[s])
                    addSource (current.sourceBlock, s, work, n);
            stage = Stage::finished;
            break;

        case Stage::finished:
            break;
    }
}
