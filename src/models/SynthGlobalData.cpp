#include "models/SynthGlobalData.h"

namespace
{
    struct ModulatableBlock
    {
        int start;
        int group;
    };

    // Where each modulatable id (outside the vector oscillators) sits in the
    // id list; its four slot ids follow it.
    constexpr ModulatableBlock modulatableBlocks[] = {
        { 0, 0 },   { 5, 1 },   { 10, 2 },  { 15, 3 },  { 20, 4 },  { 25, 5 },
        { 30, 6 },  { 35, 7 },  { 42, 8 },  { 61, 9 },  { 66, 10 }, { 71, 11 },
        { 76, 12 }, { 81, 13 }, { 89, 14 }, { 94, 15 }, { 199, 20 }, { 204, 21 },
        { 209, 22 }, { 214, 23 }, { 225, 24 }, { 230, 25 }, { 237, 26 }
    };

    constexpr int firstVectorOscId = 114;
    constexpr int idsPerVectorOsc = 21;

    bool isPanGroup (int group) noexcept
    {
        return group == 1 || group == 3 || group == 5 || group == 7 || group == 19;
    }

    float clampPan (float value) noexcept
    {
        if (! (value >= SynthGlobalData::panMinimum))
            return SynthGlobalData::panMinimum;

        return value > SynthGlobalData::panMaximum ? SynthGlobalData::panMaximum : value;
    }

    float sanitisePathCoordinate (double value) noexcept
    {
        if (! std::isfinite (value))
            return 0.5f;

        return (float) juce::jlimit (0.0, 1.0, value);
    }

