#include "engine/midifx/models/MidiFxHarmonizerData.h"

MidiFxHarmonizerData::MidiFxHarmonizerData()
{
    for (auto& s : pitchShift)
        s.store (0.0f);
    for (auto& f : velocityFactor)
        f.store (1.0f);
}

void MidiFxHarmonizerData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_harm_onoff");

    // Each voice takes ten positions: its shift and its factor, each with its slot ids.
    for (int v = 1; v <= numVoices; ++v)
    {
        const auto shiftId = "fx_harm_pshift" + juce::String (v);
        const auto velId = "fx_harm_vel" + juce::String (v);
        parameterIds.add (shiftId);
        addSlotIds (shiftId);
        parameterIds.add (velId);
        addSlotIds (velId);
    }
}

void MidiFxHarmonizerData::parameterChangedAt (int index, float value)
{
    if (index < 0 || index > numVoices * 10)
        return;

    if (index == 0)
    {
        enabled.store (switchValue (value, true));
        return;
    }

    const int voice = (index - 1) / 10;
    const int slot = (index - 1) % 10;

    if (voice < numVoices)
    {
        if (slot == 0)
            pitchShift[(size_t) voice].store (sanitise (value, -36.0f, 36.0f, 0.0f));
        else if (slot == 5)
            velocityFactor[(size_t) voice].store (sanitise (value, 0.01f, 2.0f, 1.0f));
    }

    changed.store (true);
}

void MidiFxHarmonizerData::writeToState()
{
    if (! moduleState.isValid())
        return;

    for (int v = 0; v < numVoices; ++v)
        setProperty ("fx_harm_pshift" + juce::String (v + 1), pitchShift[(size_t) v].load());

    for (int v = 0; v < numVoices; ++v)
        setProperty ("fx_harm_vel" + juce::String (v + 1), velocityFactor[(size_t) v].load());
}
