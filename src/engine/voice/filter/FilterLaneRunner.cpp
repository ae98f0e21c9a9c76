#include "engine/voice/filter/FilterLaneRunner.h"

#include "engine/voice/filter/SlotOversampler.h"
#include "engine/voice/filter/Torvin_Synth_FilterEngine.h"

namespace
{
int alignedLane (int lane) noexcept
{
    constexpr int a = vxdsp::OversampledLadderLanes::laneAlignment;
    return (lane + a - 1) / a * a;
}
} // namespace

FilterLaneRunner::FilterLaneRunner() : bank (std::make_unique<Bank>()) {}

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

    // The cutoffs first: their smoothed values give the sub-blocks' coefficients.
    int count = 0;
    for (int s = 0; s < numSlots; ++s)
        if (slots[(size_t) s] != nullptr)
            count += slots[(size_t) s]->addCutoffUpLane (cutoffLanes.data() + count);

    vxdsp::HalfBandLanes::up (SlotOversampler::upCoefficients(), cutoffLanes.data(), count, upN / 2);

    for (int s = 0; s < numSlots; ++s)
        if (slots[(size_t) s] != nullptr)
            slots[(size_t) s]->afterUpsampling (false);

    // Lanes with a ladder from 0 on, the others after them.
    vxdsp::OversampledLadderLanes::Pass filtered, plain;
    filtered.up = plain.up = &SlotOversampler::upCoefficients();
    filtered.down = plain.down = &SlotOversampler::downCoefficients();
    filtered.bank = plain.bank = bank.get();
    filtered.inputs = plain.inputs = inputs.data();
    filtered.outputs = plain.outputs = outputs.data();
    plain.filter = false;

    for (int withLadder = 1; withLadder >= 0; --withLadder)
    {
        auto& pass = withLadder != 0 ? filtered : plain;
        pass.firstLane = withLadder != 0 ? 0 : alignedLane (filtered.numLanes);

        for (int s = 0; s < numSlots; ++s)
        {
            auto* slot = slots[(size_t) s];
            if (slot == nullptr || (slot->getCore().getMode() != LadderCore::none) != (withLadder != 0))
                continue;

            firstLanes[(size_t) s] = pass.firstLane + pass.numLanes;
            pass.numLanes += slot->putLanesInBank (*bank, pass.firstLane + pass.numLanes, inputs.data(), outputs.data());
        }

        // Lanes past the last that a pass runs on silence (none past a lone
        // lane, which runs in the low float).
        if (pass.numLanes != 1)
            bank->clearLanes (pass.firstLane + pass.numLanes, alignedLane (pass.firstLane + pass.numLanes));
    }

    // Plain lanes that each read and write what a lane with a ladder writes,
    // one for one in order, only resample its output: they run in its loop.
    bool chained = filtered.numLanes > 0 && plain.numLanes == filtered.numLanes;
    for (int l = 0; chained && l < filtered.numLanes; ++l)
        chained = inputs[(size_t) (plain.firstLane + l)] == outputs[(size_t) l]
                  && outputs[(size_t) (plain.firstLane + l)] == outputs[(size_t) l];
    if (chained)
        filtered.chainedFirstLane = plain.firstLane;

    const auto& tables = slots[0]->getCore();

    // Sub-blocks run together while no slot's coefficients change: the lanes
    // give the same samples however a stretch is cut.
    int runFrom = 0;
    for (int start = 0; start < upN; start += Torvin_Synth_FilterEngine::subBlockSize)
    {
        std::array<bool, maxSlots> ready {};
        bool changed = false;
        for (int s = 0; s < numSlots; ++s)
        {
            auto* slot = slots[(size_t) s];
            ready[(size_t) s] = slot != nullptr && slot->prepareSubBlock (start);
            changed = changed || (ready[(size_t) s] && ! slot->bankHoldsCoefficients());
        }

        if (! changed)
            continue;

        if (start > runFrom)
            vxdsp::OversampledLadderLanes::process (filtered, runFrom / 2, (start - runFrom) / 2,
                                                    tables.getInputSaturation(), tables.getFeedbackSaturation());
        runFrom = start;

        for (int s = 0; s < numSlots; ++s)
            if (ready[(size_t) s])
                slots[(size_t) s]->setBankCoefficients (*bank, firstLanes[(size_t) s]);
    }

    if (upN > runFrom)
        vxdsp::OversampledLadderLanes::process (filtered, runFrom / 2, (upN - runFrom) / 2, tables.getInputSaturation(),
                                                tables.getFeedbackSaturation());

    if (! chained)
        vxdsp::OversampledLadderLanes::process (plain, 0, upN / 2, tables.getInputSaturation(), tables.getFeedbackSaturation());

    for (int s = 0; s < numSlots; ++s)
        if (slots[(size_t) s] != nullptr)
            slots[(size_t) s]->takeLanesFromBank (*bank, firstLanes[(size_t) s]);

    numSlots = 0;
}
