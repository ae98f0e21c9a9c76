#pragma once

#include "models/ParameterModel.h"
#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include "dsp/mod/ModulatableParam.h"
#include "models/ModelFieldTable.h"

// Base of every audio-effect data model. The processor offers parameter
// changes through handlesParameter; a model stores each value it holds as a
// plain field that its engine reads once per block without a lock. A model
// describes its ids and fields in one table (bindFields); the id list, the
// storing of changes and the written state all follow from it.
class FxDataModelBase : public ParameterModel
{
public:
    FxDataModelBase() = default;
    ~FxDataModelBase() override = default;

    // Replaces moduleState with a fresh tree of the unit's state type and
    // rebuilds parameterIds from the model's field table.
    virtual void initialise() = 0;

    // When the id is one of this model's, stores the value through
    // parameterChangedAt and returns true; otherwise changes nothing.
    virtual bool handlesParameter (const juce::String& id, float value);

    // Stores a change given by id: parameterChangedAt with the id's position.
    virtual void parameterChanged (const juce::String& id, float value);

    // Stores the value into the field that position `index` of parameterIds
    // names. Positions outside the list and values that are not finite
    // numbers change nothing.
    void parameterChangedAt (int index, float value) override;

    // Recomputes the modulated flag of the table's modulatable parameter of
    // that group (the unit is not used); other groups are ignored.
    virtual void updateModulationFlags (int group, int unit);

    // Writes the saved rows of the field table into moduleState, when there
    // is one.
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

    // True when any modulatable parameter of the table has a slot in use.
    bool isModulated() const noexcept;

    // Every modulatable parameter of the table (some entries may be null).
    const std::vector<vxdsp::ModulatableParam*>& getModulatedParams() const noexcept { return fields.getModulated(); }

    std::atomic<bool> enabled { true };
    std::atomic<bool> needsReset { false };
    std::atomic<float> bpm { 120.0f };
    std::atomic<float> inverseBpm { 1.0f / 120.0f };
    juce::StringArray parameterIds;
    const juce::StringArray& getParameterIds() const noexcept override { return parameterIds; }
    juce::ValueTree moduleState;
    juce::CriticalSection lock;

    // The unit's own on/off parameter and the flag the engine consumes to
    // start its on/off crossfade.
    std::atomic<bool> isOn { true };
    std::atomic<bool> onOffChanged { false };

    // Counts stored parameter values and tempo changes; the rack wakes an
    // idle unit when it moves.
    std::atomic<uint32_t> changeCount { 0 };

protected:
    void resetModuleState (const juce::Identifier& stateType);

    // Resets moduleState to stateType and makes `rows` the model's field
    // table; parameterIds becomes the table's id list.
    void bindFields (const juce::Identifier& stateType, std::vector<ModelField> rows);

    // A modulatable group of `groups` as a table row.
    template <size_t N>
    static ModelField groupField (const juce::String& id, std::array<vxdsp::ModulatableParam, N>& groups, int group)
    {
        jassert (juce::isPositiveAndBelow (group, (int) N));
        return ModelField::modulated (id, groups[(size_t) group], group);
    }

    ModelFieldTable fields;

    void storeOnOff (float value) noexcept;

    // Stores entry `offset` of a modulatable parameter: 0 the value,
    // 1 source 1, 2 source 2, 3 depth 1, 4 depth 2. A slot write is
    // followed by updateModulationFlags (group, 0).
    void storeGroupEntry (vxdsp::ModulatableParam& param, int group, int offset, float value);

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

    // Values that are not finite numbers are dropped by every model.
    static bool isUsableValue (float value) noexcept;
    static bool toSwitch (float value) noexcept { return value > 0.5f; }
    // Truncated towards zero and kept inside the int32 range.
    static int32_t toChoice (float value) noexcept;
    // A modulation source number 0..23; anything else is "none" (0).
    static int32_t toSource (float value) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (FxDataModelBase)
};
