#include "engine/midifx/models/MidiFxNoteEchoData.h"

namespace
{
    // Positions in the id list.
    enum : int
    {
        posOnOff = 0,
        posSyncTime = 1,
        posOffset = 4,
        posRepeat = 7,
        posPitch = 10,
        posStepVel = 13,
        posStepOn = 21,
        posStepShift = 29,
        posFreeTime = 37,
        posSync = 38
    };
}

MidiFxNoteEchoData::MidiFxNoteEchoData()
{
    for (auto& v : stepVelocity) v.store (1.0f);
    for (auto& o : stepOn)       o.store (true);
    for (auto& s : stepShift)    s.store (0.0f);
}

void MidiFxNoteEchoData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_necho_onoff");

    // The four values with a source and a depth slot each.
    for (auto* id : { "fx_necho_delay_stime", "fx_necho_offset", "fx_necho_repeat", "fx_necho_pitch" })
    {
        const juce::String base (id);
        parameterIds.add (base);
        parameterIds.add (base + "_modsrc1");
        parameterIds.add (base + "_moddep1");
    }

    for (int k = 1; k <= numSteps; ++k)
        parameterIds.add ("fx_necho_stepvel" + juce::String (k));
    for (int k = 1; k <= numSteps; ++k)
        parameterIds.add ("fx_necho_steponoff" + juce::String (k));
    for (int k = 1; k <= numSteps; ++k)
        parameterIds.add ("fx_necho_stepshift" + juce::String (k));

    parameterIds.add ("fx_necho_delay_ftime");
    parameterIds.add ("fx_necho_delay_sync");
}

void MidiFxNoteEchoData::parameterChangedAt (int index, float value)
{
    switch (index)
    {
        case posOnOff:    enabled.store (switchValue (value, true)); return;
        case posSyncTime: syncTime.store (sanitise (value, 0.0f, 15.0f, 0.0f)); return;
        case posOffset:   offset.store (sanitise (value, -1.0f, 1.0f, 0.0f)); return;
        case posRepeat:   repeats.store (sanitise (value, 0.0f, 7.0f, 3.0f)); return;
        case posPitch:    pitchStep.store (sanitise (value, -12.0f, 12.0f, 0.0f)); return;
        case posFreeTime: freeTime.store (sanitise (value, 0.0f, 1.0f, 0.5f)); return;
        case posSync:     sync.store (switchValue (value, true)); return;
        default: break;
    }

    if (index >= posStepVel && index < posStepVel + numSteps)
        stepVelocity[(size_t) (index - posStepVel)].store (sanitise (value, 0.0f, 1.0f, 1.0f));
    else if (index >= posStepOn && index < posStepOn + numSteps)
        stepOn[(size_t) (index - posStepOn)].store (switchValue (value, true));
    else if (index >= posStepShift && index < posStepShift + numSteps)
        stepShift[(size_t) (index - posStepShift)].store (sanitise (value, -1.0f, 1.0f, 0.0f));
}

void MidiFxNoteEchoData::writeToState()
{
    if (! moduleState.isValid())
        return;

    setProperty ("fx_necho_delay_stime", (double) syncTime.load());
    setProperty ("fx_necho_delay_ftime", (double) freeTime.load());
    setProperty ("fx_necho_delay_sync", sync.load());
    setProperty ("fx_necho_offset", (double) offset.load());
    setProperty ("fx_necho_repeat", (double) repeats.load());
    setProperty ("fx_necho_pitch", (double) pitchStep.load());

    for (int k = 0; k < numSteps; ++k)
    {
        const juce::String n (k + 1);
        setProperty ("fx_necho_stepvel" + n, (double) stepVelocity[(size_t) k].load());
        setProperty ("fx_necho_steponoff" + n, stepOn[(size_t) k].load());
        setProperty ("fx_necho_stepshift" + n, (double) stepShift[(size_t) k].load());
    }
}
