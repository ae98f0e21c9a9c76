#include "models/MidiFxDataModelBase.h"

bool MidiFxDataModelBase::handlesParameter (const juce::String& id, float value)
{
    const int index = parameterIds.indexOf (id);

    if (index < 0)
        return false;

    parameterChangedAt (index, value);
    return true;
}

void MidiFxDataModelBase::parameterChanged (const juce::String& id, float value)
{
    parameterChangedAt (parameterIds.indexOf (id), value);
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
