#include "engine/midifx/models/MidiFxNoteChanceData.h"

MidiFxNoteChanceData::MidiFxNoteChanceData()
{
    for (auto& k : keyEnabled)
        k.store (true);
}

void MidiFxNoteChanceData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_chance_onoff");
    parameterIds.add ("fx_chance_ch");
    addSlotIds ("fx_chance_ch");
    parameterIds.add ("fx_chance_tarhi");
    addSlotIds ("fx_chance_tarhi");
    parameterIds.add ("fx_chance_tarlo");
    addSlotIds ("fx_chance_tarlo");

    for (int k = 1; k <= numKeys; ++k)
        parameterIds.add ("fx_chance_tarkey" + juce::String (k));
}

void MidiFxNoteChanceData::parameterChangedAt (int index, float value)
{
    switch (index)
    {
        case 0:  enabled.store (switchValue (value, true)); return;
        case 1:  chance.store (sanitise (value, 0.0f, 1.0f, 1.0f)); return;
        case 6:  targetHigh.store (sanitise (value, 0.0f, 1.0f, 1.0f)); return;
        case 11: targetLow.store (sanitise (value, 0.0f, 1.0f, 0.0f)); return;
        default: break;
    }

    if (index >= 16 && index < 16 + numKeys)
    {
        keyEnabled[(size_t) (index - 16)].store (switchValue (value, true));
        maskChanged.store (true);
    }
}

void MidiFxNoteChanceData::writeToState()
{
    if (! moduleState.isValid())
        return;

    setProperty ("fx_chance_ch", chance.load());
    setProperty ("fx_chance_tarhi", targetHigh.load());
    setProperty ("fx_chance_tarlo", targetLow.load());

    for (int k = 0; k < numKeys; ++k)
        setProperty ("fx_chance_tarkey" + juce::String (k + 1), keyEnabled[(size_t) k].load());
}
