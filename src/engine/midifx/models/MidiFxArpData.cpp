#include "engine/midifx/models/MidiFxArpData.h"

namespace
{
    constexpr int numSteps = MidiFxArpUnitRecord::numSteps;

    // Offsets inside one unit's block of ids.
    enum : int
    {
        offOnOff = 0,
        offHold,
        offSize,
        offMode,
        offSpeed,
        offOct,
        offPitchShift,
        offVelIn,
        offGate,
        offShuffle,
        offInLow,
        offInHigh,
        offSnap,
        offPitch,
        offStepOn = offPitch + numSteps,
        offStepSlide = offStepOn + numSteps,
        offStepVel = offStepSlide + numSteps,
        offStepGate = offStepVel + numSteps,
        offStepProb = offStepGate + numSteps,
        offStepOct = offStepProb + numSteps,
        offStepMod = offStepOct + numSteps,
        offHost = offStepMod + numSteps,
        offArpMode,
        offRate,
        offMode2Note,
        offEnd
    };

    static_assert (offEnd == MidiFxArpData::idsPerUnit, "unit id block size");

    const char* const headSuffixes[] = { "_onoff", "_hold", "_size", "_mode", "_spd", "_oct", "_ptchshift",
                                         "_velin", "_gate", "_shuffle", "_inlow", "_inhigh", "_snap" };
    const char* const stepSuffixes[] = { "_pitch", "_steponoff", "_stepslide", "_stepvel",
                                         "_stepgate", "_stepprob", "_stepoct", "_stepmod" };
    const char* const tailSuffixes[] = { "_host", "_arpmode", "_rate", "_mode2note" };

    juce::String unitPrefix (int unitNumber)
    {
        return "fx_arpunit" + juce::String (unitNumber);
    }

    // The integer value of a stored "note" property is above 0. Values that are
    // not numbers read as 0; values too large for an integer are read without
    // converting them.
    bool noteFlagFromVar (const juce::var& v)
    {
        if (v.isVoid() || v.isUndefined())
            return false;
        if (v.isBool())
            return (bool) v;
        if (v.isInt())
            return (int) v > 0;
        if (v.isInt64())
            return (juce::int64) v > 0;

        const double d = v.isDouble() ? (double) v : v.toString().trim().getDoubleValue();
        return std::isfinite (d) && d >= 1.0;
    }
}

void MidiFxArpData::initialise()
{
    resetModuleState (stateType);

    for (int u = 0; u < numUnits; ++u)
    {
        juce::ValueTree child ("arpunit" + juce::String (u + 1));
        moduleState.addChild (child, u, nullptr);
        units[(size_t) u].unitTree = child;
    }

    parameterIds.clear();
    parameterIds.add ("fx_arp_onoff");

    for (int u = 1; u <= numUnits; ++u)
    {
        const auto prefix = unitPrefix (u);

        for (auto* s : headSuffixes)
            parameterIds.add (prefix + s);

        for (auto* s : stepSuffixes)
            for (int k = 1; k <= numSteps; ++k)
                parameterIds.add (prefix + s + juce::String (k));

        for (auto* s : tailSuffixes)
            parameterIds.add (prefix + s);
    }
}

void MidiFxArpData::parameterChangedAt (int index, float value)
{
    if (index < 0)
        return;

    if (index == 0)
    {
        enabled.store (switchValue (value, true));
        return;
    }

    const int unit = (index - 1) / idsPerUnit;

    if (unit < numUnits)
        storeUnitValue (units[(size_t) unit], (index - 1) % idsPerUnit, value);
}

void MidiFxArpData::storeUnitValue (MidiFxArpUnitRecord& u, int pos, float value)
{
    switch (pos)
    {
        case offOnOff: u.unitOn.store (switchValue (value, false)); return;
        case offHold:
            u.hold.store (switchValue (value, false));
            u.holdChanged.store (true);
            return;
        case offSize:       u.stepCount.store (intValue (value, 1, 31, 15) + 1); return;
        case offMode:
            u.pattern.store (intValue (value, 0, 12, 0));
            u.patternChanged.store (true);
            return;
        case offSpeed:      u.speed.store (intValue (value, 0, 29, 7)); return;
        case offOct:        u.octaves.store (sanitise (value, 0.0f, 3.0f, 0.0f) + 1.0f); return;
        case offPitchShift: u.pitchShift.store (intValue (value, -24, 24, 0)); return;
        case offVelIn:      u.velIn.store (sanitise (value, 0.0f, 1.0f, 0.0f)); return;
        case offGate:       u.gate.store (sanitise (value, 0.0f, 1.0f, 1.0f)); return;
        case offShuffle:    u.shuffle.store (sanitise (value, -1.0f, 1.0f, 0.0f)); return;
        case offInLow:
            u.noteLow.store (intValue (value, 0, 127, 0));
            u.rangeChanged.store (true);
            return;
        case offInHigh:
            u.noteHigh.store (intValue (value, 0, 127, 127));
            u.rangeChanged.store (true);
            return;
        case offSnap:       u.snap.store (intValue (value, 0, 3, 0)); return;
        case offHost:       u.syncMode.store (intValue (value, 0, 2, 1)); return;
        case offArpMode:    u.arpMode.store (intValue (value, 0, 1, 0)); return;
        case offRate:       u.rate.store (sanitise (value, 0.0f, 1.0f, 0.5f)); return;
        case offMode2Note:  u.mode2Note.store (intValue (value, 0, 7, 0)); return;
        default: break;
    }

    if (pos < offPitch || pos >= offHost)
        return;

    const int family = (pos - offPitch) / numSteps;
    const auto k = (size_t) ((pos - offPitch) % numSteps);

    switch (family)
    {
        case 0: u.stepPitch[k].store (sanitise (value, 0.0f, 24.0f, 12.0f) - 12.0f); break;
        case 1: u.stepOn[k].store (switchValue (value, true)); break;
        case 2: u.stepSlide[k].store (switchValue (value, false)); break;
        case 3: u.stepVelocity[k].store (sanitise (value, 0.0f, 1.0f, 0.9f)); break;
        case 4: u.stepGate[k].store (sanitise (value, 0.0f, 1.0f, 1.0f)); break;
        case 5: u.stepProbability[k].store (sanitise (value, 0.0f, 1.0f, 1.0f)); break;
        case 6: u.stepOctave[k].store (sanitise (value, 0.0f, 4.0f, 2.0f) - 2.0f); break;
        case 7: u.stepMod[k].store (sanitise (value, 0.0f, 1.0f, 0.0f)); break;
        default: break;
    }
}

