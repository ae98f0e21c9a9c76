/*
 * Binds the parameters of four LFO units to atomics and hands recorded phases of the first two
 * from the audio side to the editor. In each block beginTraceBlock empties the traces already
 * taken, appendPhase fills them and endTraceBlock marks them ready. A unit's phaseTraceReady flag
 * says whose turn it is: false lets the recording side write, true lets the editor read.
 * readPhaseSnapshot takes a ready trace into a numbered snapshot that several displays can share.
 */
#include "models/LfoData.h"

#include "models/VxDataModelBase.h"
#include "params/ParameterIds.h"

void LfoData::initialise()
{
    std::vector<ModelField> rows;

    for (int n = 0; n < numUnits; ++n)
    {
        const auto id = [n] (const char* suffix) { return ParameterIds::lfo (n + 1, suffix); };
        auto& u = units[n];

        rows.insert (rows.end(), {
            ModelField::toggle (id ("_onoff"), u.enabled),
            ModelField::choice (id ("_trig"), u.triggerMode),
            ModelField::toggle (id ("_bipolar"), u.bipolar),
            ModelField::toggle (id ("_oneshot"), u.oneShot),
            ModelField::choice (id ("_wave"), u.wave),
            ModelField::choice (id ("_sync"), u.sync),
            ModelField::toggle (id ("_inv"), u.invert),
            ModelField::toggle (id ("_squ"), u.square),
            ModelField::toggle (id ("_sat"), u.saturate),
            ModelField::number (id ("_rate"), u.rate),
            ModelField::number (id ("_ph"), u.phase),
            ModelField::number (id ("_offset"), u.offset),
            ModelField::number (id ("_fade"), u.fade),
            ModelField::number (id ("_lev"), u.level),
            ModelField::number (id ("_delay"), u.delay),
            ModelField::toggle (id ("_retrig"), u.retrigger)
        });
    }

    // Every change raises displayChanged.
    for (auto& row : rows)
        row.raise = &displayChanged;

    // Row order decides the positions that parameterChangedAt accepts, so the id list is copied
    // from the finished table.
    fields.build (std::move (rows));
    parameterIds = fields.getIds();
}

void LfoData::parameterChanged (const juce::String& parameterId, float value)
{
    parameterChangedAt (parameterIds.indexOf (parameterId), value);
}

void LfoData::parameterChangedAt (int index, float value)
{
    if (const auto* binding = fields.at (index))
        VxDataModelBase::storeBinding (*binding, value, nullptr, this);
}

void LfoData::beginTraceBlock() noexcept
{
    bool anyClear = false;

    for (int u = 0; u < numTracedUnits; ++u)
    {
        // A trace that is still marked ready has not been read yet and must not be emptied.
        if (! units[u].phaseTraceReady.load (std::memory_order_acquire))
        {
            units[u].phaseTrace.clear();
            anyClear = true;
        }
    }

    // With both traces unread, recording stays off and appendPhase returns early for the whole
    // block.
    if (anyClear)
        traceRecording.store (true, std::memory_order_release);
}

void LfoData::appendPhase (int unit, float phase) noexcept
{
    if (unit < 0 || unit >= numTracedUnits || ! traceRecording.load (std::memory_order_relaxed))
        return;

    auto& u = units[unit];

    // Recording is on as soon as one unit is free, so the other may still hold an unread trace;
    // this check protects it.
    if (! u.phaseTraceReady.load (std::memory_order_acquire))
        u.phaseTrace.append (phase);
}

void LfoData::endTraceBlock() noexcept
{
    traceRecording.store (false, std::memory_order_release);

    // Units without any appended phase are marked ready too, so an empty trace also reaches the
    // reader.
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
    // Released only after the copy, because from here on the recording side may clear and refill
    // the buffer.
    u.phaseTraceReady.store (false, std::memory_order_release);
    return copied;
}

int LfoData::readPhaseSnapshot (int unit, float* destination, int maxValues, uint32_t& lastSeen)
{
    if (unit < 0 || unit >= numTracedUnits)
        return -1;

    // Held over both the take and the copy, so two displays cannot mix their updates of one
    // snapshot.
    const juce::SpinLock::ScopedLockType sl (snapshotLock);
    auto& snap = snapshots[unit];
    const int taken = takePhaseTrace (unit, snap.values.data(), (int) snap.values.size());

    // A count of 0 is a new, empty trace and also advances the sequence; only -1 means nothing was
    // taken.
    if (taken >= 0)
    {
        snap.count = taken;
        ++snap.sequence;
    }

    // With two displays at number 4, the first moves the snapshot to 5 and copies it; the second
    // finds no ready trace, but 5 differs from 4, so it copies the same values.
    if (snap.sequence == lastSeen)
        return -1;

    lastSeen = snap.sequence;
    const int n = juce::jlimit (0, juce::jmax (0, maxValues), snap.count);
    for (int i = 0; i < n && destination != nullptr; ++i)
        destination[i] = snap.values[(size_t) i];
    // With a null destination the trace still counts as seen, since lastSeen has already moved.
    return destination != nullptr ? n : 0;
}
