/*
 * Binds the filter's parameters and hands its coefficients over for display. One lock guards the
 * list and one flag marks it as new: publishing raises the flag, and both ways of reading clear
 * it.
 */
#include "engine/fx/models/FxSvfData.h"

FxSvfData::FxSvfData()
{
    setGroupValues (mod, { 0.9f, 0.0f, 0.0f, 0.3f, 0.15f, 1.0f });
    // Room for the six coefficients, so the audio thread never grows the list.
    displayCoefficients.ensureStorageAllocated (maxDisplayValues);
}

void FxSvfData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_svf_onoff"),
        groupField ("fx_svf_cf", mod, Cutoff),
        groupField ("fx_svf_reso", mod, Resonance),
        groupField ("fx_svf_envdep", mod, EnvDepth),
        groupField ("fx_svf_envatk", mod, EnvAttack),
        groupField ("fx_svf_envrel", mod, EnvRelease),
        groupField ("fx_svf_dw", mod, DryWet).notSaved(),
        ModelField::toggle ("fx_svf_sc", sideChain).notSaved(),
        ModelField::choice ("fx_svf_ftype", filterType).savedFirst()
    });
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
    // A null pointer publishes an empty list. A negative count becomes 0 and a large one is cut to
    // maxDisplayValues, which fits the storage reserved at construction.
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
    // Cleared under the lock, so no publish can slip in between copy and clear.
    displayUpdated.store (false, std::memory_order_release);
    return true;
}

bool FxSvfData::readDisplayCoefficients (juce::Array<float>& dest)
{
    // Copies the list whether or not it is new. Clearing the flag here too means
    // takeDisplayCoefficients then returns false until the next publish.
    const juce::ScopedLock sl (displayLock);
    dest = displayCoefficients;
    displayUpdated.store (false, std::memory_order_release);
    return ! dest.isEmpty();
}
