/*
 * Sets the start values of the synth-wide parameters and binds parameter ids to the atomics and
 * modulation records they write. The constructor fills values directly; initialise then builds the
 * table through which the base class stores later changes. When a modulation source or depth
 * changes, the base calls back into updateModulationFlags, which marks the record as modulated
 * and, for the mixer, noise, Mod OSC and vector volume and pan records, also keeps a two-bit slot
 * mask. The vector path points stay outside the table and travel through XML attributes instead.
 */
#include "models/SynthGlobalData.h"

namespace
{
    float sanitisePathCoordinate (double value) noexcept
    {
        // The finite test has to come first: a NaN fails both comparisons inside jlimit and would
        // come out unchanged, and an infinity would land on an edge instead of the centre.
        if (! std::isfinite (value))
            return 0.5f;

        return (float) juce::jlimit (0.0, 1.0, value);
    }
}

SynthGlobalData::SynthGlobalData()
{
    // These stores go straight to the members and raise no flags, as the rows are not bound until
    // initialise runs. The other two mixer levels keep the record's own default.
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

    // The centre, then the four corners of the unit square. If numPathPoints grows without new
    // rows here, the extra points start at 0, 0.
    const float startPoints[numPathPoints][2] = { { 0.5f, 0.5f }, { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 0.0f } };

    for (int i = 0; i < numPathPoints; ++i)
        setPathPoint (i, startPoints[i][0], startPoints[i][1]);
}

SynthGlobalData::~SynthGlobalData() = default;

