/*
 * Binds the three-band EQ's parameters to their ids and passes a response curve from the audio
 * thread to the display. initialise builds the id lists that handlesParameter searches, so until
 * it has run no id is recognised. The curve table and its published flag are guarded by
 * displayLock; the writer only tries the lock, while readers wait for it. responseUpdated is
 * raised and cleared under that lock, but may be polled without it.
 */
#include "engine/fx/models/EqData.h"

#include <algorithm>

EqData::EqData()
{
    for (auto group : { LowFreq, MidFreq, HighFreq })
        mod[(size_t) group].value.store (0.5f, std::memory_order_relaxed);
}

void EqData::initialise()
{
    // Positions 1..6 hold the band values, then come the slot ids of the six
    // groups in group order.
    bindFields (stateType, {
        ModelField::onOff ("fx_eq3_onoff"),
        ModelField::modulatedValue ("fx_eq3_lofreq", mod[LowFreq], LowFreq),
        ModelField::modulatedValue ("fx_eq3_logain", mod[LowGain], LowGain),
        ModelField::modulatedValue ("fx_eq3_midfreq", mod[MidFreq], MidFreq),
        ModelField::modulatedValue ("fx_eq3_midgain", mod[MidGain], MidGain),
        ModelField::modulatedValue ("fx_eq3_hifreq", mod[HighFreq], HighFreq),
        ModelField::modulatedValue ("fx_eq3_higain", mod[HighGain], HighGain),
        ModelField::modulationSlots ("fx_eq3_logain", mod[LowGain], LowGain),
        ModelField::modulationSlots ("fx_eq3_midgain", mod[MidGain], MidGain),
        ModelField::modulationSlots ("fx_eq3_higain", mod[HighGain], HighGain),
        ModelField::modulationSlots ("fx_eq3_lofreq", mod[LowFreq], LowFreq),
        ModelField::modulationSlots ("fx_eq3_midfreq", mod[MidFreq], MidFreq),
        ModelField::modulationSlots ("fx_eq3_hifreq", mod[HighFreq], HighFreq),
        ModelField::number ("fx_eq3_hp", highPass),
        ModelField::number ("fx_eq3_lp", lowPass)
    });

    // The EQ's own list mirrors the base list, so generic users see the same ids.
    eqParameterIds = parameterIds;

    // Emptied first so that a repeated initialise does not append duplicates. The loop relies on
    // fields and parameterIds having the same positions.
    modSlotIds.clearQuick();
    for (int index = 0; index < parameterIds.size(); ++index)
        if (fields.at (index)->field->kind == ModelField::Kind::modulationSlots)
            modSlotIds.add (parameterIds[index]);

    clearModulation();
}

bool EqData::handlesParameter (const juce::String& id, float value)
{
    const int index = eqParameterIds.indexOf (id);

    if (index < 0)
        return false;

    // The index was found in eqParameterIds but is valid for the base list too, because initialise
    // copies one from the other.
    parameterChangedAt (index, value);
    return true;
}

bool EqData::publishResponse (const double* values, int numValues) noexcept
{
    const juce::ScopedTryLock sl (displayLock);

    if (! sl.isLocked())
        return false;

    // A null pointer or negative count becomes 0, and 300 values are cut to 256. With 100 values
    // the remaining 156 entries are zeroed, so no part of an older curve survives.
    const int count = values != nullptr ? juce::jlimit (0, responseSize, numValues) : 0;
    std::copy (values, values + count, responseCurve.begin());
    std::fill (responseCurve.begin() + count, responseCurve.end(), 0.0);
    published = count > 0;
    responseUpdated.exchange (true, std::memory_order_acq_rel);
    return true;
}

bool EqData::takeResponse (std::array<double, responseSize>& dest)
{
    // Checking the flag before locking keeps idle polls from holding the lock and making
    // publishResponse give up.
    if (! responseUpdated.load (std::memory_order_acquire))
        return false;

    const juce::ScopedLock sl (displayLock);
    dest = responseCurve;
    // Cleared while the lock is still held; otherwise a curve published between the copy and the
    // clear would be missed.
    responseUpdated.store (false, std::memory_order_release);
    return true;
}

bool EqData::readResponse (std::array<double, responseSize>& dest)
{
    const juce::ScopedLock sl (displayLock);
    dest = responseCurve;
    responseUpdated.store (false, std::memory_order_release);
    // Reports whether the last successful publish carried values, so an empty one turns it false
    // again.
    return published;
}

void EqData::clearModulation() noexcept
{
    for (auto& param : mod)
    {
        param.source1.store (0, std::memory_order_relaxed);
        param.source2.store (0, std::memory_order_relaxed);
        param.depth1.store (0.0f, std::memory_order_relaxed);
        param.depth2.store (0.0f, std::memory_order_relaxed);
        // Runs after the four stores so that the flags are updated from the cleared sources and
        // depths.
        param.updateModulationFlags();
    }
}
