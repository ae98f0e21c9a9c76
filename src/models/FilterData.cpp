/*
 * Binds the parameters of two filters to atomics and keeps one small display record per filter for
 * the editor. Parameter values reach the fields through the rows that initialise builds, and
 * updateModulationFlags works out which modulation slots are in use. The audio side publishes
 * through setDisplayValues or, with no voice active, refreshIdleDisplay; the editor collects both
 * records with takeDisplayValues. Records change hands under displayLock, and a blanking that
 * finds it busy is parked in pendingBlanks until a later lock holder applies it.
 */
#include "models/FilterData.h"

#include "params/ParameterIds.h"

FilterData::FilterData()
{
    parallelBalance.value = 0.5f;
    filters[0].display = { 0, 0.0f, 1.0f, 0 };
    filters[1].display = { 1, 0.0f, 1.0f, 0 };
}

FilterData::~FilterData() = default;

void FilterData::initialise()
{
    std::vector<ModelField> rows;

    for (int slot = 0; slot < 2; ++slot)
    {
        const auto id = [slot] (const char* suffix) { return ParameterIds::filter (slot + 1, suffix); };
        auto& f = filters[slot];
        auto& cutoff = f.cutoff;

        // The type has its own store function because writing 0 must also blank the filter's
        // curve.
        rows.push_back (ModelField::custom (id ("_type"), storeType, slot));
        rows.push_back (ModelField::choice (id ("_pole"), f.pole));
        rows.push_back (ModelField::number (id ("_cf"), cutoff.value));

        // The cutoff has three slots: its sources, then its depths.
        for (int s = 0; s < FilterCutoffParam::numSlots; ++s)
            rows.push_back (ModelField::choice (ParameterIds::modSource (id ("_cf"), s + 1), cutoff.sources[s]).updatingFlags (0, slot));

        for (int s = 0; s < FilterCutoffParam::numSlots; ++s)
            rows.push_back (ModelField::number (ParameterIds::modDepth (id ("_cf"), s + 1), cutoff.depths[s]).updatingFlags (0, slot));

        // The group numbers given to the rows are the case labels of updateModulationFlags, so the
        // two must change together.
        rows.insert (rows.end(), {
            ModelField::modulated (id ("_reso"), f.resonance, 1, slot),
            ModelField::modulated (id ("_modenv"), f.envDepth, 2, slot),
            ModelField::number (id ("_key"), f.keyTrack),
            ModelField::number (id ("_drive"), f.drive),
            ModelField::toggle (id ("_osc1in"), f.osc1In),
            ModelField::toggle (id ("_osc2in"), f.osc2In),
            ModelField::toggle (id ("_osc3in"), f.osc3In),
            ModelField::toggle (id ("_noizin"), f.noiseIn),
            ModelField::choice (id ("_envsrc"), f.envSource)
        });
    }

    rows.insert (rows.end(), {
        ModelField::choice ("synth_filter_route", route),
        ModelField::modulated ("synth_filter_parabal", parallelBalance, 3),
        ModelField::modulated ("synth_filter_cflink", cutoffLink, 4)
    });

    bindFields (std::move (rows));
}

void FilterData::storeType (void* model, const ModelField& row, float value)
{
    auto& data = *static_cast<FilterData*> (model);
    auto& type = data.filters[row.unit].type;
    // The type is stored before the blanking, so a setDisplayValues that follows the blanking sees
    // type 0 and does not draw the curve again.
    type = toChoice (value);

    if (type.load() == 0)
        data.blankDisplay (row.unit);
}

void FilterData::updateModulationFlags (int group, int unit)
{
    // Only groups 0 to 2 index filters[unit]; groups 3 and 4 belong to both filters and accept any
    // unit.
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

            // The loop runs on after the first active slot, because every slotActive entry has to
            // be brought up to date.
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

// Type 1 with pole 2 gives 3, and type 3 with pole 1 gives 6. Type 2 ignores the pole; a pole
// outside 0..2 with type 1 or 3 gives 0, as does any other type.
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
        // The blanking is remembered instead of waiting for the lock. Slot 1 sets bit value 2, and
        // the OR keeps a request already noted for slot 0.
        pendingBlanks.fetch_or (1 << slot);
        return;
    }

    filters[slot].display.typeCode = 0;
    displayChanged.store (true, std::memory_order_release);
}

// The caller must hold displayLock. The exchange reads and clears the bits in one step, so a
// request arriving just afterwards stays for the next call.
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

    // Old blankings go first; applied after the store below, they would wipe the type code just
    // published.
    applyPendingBlanksLocked();

    // A filter of type 0 keeps its blank curve, and the values count as handled, so the result is
    // still true.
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

    // Cleared only once the lock is held, so a refresh that met a busy lock is tried again.
    displayRefreshDue.store (false, std::memory_order_release);
    applyPendingBlanksLocked();

    for (int s = 0; s < 2; ++s)
    {
        auto& f = filters[s];
        FilterDisplayValues next;
        next.slot = s;
        // Each refresh covers half the remaining distance: from 0 towards 0.8 the shown resonance
        // goes 0.4, 0.6, 0.7.
        next.resonance = 0.5f * f.resonance.value.load() + 0.5f * f.display.resonance;
        // The limit applies to the mix, not to the sum of cutoff and link: 0.9 + 0.3 with 1.0
        // shown gives 1.1, which becomes 1.0.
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
    // A poll with nothing new leaves the lock alone: every time the editor
    // holds it, the audio thread's publish is refused and its values lost.
    if (! displayChanged.load (std::memory_order_acquire) && pendingBlanks.load() == 0)
        return false;

    const juce::ScopedLock sl (displayLock);
    applyPendingBlanksLocked();

    // Checked again under the lock, because applying a blanking may just have raised the flag and
    // another caller may have taken the values first.
    if (! displayChanged.load (std::memory_order_acquire))
        return false;

    destination[0] = filters[0].display;
    destination[1] = filters[1].display;
    // Cleared while the lock is held; the publishing methods raise the flag under the same lock,
    // so no newer change is lost here.
    displayChanged.store (false, std::memory_order_release);
    return true;
}

FilterDisplayValues FilterData::getDisplayValues (int slot) const
{
    const juce::ScopedLock sl (displayLock);
    // A slot outside 0..1 reads the nearest record. Unlike takeDisplayValues, this neither applies
    // pending blankings nor clears displayChanged.
    return filters[juce::jlimit (0, 1, slot)].display;
}