// Has to run before changes are passed in, because they are looked up in the table made here. The
// group numbers are the ones updateModulationFlags switches on, so renumbering a group means
// changing both places.
void SynthGlobalData::initialise()
{
    auto group = [] (const juce::String& id, vxdsp::ModulatableParam& param, int g, int unit = 0)
    {
        return ModelField::modulated (id, param, g, unit);
    };
    // Pan values stay strictly inside 0..1.
    auto pan = [&group] (const juce::String& id, vxdsp::ModulatableParam& param, int g, int unit = 0)
    {
        return group (id, param, g, unit).clampedTo (panMinimum, panMaximum);
    };

    std::vector<ModelField> rows {
        group ("synth_mixer_osc1", mixerLevels[0], 0),
        pan ("synth_mixer_osc1pan", mixerPans[0], 1),
        group ("synth_mixer_osc2", mixerLevels[1], 2),
        pan ("synth_mixer_osc2pan", mixerPans[1], 3),
        group ("synth_mixer_osc3", mixerLevels[2], 4),
        pan ("synth_mixer_osc3pan", mixerPans[2], 5),
        group ("synth_mixer_noise", noiseLevel, 6),
        pan ("synth_mixer_noisepan", noisePan, 7),
        ModelField::choice ("stepseqmenv1_mode", stepSeqModes[0]),
        ModelField::choice ("stepseqmenv2_mode", stepSeqModes[1]),
        group ("synth_port", portamento, 8),
        ModelField::choice ("synth_portmode", portamentoMode),
        ModelField::choice ("synth_voicemode", voiceMode),
        ModelField::choice ("synth_voicenumb", voiceCount),
        ModelField::number ("synth_transp", transpose),
        ModelField::number ("synth_fine", fineTune),
        ModelField::number ("synth_mastervol", masterVolume),
        ModelField::toggle ("synth_masterlim", masterLimiter),
        ModelField::number ("pbrange_lo", pitchBendDown),
        ModelField::number ("pbrange_hi", pitchBendUp),
        ModelField::toggle ("synth_sub_onoff", subEnabled),
        ModelField::choice ("synth_sub_wave", subWave),
        ModelField::choice ("synth_sub_oct", subOctave),
        ModelField::choice ("synth_sub_master", subMaster),
        ModelField::toggle ("synth_oscsync", oscSync),
        group ("synth_vib_rate", vibratoRate, 9),
        group ("synth_vib_delay", vibratoDelay, 10),
        group ("synth_vib_fade", vibratoFade, 11),
        group ("synth_vib_osc1dep", vibratoDepths[0], 12),
        group ("synth_vib_osc2dep", vibratoDepths[1], 13),
        ModelField::choice ("oscmode", oscMode),
        ModelField::choice ("synth_modosc_mode", modOscMode),
        ModelField::choice ("synth_modosc_syncmode", modOscSyncMode),
        group ("synth_modosc_ctrl", modOscControl, 14),
        group ("synth_modosc_ctrl2", modOscControl2, 15),
        ModelField::choice ("stepseqmenv3_mode", stepSeqModes[2]),
        ModelField::toggle ("synth_masterboost", masterBoost).raising (masterBoostChanged),
        ModelField::choice ("settings_modsrc1", modSourceOverride1),
        ModelField::choice ("settings_modsrc2", modSourceOverride2),
        ModelField::choice ("settings_monomode", monoMode),
        ModelField::choice ("synth_modosc_fmopt", modOscFmOption)
    };

    for (int k = 0; k < 7; ++k)
        rows.push_back (ModelField::choice ("settings_modsrcmpstate" + juce::String (k + 1), modSourceMapState[k]));

    rows.push_back (ModelField::toggle ("synth_modosc_fmpunch", modOscFmPunch));
    rows.push_back (ModelField::toggle ("midioutonoff", midiOutEnabled));

    // The four oscillators share groups 16 to 19 and are told apart by unit, which counts from 0
    // while the ids count from 1: vec_osc3_vol is group 18, unit 2.
    for (int n = 0; n < 4; ++n)
    {
        const juce::String prefix = "vec_osc" + juce::String (n + 1);
        auto& osc = vectorOscs[n];

        rows.insert (rows.end(), {
            ModelField::number (prefix + "_oct", osc.octave).mapped (1.0f, -2.0f),
            group (prefix + "_tune", osc.tune, 16, n),
            group (prefix + "_fine", osc.fine, 17, n),
            group (prefix + "_vol", osc.volume, 18, n),
            pan (prefix + "_pan", osc.pan, 19, n)
        });
    }

    rows.insert (rows.end(), {
        ModelField::choice ("vec_osc_ctrlmode", vectorControlMode),
        group ("vec_xy_xpos", vectorX, 20),
        group ("vec_xy_ypos", vectorY, 21),
        group ("synth_vib_osc3dep", vibratoDepths[2], 22),
        group ("synth_vib_osc4dep", vibratoDepths[3], 23),
        ModelField::toggle ("vec_rotm_onoff", rotationEnabled),
        ModelField::choice ("vec_rotm_dir", rotationDirection),
        ModelField::number ("vec_rotm_ph", rotationPhase),
        ModelField::toggle ("vec_rotm_sync", rotationSync),
        ModelField::choice ("vec_rotm_synctyp", rotationSyncType),
        ModelField::choice ("vec_rotm_syncspd", rotationSyncSpeed),
        group ("vec_rotm_fspd", rotationFreeSpeed, 24),
        group ("vec_rotm_wid", rotationWidth, 25),
        ModelField::choice ("vec_path_mode", pathMode),
        ModelField::toggle ("vec_path_tindiv", pathTimeIndividual),
        group ("vec_path_gtime", pathGlobalTime, 26),
        ModelField::number ("vec_path_gtimemul", pathGlobalTimeMultiplier).mapped (29.0f, 1.0f)
    });

    for (int k = 0; k < 5; ++k)
        rows.push_back (ModelField::number ("vec_path_itime" + juce::String (k + 1), pathSegments[k].time));

    // Scale 29 and offset 1 turn an incoming 0 into a factor of 1 and an incoming 1 into 30.
    for (int k = 0; k < 5; ++k)
        rows.push_back (ModelField::number ("vec_path_itimemul" + juce::String (k + 1), pathSegments[k].timeMultiplier)
                            .mapped (29.0f, 1.0f));

    rows.push_back (ModelField::number ("vec_rotm_spdmul", rotationSpeedMultiplier).mapped (19.0f, 1.0f));
    rows.push_back (ModelField::toggle ("mulccassign", multiCcAssign));

    for (int n = 0; n < 4; ++n)
        rows.push_back (ModelField::custom ("vec_osc" + juce::String (n + 1) + "_solo", storeSolo, n));

    for (int n = 0; n < 4; ++n)
        rows.push_back (ModelField::choice ("vec_osc" + juce::String (n + 1) + "_ph", vectorOscs[n].phasePosition));

    rows.push_back (ModelField::listed ("vec_osc1_phlinkdummy"));   // accepted and ignored

    // Starts at the second oscillator, so no row writes the first one's phaseLink.
    for (int n = 1; n < 4; ++n)
        rows.push_back (ModelField::toggle ("vec_osc" + juce::String (n + 1) + "_phlink", vectorOscs[n].phaseLink));

    bindFields (std::move (rows));
}

