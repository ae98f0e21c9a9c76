#include "engine/voice/filter/FilterLaneRunner.h"

#include "engine/voice/filter/SlotOversampler.h"
#include "engine/voice/filter/Torvin_Synth_FilterEngine.h"

bool FilterLaneRunner::add (Torvin_Synth_FilterEngine& slot) noexcept
{
    if (numSlots >= maxSlots)
        return false;

    slots[(size_t) numSlots++] = &slot;
    return true;
}

void FilterLaneRunner::run() noexcept
{
    if (numSlots == 0)
        return;

    // Slots of another length than the first (not expected: the voices render
    // the same stretch) run alone.
    const int upN = 2 * slots[0]->getBlockLength();
    for (int s = 1; s < numSlots; ++s)
        if (2 * slots[(size_t) s]->getBlockLength() != upN)
        {
            slots[(size_t) s]->runCore();
            slots[(size_t) s] = nullptr;
        }

    int count = 0;
    for (int s = 0; s < numSlots; ++s)
        if (slots[(size_t) s] != nullptr)
            count += slots[(size_t) s]->addUpLanes (halfBandLanes.data() + count);

    vxdsp::HalfBandLanes::up (SlotOversampler::upCoefficients(), halfBandLanes.data(), count, upN / 2);

    for (int s = 0; s < numSlots; ++s)
        if (slots[(size_t) s] != nullptr)
            slots[(size_t) s]->afterUpsampling();

    const auto& tables = slots[0]->getCore();

    for (int start = 0; start < upN; start += Torvin_Synth_FilterEngine::subBlockSize)
    {
        const int len = juce::jmin (Torvin_Synth_FilterEngine::subBlockSize, upN - start);
        count = 0;

        for (int s = 0; s < numSlots; ++s)
        {
            auto* slot = slots[(size_t) s];
            if (slot == nullptr || ! slot->prepareSubBlock (start))
                continue;

            auto up = slot->getUpsampledAudio();
            const int channels = slot->getNumLaneChannels();
            for (int c = 0; c < channels; ++c)
                lanes[(size_t) count++] = slot->getCore().laneFor (c, up.getChannelPointer ((size_t) c) + start);
        }

        vxdsp::LadderLanes::process (lanes.data(), count, len, tables.getInputSaturation(), tables.getFeedbackSaturation());
    }

    count = 0;
    for (int s = 0; s < numSlots; ++s)
        if (slots[(size_t) s] != nullptr)
            count += slots[(size_t) s]->addDownLanes (halfBandLanes.data() + count);

    vxdsp::HalfBandLanes::down (SlotOversampler::downCoefficients(), halfBandLanes.data(), count, upN / 2);

    numSlots = 0;
}
