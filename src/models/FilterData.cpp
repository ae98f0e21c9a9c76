#include "models/FilterData.h"

namespace
{
    const char* const slotIdSuffixes[FilterData::idsPerSlot] = {
        "_type", "_pole", "_cf",
        "_cf_modsrc1", "_cf_modsrc2", "_cf_modsrc3", "_cf_moddep1", "_cf_moddep2", "_cf_moddep3",
        "_reso", "_reso_modsrc1", "_reso_modsrc2", "_reso_moddep1", "_reso_moddep2",
        "_modenv", "_modenv_modsrc1", "_modenv_modsrc2", "_modenv_moddep1", "_modenv_moddep2",
        "_key", "_drive", "_osc1in", "_osc2in", "_osc3in", "_noizin", "_envsrc"
    };

    const char* const sectionIds[] = {
        "synth_filter_route",
        "synth_filter_parabal", "synth_filter_parabal_modsrc1", "synth_filter_parabal_modsrc2",
        "synth_filter_parabal_moddep1", "synth_filter_parabal_moddep2",
        "synth_filter_cflink", "synth_filter_cflink_modsrc1", "synth_filter_cflink_modsrc2",
        "synth_filter_cflink_moddep1", "synth_filter_cflink_moddep2"
    };

    void setSource (vxdsp::ModulatableParam& p, int slot, int32_t source) noexcept
    {
        (slot == 0 ? p.source1 : p.source2) = source;
    }

    void setDepth (vxdsp::ModulatableParam& p, int slot, float depth) noexcept
    {
        (slot == 0 ? p.depth1 : p.depth2) = depth;
    }
}

FilterData::FilterData()
{
    parallelBalance.value = 0.5f;
    filters[0].display = { 0, 0.0f, 1.0f, 0 };
    filters[1].display = { 1, 0.0f, 1.0f, 0 };
    startTimer (refreshTimerId, refreshIntervalMs);
}

FilterData::~FilterData()
{
    stopTimer (0);
    stopTimer (1);
}

void FilterData::initialise()
{
    parameterIds.clearQuick();

    for (int n = 1; n <= 2; ++n)
        for (auto* suffix : slotIdSuffixes)
            parameterIds.add ("synth_filter" + juce::String (n) + suffix);

    for (auto* id : sectionIds)
        parameterIds.add (id);

    jassert (parameterIds.size() == numIds);
}

void FilterData::parameterChangedAt (int index, float value)
{
    if (index < 0)
        return;

    const int slot = index < idsPerSlot ? 0 : 1;
    const int k = index < 2 * idsPerSlot ? index % idsPerSlot : index - idsPerSlot;
    auto& f = filters[slot];

    switch (k)
    {
        case 0:
            f.type = toChoice (value);

            if (f.type.load() == 0)
                blankDisplay (slot);
            break;
        case 1: f.pole = toChoice (value); break;
        case 2: f.cutoff.value = value; break;
        case 3: case 4: case 5:
            f.cutoff.sources[k - 3] = toChoice (value);
            updateModulationFlags (0, slot);
            break;
        case 6: case 7: case 8:
            f.cutoff.depths[k - 6] = value;
            updateModulationFlags (0, slot);
            break;
        case 9: f.resonance.value = value; break;
        case 10: case 11: setSource (f.resonance, k - 10, toChoice (value)); updateModulationFlags (1, slot); break;
        case 12: case 13: setDepth (f.resonance, k - 12, value); updateModulationFlags (1, slot); break;
        case 14: f.envDepth.value = value; break;
        case 15: case 16: setSource (f.envDepth, k - 15, toChoice (value)); updateModulationFlags (2, slot); break;
        case 17: case 18: setDepth (f.envDepth, k - 17, value); updateModulationFlags (2, slot); break;
        case 19: f.keyTrack = value; break;
        case 20: f.drive = value; break;
        case 21: f.osc1In = toSwitch (value); break;
        case 22: f.osc2In = toSwitch (value); break;
        case 23: f.osc3In = toSwitch (value); break;
        case 24: f.noiseIn = toSwitch (value); break;
        case 25: f.envSource = toChoice (value); break;
        case 26: route = toChoice (value); break;
        case 27: parallelBalance.value = value; break;
        case 28: case 29: setSource (parallelBalance, k - 28, toChoice (value)); updateModulationFlags (3, 0); break;
        case 30: case 31: setDepth (parallelBalance, k - 30, value); updateModulationFlags (3, 0); break;
        case 32: cutoffLink.value = value; break;
        case 33: case 34: setSource (cutoffLink, k - 33, toChoice (value)); updateModulationFlags (4, 0); break;
        case 35: case 36: setDepth (cutoffLink, k - 35, value); updateModulationFlags (4, 0); break;
        default: break;
    }
}

