#pragma once

#include "models/ParameterModel.h"
#include <atomic>
#include <cmath>
#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include "models/ModelFieldTable.h"

// Base of the data models of the MIDI-effect units. A model describes the ids
// of the parameters it handles and their fields in one table (bindFields),
// keeps the values as plain atomic fields for the unit engines, and carries the
// unit's state tree for the rack panels. The id list, the storing of changes
// and the written state follow from the table: numbers and choices are held
// inside their row's range (not-a-number gives the row's fallback), switches
// fall back to the row's fallback, and the ids of modulation slots are listed
// but change nothing.
class MidiFxDataModelBase : public ParameterModel
{
public:
    MidiFxDataModelBase() = default;
    ~MidiFxDataModelBase() override = default;

    // Replaces moduleState with an empty tree of the unit's state type and
    // rebuilds parameterIds from the model's field table.
    virtual void initialise() = 0;

    // When the id is one of this model's, stores the value and answers true.
    virtual bool handlesParameter (const juce::String& id, float value);

    // Stores a change given by id: parameterChangedAt with the id's position.
    virtual void parameterChanged (const juce::String& id, float value);

    // Stores a change given by the id's position in parameterIds; a position
    // outside the list changes nothing.
    void parameterChangedAt (int index, float value) override;

    virtual void updateModulationFlags (int group, int unit);

    // Puts the unit's current values into moduleState (not its on/off switch).
    virtual void writeToState();

    // The unit's on/off switch; the engines leave the notes alone while false.
    std::atomic<bool> enabled { true };
    juce::StringArray parameterIds;
    const juce::StringArray& getParameterIds() const noexcept override { return parameterIds; }
    juce::ValueTree moduleState;
    juce::CriticalSection lock;

protected:
    void resetModuleState (const juce::Identifier& stateType);

    // Resets moduleState to stateType and makes `rows` the model's field
    // table; parameterIds becomes the table's id list.
    void bindFields (const juce::Identifier& stateType, std::vector<ModelField> rows);

    // The tree a saved row is written into: moduleState unless a model keeps
    // rows elsewhere. An invalid tree skips the row.
    virtual juce::ValueTree stateTreeFor (const ModelField& row);

    ModelFieldTable fields;

    // A value as the model may store it: non-finite values give the default,
    // finite ones are held inside the parameter's range.
    static float sanitise (float value, float lo, float hi, float def) noexcept
    {
        if (! std::isfinite (value))
            return def;
        return juce::jlimit (lo, hi, value);
    }

    // A switch value: on when above 0.5; a value that is not a number gives the default.
    static bool switchValue (float value, bool def) noexcept
    {
        if (! std::isfinite (value))
            return def;
        return value > 0.5f;
    }

    // Truncation toward zero of a sanitised value.
    static int intValue (float value, int lo, int hi, int def) noexcept
    {
        return (int) sanitise (value, (float) lo, (float) hi, (float) def);
    }

    void setProperty (const juce::Identifier& name, const juce::var& value)
    {
        moduleState.setProperty (name, value, nullptr);
    }

private:
    JUCE_DECLARE_NON_COPYABLE (MidiFxDataModelBase)
};
