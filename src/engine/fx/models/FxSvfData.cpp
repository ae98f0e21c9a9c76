#include "engine/fx/models/FxSvfData.h"

FxSvfData::FxSvfData()
{
    setGroupValues (mod, { 0.9f, 0.0f, 0.0f, 0.3f, 0.15f, 1.0f });
    // Room for the six coefficients, so the audio thread never grows the list.
    displayCoefficients.ensureStorageAllocated (maxDisplayValues);
}

void FxSvfData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_svf_onoff");
    addModulatableIds ("fx_svf_", { "cf", "reso", "envdep", "envatk", "envrel", "dw" });
    parameterIds.add ("fx_svf_sc");
    parameterIds.add ("fx_svf_ftype");
}

void FxSvfData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 31: sideChain.store (toSwitch (value), std::memory_order_relaxed); return;
        case 32: filterType.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeInGroupRun (mod, index, 1, 0, 6, value);
}

void FxSvfData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxSvfData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_svf_ftype", (int) filterType.load (std::memory_order_relaxed), nullptr);
    writeModulatedParams ("fx_svf_", { "cf", "reso", "envdep", "envatk", "envrel" }, mod);
}

void FxSvfData::publishDisplayCoefficients (const juce::Array<float>& fresh)
{
    const juce::ScopedLock sl (displayLock);
    displayCoefficients.clearQuick();
    displayCoefficients.addArray (fresh);
    displayUpdated.store (true, std::memory_order_release);
}

bool FxSvfData::publishDisplayCoefficients (const float* values, int count) noexcept
{
    const juce::ScopedTryLock sl (displayLock);

    if (! sl.isLocked())
        return false;

    displayCoefficients.clearQuick();
    if (values != nullptr)
        displayCoefficients.addArray (values, juce::jlimit (0, maxDisplayValues, count));
    displayUpdated.store (true, std::memory_order_release);
    return true;
}

bool FxSvfData::takeDisplayCoefficients (juce::Array<float>& dest)
{
    if (! displayUpdated.load (std::memory_order_acquire))
        return false;

    const juce::ScopedLock sl (displayLock);
    dest = displayCoefficients;
    displayUpdated.store (false, std::memory_order_release);
    return true;
}