    const juce::StringArray slotSuffixes { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" };
}

SynthGlobalData::SynthGlobalData()
{
    mixerLevels[0].value = 1.0f;

    for (auto& pan : mixerPans)
        pan.value = 0.5f;

    noisePan.value = 0.5f;
    modOscControl.value = 0.5f;
    modOscControl2.value = 0.5f;
    vibratoRate.value = 0.5f;

    for (auto& osc : vectorOscs)
    {
        osc.volume.value = 1.0f;
        osc.pan.value = 0.5f;
    }

    vectorX.value = 0.5f;
    vectorY.value = 0.5f;
    pathGlobalTime.value = 0.785f;
    rotationFreeSpeed.value = 0.3f;
    rotationWidth.value = 0.3f;

    const float startPoints[numPathPoints][2] = { { 0.5f, 0.5f }, { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 0.0f } };

    for (int i = 0; i < numPathPoints; ++i)
        setPathPoint (i, startPoints[i][0], startPoints[i][1]);
}

SynthGlobalData::~SynthGlobalData() = default;

void SynthGlobalData::initialise()
{
    parameterIds.clearQuick();

    auto add = [this] (const juce::String& id) { parameterIds.add (id); };
    auto addModulatable = [this] (const juce::String& id)
    {
        parameterIds.add (id);

        for (auto& suffix : slotSuffixes)
            parameterIds.add (id + suffix);
    };

    for (auto id : { "synth_mixer_osc1", "synth_mixer_osc1pan", "synth_mixer_osc2", "synth_mixer_osc2pan",
                     "synth_mixer_osc3", "synth_mixer_osc3pan", "synth_mixer_noise", "synth_mixer_noisepan" })
        addModulatable (id);

    add ("stepseqmenv1_mode");
    add ("stepseqmenv2_mode");
    addModulatable ("synth_port");

    for (auto id : { "synth_portmode", "synth_voicemode", "synth_voicenumb", "synth_transp", "synth_fine",
                     "synth_mastervol", "synth_masterlim", "pbrange_lo", "pbrange_hi", "synth_sub_onoff",
                     "synth_sub_wave", "synth_sub_oct", "synth_sub_master", "synth_oscsync" })
        add (id);

    for (auto id : { "synth_vib_rate", "synth_vib_delay", "synth_vib_fade", "synth_vib_osc1dep", "synth_vib_osc2dep" })
        addModulatable (id);

    add ("oscmode");
    add ("synth_modosc_mode");
    add ("synth_modosc_syncmode");
    addModulatable ("synth_modosc_ctrl");
    addModulatable ("synth_modosc_ctrl2");

    for (auto id : { "stepseqmenv3_mode", "synth_masterboost", "settings_modsrc1", "settings_modsrc2",
                     "settings_monomode", "synth_modosc_fmopt" })
        add (id);

    for (int k = 1; k <= 7; ++k)
        add ("settings_modsrcmpstate" + juce::String (k));

    add ("synth_modosc_fmpunch");
    add ("midioutonoff");

    for (int n = 1; n <= 4; ++n)
    {
        const juce::String prefix = "vec_osc" + juce::String (n);
        add (prefix + "_oct");
        addModulatable (prefix + "_tune");
        addModulatable (prefix + "_fine");
        addModulatable (prefix + "_vol");
        addModulatable (prefix + "_pan");
    }

    add ("vec_osc_ctrlmode");
    addModulatable ("vec_xy_xpos");
    addModulatable ("vec_xy_ypos");
    addModulatable ("synth_vib_osc3dep");
    addModulatable ("synth_vib_osc4dep");

    for (auto id : { "vec_rotm_onoff", "vec_rotm_dir", "vec_rotm_ph", "vec_rotm_sync", "vec_rotm_synctyp", "vec_rotm_syncspd" })
        add (id);

    addModulatable ("vec_rotm_fspd");
    addModulatable ("vec_rotm_wid");
    add ("vec_path_mode");
    add ("vec_path_tindiv");
    addModulatable ("vec_path_gtime");
    add ("vec_path_gtimemul");

    for (int k = 1; k <= 5; ++k)
        add ("vec_path_itime" + juce::String (k));

    for (int k = 1; k <= 5; ++k)
        add ("vec_path_itimemul" + juce::String (k));

    add ("vec_rotm_spdmul");
    add ("mulccassign");

    for (int n = 1; n <= 4; ++n)
        add ("vec_osc" + juce::String (n) + "_solo");

    for (int n = 1; n <= 4; ++n)
        add ("vec_osc" + juce::String (n) + "_ph");

    add ("vec_osc1_phlinkdummy");

    for (int n = 2; n <= 4; ++n)
        add ("vec_osc" + juce::String (n) + "_phlink");

    jassert (parameterIds.size() == numIds);
}

vxdsp::ModulatableParam* SynthGlobalData::getModulationRecord (int group, int unit) noexcept
{
    const bool unitValid = unit >= 0 && unit < 4;

    switch (group)
    {
        case 0: return &mixerLevels[0];
        case 1: return &mixerPans[0];
        case 2: return &mixerLevels[1];
        case 3: return &mixerPans[1];
        case 4: return &mixerLevels[2];
        case 5: return &mixerPans[2];
        case 6: return &noiseLevel;
        case 7: return &noisePan;
        case 8: return &portamento;
        case 9: return &vibratoRate;
        case 10: return &vibratoDelay;
        case 11: return &vibratoFade;
        case 12: return &vibratoDepths[0];
        case 13: return &vibratoDepths[1];
        case 14: return &modOscControl;
        case 15: return &modOscControl2;
        case 16: return unitValid ? &vectorOscs[unit].tune : nullptr;
        case 17: return unitValid ? &vectorOscs[unit].fine : nullptr;
        case 18: return unitValid ? &vectorOscs[unit].volume : nullptr;
        case 19: return unitValid ? &vectorOscs[unit].pan : nullptr;
        case 20: return &vectorX;
        case 21: return &vectorY;
        case 22: return &vibratoDepths[2];
        case 23: return &vibratoDepths[3];
        case 24: return &rotationFreeSpeed;
        case 25: return &rotationWidth;
        case 26: return &pathGlobalTime;
        default: return nullptr;
    }
}

void SynthGlobalData::applyModulatable (int group, int unit, int offset, float value)
{
    auto* record = getModulationRecord (group, unit);

    if (record == nullptr)
        return;

    switch (offset)
    {
        case 0: record->value = isPanGroup (group) ? clampPan (value) : value; return;
        case 1: record->source1 = toChoice (value); break;
        case 2: record->source2 = toChoice (value); break;
        case 3: record->depth1 = value; break;
        case 4: record->depth2 = value; break;
        default: return;
    }

    updateModulationFlags (group, unit);
}

void SynthGlobalData::parameterChangedAt (int index, float value)
{
    if (index < 0)
        return;

    for (const auto& block : modulatableBlocks)
    {
        if (index >= block.start && index < block.start + 5)
        {
            applyModulatable (block.group, 0, index - block.start, value);
            return;
        }
    }

    if (index >= firstVectorOscId && index < firstVectorOscId + 4 * idsPerVectorOsc)
    {
        const int osc = (index - firstVectorOscId) / idsPerVectorOsc;
        const int k = (index - firstVectorOscId) % idsPerVectorOsc;

        if (k == 0)
            vectorOscs[osc].octave = value - 2.0f;
        else
            applyModulatable (16 + (k - 1) / 5, osc, (k - 1) % 5, value);

        return;
    }

    if (index >= 105 && index <= 111)
    {
        modSourceMapState[index - 105] = toChoice (value);
        return;
    }

    if (index >= 243 && index <= 247)
    {
        pathSegments[index - 243].time = value;
        return;
    }

    if (index >= 248 && index <= 252)
    {
        pathSegments[index - 248].timeMultiplier = 1.0f + 29.0f * value;
        return;
    }

    if (index >= 255 && index <= 258)
    {
        const int n = index - 255;

        if (toSwitch (value))
        {
            soloOscillator = n;
        }
        else
        {
            int expected = n;
            soloOscillator.compare_exchange_strong (expected, -1);
        }

        return;
    }

    if (index >= 259 && index <= 262)
    {
        vectorOscs[index - 259].phasePosition = toChoice (value);
        return;
    }

    if (index >= 264 && index <= 266)
    {
        vectorOscs[index - 263].phaseLink = toSwitch (value);
        return;
    }

    switch (index)
    {
        case 40: stepSeqModes[0] = toChoice (value); break;
        case 41: stepSeqModes[1] = toChoice (value); break;
        case 47: portamentoMode = toChoice (value); break;
        case 48: voiceMode = toChoice (value); break;
        case 49: voiceCount = toChoice (value); break;
        case 50: transpose = value; break;
        case 51: fineTune = value; break;
        case 52: masterVolume = value; break;
        case 53: masterLimiter = toSwitch (value); break;
        case 54: pitchBendDown = value; break;
        case 55: pitchBendUp = value; break;
        case 56: subEnabled = toSwitch (value); break;
        case 57: subWave = toChoice (value); break;
        case 58: subOctave = toChoice (value); break;
        case 59: subMaster = toChoice (value); break;
        case 60: oscSync = toSwitch (value); break;
        case 86: oscMode = toChoice (value); break;
        case 87: modOscMode = toChoice (value); break;
        case 88: modOscSyncMode = toChoice (value); break;
        case 99: stepSeqModes[2] = toChoice (value); break;
        case 100:
            masterBoost = toSwitch (value);
            masterBoostChanged.store (true, std::memory_order_release);
            break;
        case 101: modSourceOverride1 = toChoice (value); break;
        case 102: modSourceOverride2 = toChoice (value); break;
        case 103: monoMode = toChoice (value); break;
        case 104: modOscFmOption = toChoice (value); break;
        case 112: modOscFmPunch = toSwitch (value); break;
        case 113: midiOutEnabled = toSwitch (value); break;
        case 198: vectorControlMode = toChoice (value); break;
        case 219: rotationEnabled = toSwitch (value); break;
        case 220: rotationDirection = toChoice (value); break;
        case 221: rotationPhase = value; break;
        case 222: rotationSync = toSwitch (value); break;
        case 223: rotationSyncType = toChoice (value); break;
        case 224: rotationSyncSpeed = toChoice (value); break;
        case 235: pathMode = toChoice (value); break;
        case 236: pathTimeIndividual = toSwitch (value); break;
        case 242: pathGlobalTimeMultiplier = 1.0f + 29.0f * value; break;
        case 253: rotationSpeedMultiplier = 1.0f + 19.0f * value; break;
        case 254: multiCcAssign = toSwitch (value); break;
        default: break; // "vec_osc1_phlinkdummy" is accepted and ignored
    }
}

void SynthGlobalData::updateModulationFlags (int group, int unit)
{
    auto* record = getModulationRecord (group, unit);

    if (record == nullptr)
        return;

    const bool slot1 = vxdsp::ModulatableParam::isSlotActive (record->source1.load (std::memory_order_relaxed),
                                                       record->depth1.load (std::memory_order_relaxed));
    const bool slot2 = vxdsp::ModulatableParam::isSlotActive (record->source2.load (std::memory_order_relaxed),
                                                       record->depth2.load (std::memory_order_relaxed));
    record->modulated = slot1 || slot2;

    switch (group)
    {
        case 0: case 2: case 4: setSlotMask (slot1, slot2, group / 2); break;
        case 1: case 3: case 5: setSlotMask (slot1, slot2, 3 + group / 2); break;
        case 6: case 7: case 14: case 15: setSlotMask (slot1, slot2, group); break;
        case 18: setSlotMask (slot1, slot2, 16 + unit); break;
        case 19: setSlotMask (slot1, slot2, 20 + unit); break;
        default: break;
    }
}

void SynthGlobalData::setSlotMask (bool slot1Active, bool slot2Active, int maskIndex) noexcept
{
    vxdsp::ModulatableParam* record = nullptr;

    if (maskIndex >= 0 && maskIndex <= 2)
        record = &mixerLevels[maskIndex];
    else if (maskIndex >= 3 && maskIndex <= 5)
        record = &mixerPans[maskIndex - 3];
    else if (maskIndex == 6)
        record = &noiseLevel;
    else if (maskIndex == 7)
        record = &noisePan;
    else if (maskIndex == 14)
        record = &modOscControl;
    else if (maskIndex == 15)
        record = &modOscControl2;
    else if (maskIndex >= 16 && maskIndex <= 19)
        record = &vectorOscs[maskIndex - 16].volume;
    else if (maskIndex >= 20 && maskIndex <= 23)
        record = &vectorOscs[maskIndex - 20].pan;

    if (record != nullptr)
        record->slotMask = (slot1Active ? 1 : 0) + (slot2Active ? 2 : 0);
}

void SynthGlobalData::setPathPoint (int index, float x, float y) noexcept
{
    if (index < 0 || index >= numPathPoints)
        return;

    pathPoints[index].x = sanitisePathCoordinate ((double) x);
    pathPoints[index].y = sanitisePathCoordinate ((double) y);
}

void SynthGlobalData::restorePathPoints (const juce::XmlElement& state)
{
    if (! state.hasAttribute ("rm_p1x"))
        return;

    for (int i = 0; i < numPathPoints; ++i)
    {
        const juce::String base = "rm_p" + juce::String (i + 1);
        setPathPoint (i, (float) state.getDoubleAttribute (base + "x", 0.5),
                         (float) state.getDoubleAttribute (base + "y", 0.5));
    }
}

void SynthGlobalData::storePathPoints (juce::XmlElement& state) const
{
    for (int i = 0; i < numPathPoints; ++i)
    {
        const juce::String base = "rm_p" + juce::String (i + 1);
        state.setAttribute (base + "x", (double) pathPoints[i].x.load());
        state.setAttribute (base + "y", (double) pathPoints[i].y.load());
    }
}