void MidiFxArpData::writeToState()
{
    if (! moduleState.isValid())
        return;

    for (int u = 0; u < numUnits; ++u)
        if (units[(size_t) u].unitTree.isValid())
            writeUnit (units[(size_t) u], u + 1);
}

void MidiFxArpData::writeUnit (MidiFxArpUnitRecord& u, int unitNumber)
{
    auto& tree = u.unitTree;
    const auto prefix = unitPrefix (unitNumber);
    auto set = [&] (const juce::String& suffix, const juce::var& v) { tree.setProperty (prefix + suffix, v, nullptr); };

    set ("_onoff", u.unitOn.load());
    set ("_hold", u.hold.load());
    set ("_size", (int) u.stepCount.load());
    set ("_mode", (int) u.pattern.load());
    set ("_spd", (int) u.speed.load());
    set ("_oct", (double) u.octaves.load());
    set ("_ptchshift", (int) u.pitchShift.load());
    set ("_velin", (double) u.velIn.load());
    set ("_gate", (double) u.gate.load());
    set ("_shuffle", (double) u.shuffle.load());
    set ("_inlow", (int) u.noteLow.load());
    set ("_inhigh", (int) u.noteHigh.load());
    set ("_snap", (int) u.snap.load());
    set ("_host", (int) u.syncMode.load());
    set ("_arpmode", (int) u.arpMode.load());
    set ("_rate", (double) u.rate.load());
    set ("_mode2note", (int) u.mode2Note.load());

    for (int k = 0; k < numSteps; ++k)
        set ("_pitch" + juce::String (k + 1), (double) u.stepPitch[(size_t) k].load());

    for (int k = 0; k < numSteps; ++k)
    {
        const auto s = (size_t) k;
        const juce::String n (k + 1);
        set ("_steponoff" + n, u.stepOn[s].load());
        set ("_stepslide" + n, u.stepSlide[s].load());
        set ("_stepvel" + n, (double) u.stepVelocity[s].load());
        set ("_stepgate" + n, (double) u.stepGate[s].load());
        set ("_stepprob" + n, (double) u.stepProbability[s].load());
        set ("_stepoct" + n, (double) u.stepOctave[s].load());
        set ("_stepmod" + n, (double) u.stepMod[s].load());
    }

    // K = 1 is the top row of the note grid, the fourth-lowest held note.
    for (int step = 1; step <= numSteps; ++step)
    {
        const auto word = u.stepNoteMask[(size_t) (step - 1)].load();
        for (int row = 1; row <= 4; ++row)
            set ("_mode2note" + juce::String (step) + "_" + juce::String (row),
                 MidiFxArpUnitRecord::noteFlag (word, 4 - row));
    }
}

void MidiFxArpData::loadStepNotes (const juce::ValueTree& arpTree)
{
    for (int u = 0; u < numUnits; ++u)
    {
        const auto unitTree = arpTree.getChildWithName ("arp_unit" + juce::String (u + 1));
        const int numChildren = unitTree.isValid() ? unitTree.getNumChildren() : 0;

        for (int i = 0; i < numSteps; ++i)
        {
            bool flags[4] = { false, false, false, false };

            if (i < numChildren)
            {
                const auto step = unitTree.getChild (i);
                for (int j = 1; j <= 4; ++j)
                    flags[j - 1] = noteFlagFromVar (step.getProperty ("note" + juce::String (j)));
            }

            units[(size_t) u].stepNoteMask[(size_t) i].store (
                MidiFxArpUnitRecord::makeNoteMask (flags[0], flags[1], flags[2], flags[3]));
        }
    }
}

void MidiFxArpData::signalTransportStopped() noexcept
{
    for (auto& u : units)
        u.transportStopped.store (true);
}
