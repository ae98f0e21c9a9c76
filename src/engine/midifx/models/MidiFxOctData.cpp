#include "engine/midifx/models/MidiFxOctData.h"

void MidiFxOctData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_oct_onoff");
    parameterIds.add ("fx_oct");
    addSlotIds ("fx_oct");
}

void MidiFxOctData::parameterChangedAt (int index, float value)
{
    switch (index)
    {
        case 0: enabled.store (switchValue (value, true)); break;
        case 1:
            octave.store (sanitise (value, -2.0f, 2.0f, 0.0f));
            changed.store (true);
            break;
        default: break;
    }
}

void MidiFxOctData::writeToState()
{
    if (moduleState.isValid())
        setProperty ("fx_oct", octave.load());
}