void FilterData::updateModulationFlags (int group, int unit)
{
    if (group >= 0 && group <= 2 && (unit < 0 || unit > 1))
    {
        jassertfalse;
        return;
    }

    switch (group)
    {
        case 0:
        {
            auto& cutoff = filters[unit].cutoff;
            bool any = false;

            for (int s = 0; s < FilterCutoffParam::numSlots; ++s)
            {
                const bool active = vxdsp::ModulatableParam::isSlotActive (cutoff.sources[s].load(), cutoff.depths[s].load());
                cutoff.slotActive[s] = active;
                any = any || active;
            }

            cutoff.modulated = any;
            break;
        }
        case 1: filters[unit].resonance.updateModulationFlags(); break;
        case 2: filters[unit].envDepth.updateModulationFlags(); break;
        case 3: parallelBalance.updateModulationFlags(); break;
        case 4: cutoffLink.updateModulationFlags(); break;
        default: break;
    }
}

void FilterData::timerCallback (int timerId)
{
    if (timerId == refreshTimerId)
        displayRefreshDue.store (true, std::memory_order_release);
}

int32_t FilterData::typeCodeFor (int32_t type, int32_t pole) noexcept
{
    if (type == 1 && pole >= 0 && pole <= 2)
        return 1 + pole;

    if (type == 2)
        return 4;

    if (type == 3 && pole >= 0 && pole <= 2)
        return 5 + pole;

    return 0;
}

void FilterData::blankDisplay (int slot) noexcept
{
    const juce::ScopedTryLock sl (displayLock);

    if (! sl.isLocked())
    {
        pendingBlanks.fetch_or (1 << slot);
        return;
    }

    filters[slot].display.typeCode = 0;
    displayChanged.store (true, std::memory_order_release);
}

void FilterData::applyPendingBlanksLocked() noexcept
{
    const int pending = pendingBlanks.exchange (0);

    for (int slot = 0; slot < 2; ++slot)
    {
        if ((pending & (1 << slot)) != 0)
        {
            filters[slot].display.typeCode = 0;
            displayChanged.store (true, std::memory_order_release);
        }
    }
}

bool FilterData::setDisplayValues (const FilterDisplayValues& values, int slot) noexcept
{
    if (slot < 0 || slot > 1)
    {
        jassertfalse;
        return false;
    }

    const juce::ScopedTryLock sl (displayLock);

    if (! sl.isLocked())
        return false;

    applyPendingBlanksLocked();

    if (filters[slot].type.load() == 0)
        return true;

    if (values != filters[slot].display)
    {
        filters[slot].display = values;
        displayChanged.store (true, std::memory_order_release);
    }

    return true;
}

bool FilterData::refreshIdleDisplay() noexcept
{
    if (! displayRefreshDue.load (std::memory_order_acquire))
        return false;

    const juce::ScopedTryLock sl (displayLock);

    if (! sl.isLocked())
        return false;

    displayRefreshDue.store (false, std::memory_order_release);
    applyPendingBlanksLocked();

    for (int s = 0; s < 2; ++s)
    {
        auto& f = filters[s];
        FilterDisplayValues next;
        next.slot = s;
        next.resonance = 0.5f * f.resonance.value.load() + 0.5f * f.display.resonance;
        next.cutoff = juce::jlimit (0.0f, 1.0f, 0.5f * (f.cutoff.value.load() + cutoffLink.value.load()) + 0.5f * f.display.cutoff);
        next.typeCode = typeCodeFor (f.type.load(), f.pole.load());

        if (next != f.display)
        {
            f.display = next;
            displayChanged.store (true, std::memory_order_release);
        }
    }

    return true;
}

bool FilterData::takeDisplayValues (FilterDisplayValues destination[2])
{
    const juce::ScopedLock sl (displayLock);
    applyPendingBlanksLocked();

    if (! displayChanged.load (std::memory_order_acquire))
        return false;

    destination[0] = filters[0].display;
    destination[1] = filters[1].display;
    displayChanged.store (false, std::memory_order_release);
    return true;
}

FilterDisplayValues FilterData::getDisplayValues (int slot) const
{
    const juce::ScopedLock sl (displayLock);
    return filters[juce::jlimit (0, 1, slot)].display;
}

void FilterData::storeCurves (const juce::Path& slot1Curve, const juce::Path& slot2Curve)
{
    const juce::ScopedLock sl (displayLock);
    storedCurves[0] = slot1Curve;
    storedCurves[1] = slot2Curve;
}

void FilterData::copyStoredCurves (juce::Path& slot1Curve, juce::Path& slot2Curve) const
{
    const juce::ScopedLock sl (displayLock);
    slot1Curve = storedCurves[0];
    slot2Curve = storedCurves[1];
}
