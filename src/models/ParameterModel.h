#pragma once

#include <juce_core/juce_core.h>

// What the processor's routing needs of a data model: the ids it takes, and a
// change handed over by an id's position in that list.
class ParameterModel
{
public:
    virtual ~ParameterModel() = default;

    virtual const juce::StringArray& getParameterIds() const noexcept = 0;

    // A position outside the list changes nothing.
    virtual void parameterChangedAt (int index, float value) = 0;
};
