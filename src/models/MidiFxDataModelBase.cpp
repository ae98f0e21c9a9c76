#include "models/MidiFxDataModelBase.h"

bool MidiFxDataModelBase::handlesParameter (const juce::String& id, float value)
{
    if (! parameterIds.contains (id))
        return false;

    parameterChanged (id, value);
    return true;
}

void MidiFxDataModelBase::updateModulationFlags (int, int)
{
}

void MidiFxDataModelBase::writeToState()
{
}

void MidiFxDataModelBase::resetModuleState (const juce::Identifier& stateType)
{
    moduleState = juce::ValueTree (stateType);
}

void MidiFxDataModelBase::addSlotIds (const juce::String& baseId)
{
    parameterIds.add (baseId + "_modsrc1");
    parameterIds.add (baseId + "_modsrc2");
    parameterIds.add (baseId + "_moddep1");
    parameterIds.add (baseId + "_moddep2");
}
