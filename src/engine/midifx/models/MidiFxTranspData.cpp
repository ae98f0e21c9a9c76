#include "engine/midifx/models/MidiFxTranspData.h"

void MidiFxTranspData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_tp_onoff");
    parameterIds.add ("fx_tp");
    addSlotIds ("fx_tp");
    parameterIds.add ("fx_tp_midictrl");
}

void MidiFxTranspData::parameterChangedAt (int index, float value)
{
    switch (index)
    {
        case 0: enabled.store (switchValue (value, true)); break;
        case 1:
            semitones.store (sanitise (value, -12.0f, 12.0f, 0.0f));
            changed.store (true);
            break;
        default: break;
    }
}

void MidiFxTranspData::writeToState()
{
    if (moduleState.isValid())
        setProperty ("fx_tp", semitones.load());
}
