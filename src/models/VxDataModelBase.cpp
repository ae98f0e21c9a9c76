#include "models/VxDataModelBase.h"

VxDataModelBase::~VxDataModelBase() = default;

bool VxDataModelBase::handlesParameter (const juce::String& parameterId, float newValue)
{
    if (! parameterIds.contains (parameterId))
        return false;

    parameterChanged (parameterId, newValue);
    return true;
}

void VxDataModelBase::updateModulationFlags (int, int)
{
}

void VxDataModelBase::writeToState()
{
}
