#pragma once

#include <atomic>
#include <cmath>
#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// Base of the data models of the MIDI-effect units. A model owns the ids of the
// parameters it handles (their position is the case number of parameterChangedAt),
// keeps the values as plain atomic fields for the unit engines, and carries the
// unit's state tree for the rack panels.
class MidiFxDataModelBase
{
public:
    MidiFxDataModelBase() = default;
    virtual ~MidiFxDataModelBase() = default;

    // Replaces moduleState with an empty tree of the unit's state type and
    // rebuilds parameterIds in the model's fixed order.
    virtual void initialise() = 0;

    // When the id is one of this model's, stores the value and answers true.
    virtual bool handlesParameter (const juce::String& id, float value);

    // Stores a change given by id: parameterChangedAt with the id's position.
    virtual void parameterChanged (const juce::String& id, float value);

    // Stores a change given by the id's position in parameterIds; a position
    // outside the list changes nothing.
    virtual void parameterChangedAt (int index, float value) = 0;

    virtual void updateModulationFlags (int group, int unit);

    // Puts the unit's current values into moduleState (not its on/off switch).
    virtual void writeToState();

    // The unit's on/off switch; the engines leave the notes alone while false.
    std::atomic<bool> enabled { true };
    juce::StringArray parameterIds;
    juce::ValueTree moduleState;
    juce::CriticalSection lock;

protected:
    void resetModuleState (const juce::Identifier& stateType);

    // Adds the four modulation-slot ids of a parameter.
    void addSlotIds (const juce::String& baseId);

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
