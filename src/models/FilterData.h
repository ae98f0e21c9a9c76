#pragma once

#include "dsp/mod/ModulatableParam.h"
#include "models/VxDataModelBase.h"

#include <juce_core/juce_core.h>

// A cutoff with three modulation slots and a flag per slot.
struct FilterCutoffParam
{
    static constexpr int numSlots = 3;

    std::atomic<float> value { 0.9f };
    std::atomic<float> depths[numSlots] {};
    std::atomic<int32_t> sources[numSlots] {};
    std::atomic<bool> slotActive[numSlots] {};
    std::atomic<bool> modulated { false };
};

// What the editor's filter display draws for one slot. typeCode: 0 none,
// 1..3 low-pass with pole 0..2, 4 band-pass, 5..7 high-pass with pole 0..2.
struct FilterDisplayValues
{
    int32_t slot = 0;
    float resonance = 0.0f;
    float cutoff = 1.0f;
    int32_t typeCode = 0;

    bool operator== (const FilterDisplayValues& other) const noexcept
    {
        return slot == other.slot && resonance == other.resonance && cutoff == other.cutoff && typeCode == other.typeCode;
    }

    bool operator!= (const FilterDisplayValues& other) const noexcept { return ! operator== (other); }
};

struct FilterSlotParams
{
    std::atomic<int32_t> type { 0 };
    std::atomic<int32_t> pole { 0 };
    FilterCutoffParam cutoff;
    vxdsp::ModulatableParam resonance;
    vxdsp::ModulatableParam envDepth;
    std::atomic<float> keyTrack { 0.0f };
    std::atomic<float> drive { 0.0f };
    std::atomic<int32_t> envSource { 0 };
    std::atomic<bool> osc1In { true };
    std::atomic<bool> osc2In { true };
    std::atomic<bool> osc3In { true };
    std::atomic<bool> noiseIn { true };
    FilterDisplayValues display;   // guarded by FilterData::displayLock
};

// Data model of the voice filter section and of the values its display draws.
// The display records are exchanged under displayLock; the audio thread only
// ever tries that lock and skips the exchange when the editor holds it.
class FilterData : public VxDataModelBase
{
public:
    // How often a showing display asks for an idle refresh.
    static constexpr int refreshIntervalMs = 150;

    FilterData();
    ~FilterData() override;

    void initialise() override;
    void updateModulationFlags (int group, int unit) override;

    // Any thread: lets the synthesiser refresh the shown values in its next
    // block without an active voice.
    void requestIdleRefresh() noexcept { displayRefreshDue.store (true, std::memory_order_release); }

    // Display voice, audio thread. Stores the values when the slot's type is
    // not 0 and any value differs. Returns false when the lock was busy and
    // nothing was looked at.
    bool setDisplayValues (const FilterDisplayValues& values, int slot) noexcept;

    // Synthesiser, audio thread, in a block with no active voice: clears
    // displayRefreshDue when set and moves the shown values halfway towards
    // the parameters. Returns false when nothing was due or the lock was busy
    // (the refresh then stays due).
    bool refreshIdleDisplay() noexcept;

    // Editor: copies both display records and clears displayChanged when it is
    // set; returns whether there was anything new. Takes the lock only then
    // (or when a blank is pending).
    bool takeDisplayValues (FilterDisplayValues destination[2]);
    FilterDisplayValues getDisplayValues (int slot) const;

    static int32_t typeCodeFor (int32_t type, int32_t pole) noexcept;

    std::atomic<int32_t> route { 0 };
    std::atomic<bool> displayRefreshDue { false };
    vxdsp::ModulatableParam cutoffLink;   // its slotMask holds the active flag of each slot
    vxdsp::ModulatableParam parallelBalance;
    FilterSlotParams filters[2];
    std::atomic<bool> displayChanged { true };
    juce::CriticalSection displayLock;

private:
    // The type row of filter row.unit: a type of 0 also blanks its display.
    static void storeType (void* model, const ModelField& row, float value);
    void applyPendingBlanksLocked() noexcept;
    void blankDisplay (int slot) noexcept;

    // Slots whose curve must be blanked (type set to 0) while the lock was
    // busy: bit 0 slot 1, bit 1 slot 2.
    std::atomic<int> pendingBlanks { 0 };

    JUCE_DECLARE_NON_COPYABLE (FilterData)
};
