#include "models/VxDataModelBase.h"

VxDataModelBase::~VxDataModelBase() = default;

bool VxDataModelBase::handlesParameter (const juce::String& parameterId, float newValue)
{
    const int index = parameterIds.indexOf (parameterId);

    if (index < 0)
        return false;

    parameterChangedAt (index, newValue);
    return true;
}

void VxDataModelBase::parameterChanged (const juce::String& parameterId, float newValue)
{
    parameterChangedAt (parameterIds.indexOf (parameterId), newValue);
}

void VxDataModelBase::updateModulationFlags (int, int)
{
}

void VxDataModelBase::writeToState()
{
}
