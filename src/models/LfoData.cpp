#include "models/LfoData.h"

#include "models/VxDataModelBase.h"

namespace
{
    const char* const suffixes[LfoData::idsPerUnit] = {
        "_onoff", "_trig", "_bipolar", "_oneshot", "_wave", "_sync", "_inv", "_squ",
        "_sat", "_rate", "_ph", "_offset", "_fade", "_lev", "_delay", "_retrig"
    };
}

void LfoData::initialise()
{
    parameterIds.clearQuick();

    for (int n = 1; n <= numUnits; ++n)
        for (auto* suffix : suffixes)
            parameterIds.add ("lfo" + juce::String (n) + suffix);
}

void LfoData::parameterChanged (const juce::String& parameterId, float value)
{
    parameterChangedAt (parameterIds.indexOf (parameterId), value);
}

void LfoData::parameterChangedAt (int index, float value)
{
    if (index < 0 || index >= numIds)
        return;

    auto& u = units[index / idsPerUnit];

    switch (index % idsPerUnit)
    {
        case 0: u.enabled = VxDataModelBase::toSwitch (value); break;
        case 1: u.triggerMode = VxDataModelBase::toChoice (value); break;
        case 2: u.bipolar = VxDataModelBase::toSwitch (value); break;
        case 3: u.oneShot = VxDataModelBase::toSwitch (value); break;
        case 4: u.wave = VxDataModelBase::toChoice (value); break;
        case 5: u.sync = VxDataModelBase::toChoice (value); break;
        case 6: u.invert = VxDataModelBase::toSwitch (value); break;
        case 7: u.square = VxDataModelBase::toSwitch (value); break;
        case 8: u.saturate = VxDataModelBase::toSwitch (value); break;
        case 9: u.rate = value; break;
        case 10: u.phase = value; break;
        case 11: u.offset = value; break;
        case 12: u.fade = value; break;
        case 13: u.level = value; break;
        case 14: u.delay = value; break;
        default: u.retrigger = VxDataModelBase::toSwitch (value); break;
    }

    displayChanged.store (true, std::memory_order_release);
}

void LfoData::beginTraceBlock() noexcept
{
    bool anyClear = false;

    for (int u = 0; u < numTracedUnits; ++u)
    {
        if (! units[u].phaseTraceReady.load (std::memory_order_acquire))
        {
            units[u].phaseTrace.clear();
            anyClear = true;
        }
    }

    if (anyClear)
        traceRecording.store (true, std::memory_order_release);
}

void LfoData::appendPhase (int unit, float phase) noexcept
{
    if (unit < 0 || unit >= numTracedUnits || ! traceRecording.load (std::memory_order_relaxed))
        return;

    auto& u = units[unit];

    if (! u.phaseTraceReady.load (std::memory_order_acquire))
        u.phaseTrace.append (phase);
}

void LfoData::endTraceBlock() noexcept
{
    traceRecording.store (false, std::memory_order_release);

    for (int u = 0; u < numTracedUnits; ++u)
        units[u].phaseTraceReady.store (true, std::memory_order_release);
}

int LfoData::takePhaseTrace (int unit, float* destination, int maxValues) noexcept
{
    if (unit < 0 || unit >= numTracedUnits)
        return -1;

    auto& u = units[unit];

    if (! u.phaseTraceReady.load (std::memory_order_acquire))
        return -1;

    const int copied = u.phaseTrace.copyTo (destination, maxValues);
    u.phaseTraceReady.store (false, std::memory_order_release);
    return copied;
}

int LfoData::readPhaseSnapshot (int unit, float* destination, int maxValues, uint32_t& lastSeen)
{
    if (unit < 0 || unit >= numTracedUnits)
        return -1;

    const juce::SpinLock::ScopedLockType sl (snapshotLock);
    auto& snap = snapshots[unit];
    const int taken = takePhaseTrace (unit, snap.values.data(), (int) snap.values.size());

    if (taken >= 0)
    {
        snap.count = taken;
        ++snap.sequence;
    }

    if (snap.sequence == lastSeen)
        return -1;

    lastSeen = snap.sequence;
    const int n = juce::jlimit (0, juce::jmax (0, maxValues), snap.count);
    for (int i = 0; i < n && destination != nullptr; ++i)
        destination[i] = snap.values[(size_t) i];
    return destination != nullptr ? n : 0;
}
