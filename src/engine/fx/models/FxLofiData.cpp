#include "engine/fx/models/FxLofiData.h"

FxLofiData::FxLofiData()
{
    setGroupValues (mod, { 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f });
}

void FxLofiData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_lofi_onoff");
    addModulatableIds ("fx_lofi_", { "sr", "bit", "qua", "hp", "lp", "dw" });
    parameterIds.add ("fx_lofi_mode");
}

void FxLofiData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 31: mode.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeInGroupRun (mod, index, 1, 0, 6, value);
}

void FxLofiData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxLofiData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_lofi_", { "sr", "bit", "qua", "hp", "lp", "dw" }, mod);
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
