#pragma once

#include <array>
#include <atomic>
#include <initializer_list>
#include <cstdint>

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include "dsp/mod/ModulatableParam.h"

// Base of every audio-effect data model. The processor offers parameter
// changes through handlesParameter; a model stores each value it holds as a
// plain field that its engine reads once per block without a lock.
class FxDataModelBase
{
public:
    FxDataModelBase() = default;
    virtual ~FxDataModelBase() = default;

    // Replaces moduleState with a fresh tree of the unit's state type and
    // rebuilds parameterIds in the model's fixed order.
    virtual void initialise() = 0;

    // When the id is one of this model's, stores the value through
    // parameterChangedAt and returns true; otherwise changes nothing.
    virtual bool handlesParameter (const juce::String& id, float value);

    // Stores a change given by id: parameterChangedAt with the id's position.
    virtual void parameterChanged (const juce::String& id, float value);

    // Stores the value into the field that position `index` of parameterIds
    // names. Positions outside the list and values that are not finite
    // numbers change nothing.
    virtual void parameterChangedAt (int index, float value) = 0;

    // Recomputes the modulated flag of one modulatable parameter (group).
    virtual void updateModulationFlags (int group, int unit);

    // Writes the unit's current values into moduleState (no-op here).
    virtual void writeToState();

    // Host tempo: bpm and 1 / max (bpm, 1). A tempo that is not a finite
    // positive number is ignored.
    void setTempo (double newBpm) noexcept;

    // Sets id (double), then its four slot properties.
    void writeModulatedParam (const juce::String& id, float value,
                              int32_t source1, int32_t source2, float depth1, float depth2);
    void writeModulatedParam (const juce::String& id, const vxdsp::ModulatableParam& param);

    // Sets id_modsrc1 (int), id_moddep1 (double), id_modsrc2, id_moddep2.
    void writeModSlots (const juce::String& id, int32_t source1, int32_t source2, float depth1, float depth2);

    // The four slot ids of a modulatable parameter in id-list order:
    // 0 "_modsrc1", 1 "_modsrc2", 2 "_moddep1", 3 "_moddep2".
    static juce::String slotId (const juce::String& id, int slot);

    std::atomic<bool> enabled { true };
    std::atomic<bool> needsReset { false };
    std::atomic<float> bpm { 120.0f };
    std::atomic<float> inverseBpm { 1.0f / 120.0f };
    juce::StringArray parameterIds;
    juce::ValueTree moduleState;
    juce::CriticalSection lock;

    // The unit's own on/off parameter and the flag the engine consumes to
    // start its on/off crossfade.
    std::atomic<bool> isOn { true };
    std::atomic<bool> onOffChanged { false };

protected:
    void resetModuleState (const juce::Identifier& stateType);

    // Appends id and its four slot ids.
    void addModulatableIds (const juce::String& id);

    void storeOnOff (float value) noexcept;

    // Stores entry `offset` of a modulatable parameter: 0 the value,
    // 1 source 1, 2 source 2, 3 depth 1, 4 depth 2. A slot write is
    // followed by updateModulationFlags (group, 0).
    void storeGroupEntry (vxdsp::ModulatableParam& param, int group, int offset, float value);

    // Stores a write to a run of `count` modulatable groups laid out five ids
    // a group from firstIndex in parameterIds, the first being group
    // firstGroup of groups. Returns false when index lies outside the run.
    template <size_t N>
    bool storeInGroupRun (std::array<vxdsp::ModulatableParam, N>& groups, int index,
                          int firstIndex, int firstGroup, int count, float value)
    {
        jassert (firstGroup >= 0 && (size_t) (firstGroup + count) <= N);
        return storeInGroupRun (groups.data(), index, firstIndex, firstGroup, count, value);
    }

    // Recomputes the flags of groups[group]; other group numbers are ignored.
    template <size_t N>
    static void updateGroupFlags (std::array<vxdsp::ModulatableParam, N>& groups, int group) noexcept
    {
        if (juce::isPositiveAndBelow (group, (int) N))
            groups[(size_t) group].updateModulationFlags();
    }

    // Sets the value of each group from the first on, in order.
    template <size_t N>
    static void setGroupValues (std::array<vxdsp::ModulatableParam, N>& groups, std::initializer_list<float> values) noexcept
    {
        jassert (values.size() <= N);
        size_t group = 0;

        for (auto v : values)
            if (group < N)
                groups[group++].value.store (v, std::memory_order_relaxed);
    }

    // Writes prefix + suffix for each suffix, taking consecutive groups from
    // firstGroup on.
    template <size_t N>
    void writeModulatedParams (const juce::String& prefix, std::initializer_list<const char*> suffixes,
                               const std::array<vxdsp::ModulatableParam, N>& groups, size_t firstGroup = 0)
    {
        jassert (firstGroup + suffixes.size() <= N);
        size_t group = firstGroup;

        for (const auto* suffix : suffixes)
            if (group < N)
                writeModulatedParam (prefix + suffix, groups[group++]);
    }

    // Appends the modulatable ids prefix + suffix in order.
    void addModulatableIds (const juce::String& prefix, std::initializer_list<const char*> suffixes);

    // For units whose ids are "<prefix>onoff" followed by nothing but their
    // modulatable groups: index 0 is the on/off switch, the rest the groups.
    template <size_t N>
    void storeOnOffOrGroup (std::array<vxdsp::ModulatableParam, N>& groups, int index, float value)
    {
        if (index == 0)
            storeOnOff (value);
        else
            storeInGroupRun (groups, index, 1, 0, (int) N, value);
    }

    // Values that are not finite numbers are dropped by every model.
    static bool isUsableValue (float value) noexcept;
    static bool toSwitch (float value) noexcept { return value > 0.5f; }
    // Truncated towards zero and kept inside the int32 range.
    static int32_t toChoice (float value) noexcept;
    // A modulation source number 0..23; anything else is "none" (0).
    static int32_t toSource (float value) noexcept;

private:
    bool storeInGroupRun (vxdsp::ModulatableParam* groups, int index, int firstIndex, int firstGroup, int count, float value);

    JUCE_DECLARE_NON_COPYABLE (FxDataModelBase)
};
