#include "engine/fx/models/FxLofiData.h"

FxLofiData::FxLofiData()
{
    mod[Rate].value.store (1.0f, std::memory_order_relaxed);
    mod[Bits].value.store (1.0f, std::memory_order_relaxed);
    mod[Quality].value.store (1.0f, std::memory_order_relaxed);
    mod[HighPass].value.store (0.0f, std::memory_order_relaxed);
    mod[LowPass].value.store (1.0f, std::memory_order_relaxed);
    mod[DryWet].value.store (1.0f, std::memory_order_relaxed);
}

void FxLofiData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_lofi_onoff");
    addModulatableIds ("fx_lofi_sr");
    addModulatableIds ("fx_lofi_bit");
    addModulatableIds ("fx_lofi_qua");
    addModulatableIds ("fx_lofi_hp");
    addModulatableIds ("fx_lofi_lp");
    addModulatableIds ("fx_lofi_dw");
    parameterIds.add ("fx_lofi_mode");
}

void FxLofiData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 31: mode.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 1 && index < 31)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxLofiData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxLofiData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_lofi_sr", mod[Rate]);
    writeModulatedParam ("fx_lofi_bit", mod[Bits]);
    writeModulatedParam ("fx_lofi_qua", mod[Quality]);
    writeModulatedParam ("fx_lofi_hp", mod[HighPass]);
    writeModulatedParam ("fx_lofi_lp", mod[LowPass]);
    writeModulatedParam ("fx_lofi_dw", mod[DryWet]);
    moduleState.setProperty ("fx_lofi_mode", (int) mode.load (std::memory_order_relaxed), nullptr);
}

bool FxLofiData::publishDisplayLevels (int32_t levels) noexcept
{
    const juce::ScopedTryLock sl (displayLock);

    if (! sl.isLocked())
        return false;

    displayLevels.store (levels, std::memory_order_relaxed);
    displayChanged.store (true, std::memory_order_release);
    return true;
}

bool FxLofiData::publishDisplaySampleRate (int32_t sampleRate) noexcept
{
    const juce::ScopedTryLock sl (displayLock);

    if (! sl.isLocked())
        return false;

    displaySampleRate.store (sampleRate, std::memory_order_relaxed);
    displayChanged.store (true, std::memory_order_release);
    return true;
}

bool FxLofiData::takeDisplay (int32_t& sampleRate, int32_t& levels)
{
    if (! displayChanged.load (std::memory_order_acquire))
        return false;

    const juce::ScopedLock sl (displayLock);
    sampleRate = displaySampleRate.load (std::memory_order_relaxed);
    levels = displayLevels.load (std::memory_order_relaxed);
    displayChanged.store (false, std::memory_order_release);
    return true;
}
