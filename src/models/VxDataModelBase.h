#pragma once

#include "models/ParameterModel.h"
#include <juce_core/juce_core.h>

#include "models/ModelFieldTable.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

// Base of the synth data models. A model describes the ids it handles and
// their fields in one table (bindFields); parameterIds is the table's id list
// and the position of an id in it selects the field that parameterChangedAt
// writes. Parameter fields are plain atomics read by the engines without a
// lock; `lock` only guards tables and texts exchanged with the editor.
class VxDataModelBase : public ParameterModel
{
public:
    VxDataModelBase() = default;
    ~VxDataModelBase() override;

    virtual void initialise() = 0;

    // Passes the change on to parameterChangedAt when the id is one of ours.
    virtual bool handlesParameter (const juce::String& parameterId, float newValue);

    // Stores a change given by id: parameterChangedAt with the id's position.
    virtual void parameterChanged (const juce::String& parameterId, float newValue);

    // Stores a change given by the id's position in parameterIds; a position
    // outside the list changes nothing. Callers that look the position up once
    // (the processor's routing) skip the search by id.
    void parameterChangedAt (int index, float newValue) override;

    // Recomputes the flags of the table's modulatable parameter of that group
    // and unit; other pairs are ignored.
    virtual void updateModulationFlags (int group, int unit);

    virtual void writeToState();

    std::atomic<bool> enabled { true };
    juce::StringArray parameterIds;
    const juce::StringArray& getParameterIds() const noexcept override { return parameterIds; }
    juce::CriticalSection lock;

    // Choices and counts: truncated towards zero; not-a-number gives 0 and the
    // result is kept inside the int32 range.
    static int32_t toChoice (float value) noexcept
    {
        if (! std::isfinite (value))
            return 0;

        const float limited = juce::jlimit (-2147483520.0f, 2147483520.0f, value);
        return static_cast<int32_t> (limited);
    }

    // Switches: on only above 0.5 (not-a-number is off).
    static bool toSwitch (float value) noexcept { return value > 0.5f; }

    // Stores a change through a table position as the synth models do:
    // numbers as given (or clamped or mapped as the row says), choices and
    // sources truncated, switches above 0.5. A slot change, and a change of a
    // row that asks for it, is followed by flagsOwner's updateModulationFlags;
    // a custom row's store receives customOwner. Then the row's flag is raised.
    static void storeBinding (const ModelFieldTable::Binding& binding, float value,
                              VxDataModelBase* flagsOwner, void* customOwner);

protected:
    // Makes `rows` the model's field table; parameterIds becomes its id list.
    void bindFields (std::vector<ModelField> rows);

    ModelFieldTable fields;

private:
    JUCE_DECLARE_NON_COPYABLE (VxDataModelBase)
};
