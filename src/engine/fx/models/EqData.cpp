#include "engine/fx/models/EqData.h"

#include <algorithm>

namespace
{
// Modulatable parameter ids in group order.
const char* const groupIds[] = { "fx_eq3_logain", "fx_eq3_midgain", "fx_eq3_higain",
                                 "fx_eq3_lofreq", "fx_eq3_midfreq", "fx_eq3_hifreq" };

// Id-list positions 1..6 hold the band values in this order.
const EqData::Group valueGroups[] = { EqData::LowFreq, EqData::LowGain, EqData::MidFreq,
                                      EqData::MidGain, EqData::HighFreq, EqData::HighGain };

constexpr int firstValueIndex = 1;
constexpr int firstSlotIndex = 7;
constexpr int numSlotIds = 24;
constexpr int highPassIndex = 31;
constexpr int lowPassIndex = 32;
}

EqData::EqData()
{
    for (const auto* id : groupIds)
        for (int slot = 0; slot < 4; ++slot)
            modSlotIds.add (slotId (id, slot));

    for (auto group : { LowFreq, MidFreq, HighFreq })
        mod[group].value.store (0.5f, std::memory_order_relaxed);
}

void EqData::initialise()
{
    resetModuleState (stateType);

    eqParameterIds.clear();
    eqParameterIds.add ("fx_eq3_onoff");
    eqParameterIds.add ("fx_eq3_lofreq");
    eqParameterIds.add ("fx_eq3_logain");
    eqParameterIds.add ("fx_eq3_midfreq");
    eqParameterIds.add ("fx_eq3_midgain");
    eqParameterIds.add ("fx_eq3_hifreq");
    eqParameterIds.add ("fx_eq3_higain");
    eqParameterIds.addArray (modSlotIds);
    eqParameterIds.add ("fx_eq3_hp");
    eqParameterIds.add ("fx_eq3_lp");

    // The base list mirrors the EQ's own, so generic users see the same ids.
    parameterIds = eqParameterIds;

    clearModulation();
}

bool EqData::handlesParameter (const juce::String& id, float value)
{
    const int index = eqParameterIds.indexOf (id);

    if (index < 0)
        return false;

    parameterChangedAt (index, value);
    return true;
}

void EqData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    if (index == 0)
    {
        storeOnOff (value);
    }
    else if (index >= firstValueIndex && index < firstSlotIndex)
    {
        const auto group = valueGroups[index - firstValueIndex];
        storeGroupEntry (mod[group], group, 0, value);
    }
    else if (index >= firstSlotIndex && index < firstSlotIndex + numSlotIds)
    {
        const int group = (index - firstSlotIndex) / 4;
        storeGroupEntry (mod[(size_t) group], group, 1 + (index - firstSlotIndex) % 4, value);
    }
    else if (index == highPassIndex)
    {
        highPass.store (value, std::memory_order_relaxed);
    }
    else if (index == lowPassIndex)
    {
        lowPass.store (value, std::memory_order_relaxed);
    }
}

void EqData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void EqData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_eq3_lofreq", mod[LowFreq]);
    writeModulatedParam ("fx_eq3_logain", mod[LowGain]);
    writeModulatedParam ("fx_eq3_midfreq", mod[MidFreq]);
    writeModulatedParam ("fx_eq3_midgain", mod[MidGain]);
    writeModulatedParam ("fx_eq3_hifreq", mod[HighFreq]);
    writeModulatedParam ("fx_eq3_higain", mod[HighGain]);
    moduleState.setProperty ("fx_eq3_hp", (double) highPass.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_eq3_lp", (double) lowPass.load (std::memory_order_relaxed), nullptr);
}

bool EqData::publishResponse (const double* values, int numValues) noexcept
{
    const juce::ScopedTryLock sl (displayLock);

    if (! sl.isLocked())
        return false;

    const int count = values != nullptr ? juce::jlimit (0, responseSize, numValues) : 0;
    std::copy (values, values + count, responseCurve.begin());
    std::fill (responseCurve.begin() + count, responseCurve.end(), 0.0);
    responseUpdated.exchange (true, std::memory_order_acq_rel);
    return true;
}

bool EqData::takeResponse (std::array<double, responseSize>& dest)
{
    if (! responseUpdated.load (std::memory_order_acquire))
        return false;

    const juce::ScopedLock sl (displayLock);
    dest = responseCurve;
    responseUpdated.store (false, std::memory_order_release);
    return true;
}

void EqData::clearModulation() noexcept
{
    for (auto& param : mod)
    {
        param.source1.store (0, std::memory_order_relaxed);
        param.source2.store (0, std::memory_order_relaxed);
        param.depth1.store (0.0f, std::memory_order_relaxed);
        param.depth2.store (0.0f, std::memory_order_relaxed);
        param.updateModulationFlags();
    }
}
