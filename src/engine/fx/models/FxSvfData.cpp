#include "engine/fx/models/FxSvfData.h"

FxSvfData::FxSvfData()
{
    mod[Cutoff].value.store (0.9f, std::memory_order_relaxed);
    mod[Resonance].value.store (0.0f, std::memory_order_relaxed);
    mod[EnvDepth].value.store (0.0f, std::memory_order_relaxed);
    mod[EnvAttack].value.store (0.3f, std::memory_order_relaxed);
    mod[EnvRelease].value.store (0.15f, std::memory_order_relaxed);
    mod[DryWet].value.store (1.0f, std::memory_order_relaxed);
}

void FxSvfData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_svf_onoff");
    addModulatableIds ("fx_svf_cf");
    addModulatableIds ("fx_svf_reso");
    addModulatableIds ("fx_svf_envdep");
    addModulatableIds ("fx_svf_envatk");
    addModulatableIds ("fx_svf_envrel");
    addModulatableIds ("fx_svf_dw");
    parameterIds.add ("fx_svf_sc");
    parameterIds.add ("fx_svf_ftype");
}

void FxSvfData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 31: sideChain.store (toSwitch (value), std::memory_order_relaxed); return;
        case 32: filterType.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 1 && index < 31)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxSvfData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxSvfData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_svf_ftype", (int) filterType.load (std::memory_order_relaxed), nullptr);
    writeModulatedParam ("fx_svf_cf", mod[Cutoff]);
    writeModulatedParam ("fx_svf_reso", mod[Resonance]);
    writeModulatedParam ("fx_svf_envdep", mod[EnvDepth]);
    writeModulatedParam ("fx_svf_envatk", mod[EnvAttack]);
    writeModulatedParam ("fx_svf_envrel", mod[EnvRelease]);
}

void FxSvfData::publishDisplayCoefficients (juce::Array<float>& fresh)
{
    const juce::ScopedLock sl (displayLock);
    displayCoefficients.swapWith (fresh);
    displayUpdated.store (true, std::memory_order_release);
}

bool FxSvfData::takeDisplayCoefficients (juce::Array<float>& dest)
{
    if (! displayUpdated.load (std::memory_order_acquire))
        return false;

    const juce::ScopedLock sl (displayLock);
    dest.swapWith (displayCoefficients);
    displayUpdated.store (false, std::memory_order_release);
    return true;
}