vxdsp::ModulatableParam* SynthGlobalData::getModulationRecord (int group, int unit) noexcept
{
    return fields.findModulated (group, unit);
}

// Store function of the custom solo rows; row.unit carries the oscillator index. The model arrives
// as a bare pointer, so the owner handed to storeBinding must be the SynthGlobalData itself, as it
// is through parameterChangedAt. One integer holds the solo, hence the last oscillator switched on
// wins.
void SynthGlobalData::storeSolo (void* model, const ModelField& row, float value)
{
    auto& solo = static_cast<SynthGlobalData*> (model)->soloOscillator;
    const int n = row.unit;

    // Switching one oscillator's solo off clears the solo only when it is
    // that oscillator's.
    if (toSwitch (value))
    {
        solo = n;
    }
    else
    {
        // Test and clear are one atomic step, so a solo set by another thread in between is not
        // lost. With oscillator 2 soloed, switching off 0 finds 2 instead of the expected 0 and
        // changes nothing; switching off 2 stores -1.
        int expected = n;
        solo.compare_exchange_strong (expected, -1);
    }
}

// Replaces the base version so that the slot mask is kept along with the modulated flag. Both
// slots are read back from the record, so the result also covers the slot that did not change.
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

    // Translates the group into a mask index. Integer division pairs the interleaved mixer groups:
    // level group 4 gives 4 / 2 = 2, and pan group 3 gives 3 + 3 / 2 = 4, the second pan. Groups
    // without a case, such as portamento in group 8, get only the modulated flag.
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

// Works from the index alone and not from the table, so its ranges must agree with the switch in
// updateModulationFlags. An index in a gap, such as 8 to 13, finds no record and is ignored.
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

    // Bit 0 stands for slot 1 and bit 1 for slot 2: only slot 2 active gives 2, both give 3, none
    // gives 0.
    if (record != nullptr)
        record->slotMask = (slot1Active ? 1 : 0) + (slot2Active ? 2 : 0);
}

// An index outside 0..4 is ignored. Limiting happens here, so callers may pass raw numbers: 1.7 is
// kept as 1 and -0.2 as 0.
void SynthGlobalData::setPathPoint (int index, float x, float y) noexcept
{
    if (index < 0 || index >= numPathPoints)
        return;

    pathPoints[index].x = sanitisePathCoordinate ((double) x);
    pathPoints[index].y = sanitisePathCoordinate ((double) y);
}

void SynthGlobalData::restorePathPoints (const juce::XmlElement& state)
{
    // The first attribute stands for the whole set: without it the current points stay. With it
    // all five are overwritten, and a point whose attributes are absent moves to the centre.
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
    // Writes all five points every time, so rm_p1x is present for the check in restorePathPoints,
    // which must build the same names.
    for (int i = 0; i < numPathPoints; ++i)
    {
        const juce::String base = "rm_p" + juce::String (i + 1);
        state.setAttribute (base + "x", (double) pathPoints[i].x.load());
        state.setAttribute (base + "y", (double) pathPoints[i].y.load());
    }
}
