/*
 * Checks the model for settings shared by the whole synth: its long id list, start values, the
 * conversion of parameter values into fields, and a few rules with memory such as solo, change
 * flags and modulation slots. Changes go in through handlesParameter(), whose return value says
 * whether the id belongs to this model. The path points are handled apart from the parameters, set
 * directly and carried in attributes of an XML state. A fixture supplies a newly initialised model
 * to each test.
 */
#include "models/SynthGlobalData.h"

#include "ModelTestSupport.h"

#include <cmath>
#include <functional>

namespace
{
    struct SynthGlobalDataTest : ::testing::Test
    {
        SynthGlobalData model;
        void SetUp() override { model.initialise(); }
    };
}

TEST_F (SynthGlobalDataTest, IdListOrder)
{
    ASSERT_EQ (model.parameterIds.size(), 267);

    // Checks positions where one run of ids ends and another begins. A modulated value takes five
    // places, the value itself and then source and depth for two slots, so "synth_mixer_osc1pan"
    // follows at 5. Related ids are not always neighbours: "stepseqmenv1_mode" is at 40 and
    // "stepseqmenv3_mode" at 99.
    const std::pair<int, const char*> expected[] = {
        { 0, "synth_mixer_osc1" }, { 1, "synth_mixer_osc1_modsrc1" }, { 4, "synth_mixer_osc1_moddep2" },
        { 5, "synth_mixer_osc1pan" }, { 35, "synth_mixer_noisepan" }, { 40, "stepseqmenv1_mode" },
        { 42, "synth_port" }, { 47, "synth_portmode" }, { 49, "synth_voicenumb" }, { 60, "synth_oscsync" },
        { 61, "synth_vib_rate" }, { 81, "synth_vib_osc2dep" }, { 86, "oscmode" }, { 89, "synth_modosc_ctrl" },
        { 94, "synth_modosc_ctrl2" }, { 99, "stepseqmenv3_mode" }, { 100, "synth_masterboost" },
        { 105, "settings_modsrcmpstate1" }, { 111, "settings_modsrcmpstate7" }, { 113, "midioutonoff" },
        { 114, "vec_osc1_oct" }, { 115, "vec_osc1_tune" }, { 120, "vec_osc1_fine" }, { 125, "vec_osc1_vol" },
        { 130, "vec_osc1_pan" }, { 135, "vec_osc2_oct" }, { 197, "vec_osc4_pan_moddep2" }, { 198, "vec_osc_ctrlmode" },
        { 199, "vec_xy_xpos" }, { 209, "synth_vib_osc3dep" }, { 219, "vec_rotm_onoff" }, { 225, "vec_rotm_fspd" },
        { 237, "vec_path_gtime" }, { 242, "vec_path_gtimemul" }, { 243, "vec_path_itime1" }, { 252, "vec_path_itimemul5" },
        { 253, "vec_rotm_spdmul" }, { 254, "mulccassign" }, { 255, "vec_osc1_solo" }, { 259, "vec_osc1_ph" },
        { 263, "vec_osc1_phlinkdummy" }, { 266, "vec_osc4_phlink" },
    };

    for (const auto& e : expected)
        modeltest::expectIdAt (model, e.first, e.second);
}

TEST_F (SynthGlobalDataTest, ConstructionAndStartValues)
{
    // These values hold before any parameter arrives. Several differ from what is offered below,
    // such as 8 voices here and 6 there, so the second round of checks proves that the offer was
    // applied.
    EXPECT_EQ (model.voiceCount.load(), 8);
    EXPECT_EQ (model.modSourceOverride2.load(), 1);
    EXPECT_EQ (model.modSourceMapState[0].load(), 0);
    EXPECT_FLOAT_EQ (model.ppqPosition.load(), -1.0f);
    EXPECT_EQ (model.lastStartedVoice.load(), -1);
    EXPECT_FLOAT_EQ (model.bpm.load(), 120.0f);
    EXPECT_EQ (model.latencySamples.load(), -1);
    EXPECT_FALSE (model.latencyChanged.load());
    EXPECT_FALSE (model.transportRestarted.load());
    EXPECT_FALSE (model.positionJumped.load());
    EXPECT_FALSE (model.stateRestored.load());
    EXPECT_EQ (model.soloOscillator.load(), -1);
    // The same speed as the one reached below from the parameter value 0.211, so offering that
    // default changes nothing.
    EXPECT_FLOAT_EQ (model.rotationSpeedMultiplier.load(), 5.009f);
    EXPECT_FLOAT_EQ (model.pathPoints[1].x.load(), 0.0f);
    EXPECT_FLOAT_EQ (model.pathPoints[1].y.load(), 1.0f);
    EXPECT_FLOAT_EQ (model.pathPoints[4].x.load(), 1.0f);
    EXPECT_FLOAT_EQ (model.pathPoints[4].y.load(), 0.0f);

    // Catalogue defaults as the processor offers them at start-up.
    modeltest::offer (model, { { "synth_voicenumb", 6.0f }, { "pbrange_lo", 2.0f }, { "pbrange_hi", 2.0f },
                               { "synth_sub_oct", 1.0f }, { "settings_modsrc2", 0.0f }, { "synth_mixer_osc1", 1.0f },
                               { "synth_mixer_osc1pan", 0.5f }, { "vec_osc1_oct", 2.0f }, { "vec_rotm_spdmul", 0.211f },
                               { "synth_portmode", 1.0f }, { "synth_sub_onoff", 1.0f } });

    // The ids count from 1 to 7, while modSourceMapState is indexed from 0.
    for (int k = 1; k <= 7; ++k)
        EXPECT_TRUE (model.handlesParameter ("settings_modsrcmpstate" + juce::String (k), 1.0f));

    EXPECT_EQ (model.voiceCount.load(), 6);
    EXPECT_FLOAT_EQ (model.pitchBendDown.load(), 2.0f);
    EXPECT_FLOAT_EQ (model.pitchBendUp.load(), 2.0f);
    EXPECT_EQ (model.subOctave.load(), 1);
    EXPECT_EQ (model.modSourceOverride2.load(), 0);
    // The octave parameter is stored with 2 taken off, so the offered 2 means no shift.
    EXPECT_FLOAT_EQ (model.vectorOscs[0].octave.load(), 0.0f);
    // The parameter range 0..1 is spread over 1..20: 1 + 0.211 * 19 = 5.009. The small tolerance
    // allows for float rounding.
    EXPECT_NEAR (model.rotationSpeedMultiplier.load(), 5.009f, 1e-5f);
    EXPECT_TRUE (model.subEnabled.load());

    for (auto& s : model.modSourceMapState)
        EXPECT_EQ (s.load(), 1);
}

TEST_F (SynthGlobalDataTest, ChangesLandInTheirFields)
{
    struct Case { const char* id; float value; std::function<double()> read; double expected; };
    SynthGlobalData& m = model;
    // The cases run in order on one model, so the second "midioutonoff" turns off what the first
    // turned on. Both switch cases near the middle fix the threshold: 0.51 is on and 0.5 is off.
    // Mode and count fields drop the fraction, as in 4.9 to 4 and 180.9 to 180. Octaves are
    // shifted, so 0 reads -2, and the path time multipliers map 0 to 1 and 1 to 30.
    const Case cases[] = {
        { "oscmode", 4.9f, [&] { return m.oscMode.load(); }, 4 },
        { "synth_voicemode", 2.0f, [&] { return m.voiceMode.load(); }, 2 },
        { "synth_voicenumb", 14.0f, [&] { return m.voiceCount.load(); }, 14 },
        { "stepseqmenv2_mode", 1.7f, [&] { return m.stepSeqModes[1].load(); }, 1 },
        { "stepseqmenv3_mode", 2.0f, [&] { return m.stepSeqModes[2].load(); }, 2 },
        { "synth_transp", -12.0f, [&] { return m.transpose.load(); }, -12 },
        { "synth_fine", 33.0f, [&] { return m.fineTune.load(); }, 33 },
        { "synth_mastervol", 0.8f, [&] { return m.masterVolume.load(); }, 0.8f },
        { "synth_masterlim", 0.51f, [&] { return m.masterLimiter.load(); }, 1 },
        { "midioutonoff", 1.0f, [&] { return m.midiOutEnabled.load(); }, 1 },
        { "midioutonoff", 0.5f, [&] { return m.midiOutEnabled.load(); }, 0 },
        { "synth_sub_wave", 1.0f, [&] { return m.subWave.load(); }, 1 },
        { "synth_sub_master", 2.0f, [&] { return m.subMaster.load(); }, 2 },
        { "synth_oscsync", 1.0f, [&] { return m.oscSync.load(); }, 1 },
        { "synth_modosc_mode", 3.0f, [&] { return m.modOscMode.load(); }, 3 },
        { "synth_modosc_fmpunch", 1.0f, [&] { return m.modOscFmPunch.load(); }, 1 },
        { "settings_modsrc1", 1.0f, [&] { return m.modSourceOverride1.load(); }, 1 },
        { "settings_monomode", 1.0f, [&] { return m.monoMode.load(); }, 1 },
        { "settings_modsrcmpstate5", 0.0f, [&] { return m.modSourceMapState[4].load(); }, 0 },
        { "mulccassign", 1.0f, [&] { return m.multiCcAssign.load(); }, 1 },
        { "synth_port", 0.3f, [&] { return m.portamento.value.load(); }, 0.3f },
        { "synth_vib_rate", 0.7f, [&] { return m.vibratoRate.value.load(); }, 0.7f },
        { "synth_vib_osc4dep", 0.2f, [&] { return m.vibratoDepths[3].value.load(); }, 0.2f },
        { "synth_mixer_osc3", 0.6f, [&] { return m.mixerLevels[2].value.load(); }, 0.6f },
        { "synth_mixer_noise", 0.4f, [&] { return m.noiseLevel.value.load(); }, 0.4f },
        { "synth_mixer_osc2pan", 0.0f, [&] { return m.mixerPans[1].value.load(); }, 0.000001f },
        { "synth_mixer_noisepan", 1.0f, [&] { return m.noisePan.value.load(); }, 0.999999f },
        { "synth_mixer_osc1pan", 0.5f, [&] { return m.mixerPans[0].value.load(); }, 0.5f },
        { "vec_osc3_oct", 0.0f, [&] { return m.vectorOscs[2].octave.load(); }, -2 },
        { "vec_osc2_tune", -5.0f, [&] { return m.vectorOscs[1].tune.value.load(); }, -5 },
        { "vec_osc4_fine", 0.25f, [&] { return m.vectorOscs[3].fine.value.load(); }, 0.25f },
        { "vec_osc1_vol", 0.3f, [&] { return m.vectorOscs[0].volume.value.load(); }, 0.3f },
        { "vec_osc4_pan", 1.0f, [&] { return m.vectorOscs[3].pan.value.load(); }, 0.999999f },
        { "vec_osc3_ph", 180.9f, [&] { return m.vectorOscs[2].phasePosition.load(); }, 180 },
        { "vec_osc3_phlink", 0.0f, [&] { return m.vectorOscs[2].phaseLink.load(); }, 0 },
        { "vec_xy_ypos", 0.1f, [&] { return m.vectorY.value.load(); }, 0.1f },
        { "vec_path_gtimemul", 0.0f, [&] { return m.pathGlobalTimeMultiplier.load(); }, 1 },
        { "vec_path_gtimemul", 1.0f, [&] { return m.pathGlobalTimeMultiplier.load(); }, 30 },
        { "vec_path_itime3", 0.4f, [&] { return m.pathSegments[2].time.load(); }, 0.4f },
        { "vec_path_itimemul5", 1.0f, [&] { return m.pathSegments[4].timeMultiplier.load(); }, 30 },
        { "vec_rotm_spdmul", 1.0f, [&] { return m.rotationSpeedMultiplier.load(); }, 20 },
        { "vec_rotm_syncspd", 7.0f, [&] { return m.rotationSyncSpeed.load(); }, 7 },
        { "vec_rotm_wid", 0.9f, [&] { return m.rotationWidth.value.load(); }, 0.9f },
        { "vec_path_mode", 2.0f, [&] { return m.pathMode.load(); }, 2 },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (model.handlesParameter (c.id, c.value)) << c.id;
        // The value is printed along with the id because some ids occur twice in the table.
        EXPECT_NEAR (c.read(), c.expected, 1e-6) << c.id << " = " << c.value;
    }
}

TEST_F (SynthGlobalDataTest, PhaseLinkDummyIsTakenAndIgnored)
{
    // The id is accepted so that it counts as handled. Phase link starts on, so the 0 sent here
    // would be visible if it were stored.
    EXPECT_TRUE (model.handlesParameter ("vec_osc1_phlinkdummy", 0.0f));
    EXPECT_TRUE (model.vectorOscs[0].phaseLink.load());
}

TEST_F (SynthGlobalDataTest, MasterBoostRaisesItsChangeFlag)
{
    EXPECT_FALSE (model.masterBoostChanged.load());
    model.handlesParameter ("synth_masterboost", 1.0f);
    EXPECT_TRUE (model.masterBoost.load());
    EXPECT_TRUE (model.masterBoostChanged.load());
    // The flag stays up until its reader clears it. Clearing it here shows that switching the
    // boost off raises it again, just as switching it on did.
    model.masterBoostChanged = false;
    model.handlesParameter ("synth_masterboost", 0.0f);
    EXPECT_TRUE (model.masterBoostChanged.load());
}

TEST_F (SynthGlobalDataTest, SoloSwitches)
{
    model.handlesParameter ("vec_osc2_solo", 1.0f);
    model.handlesParameter ("vec_osc3_solo", 1.0f);
    // One oscillator is soloed at a time and the latest wins: index 2 replaces index 1.
    EXPECT_EQ (model.soloOscillator.load(), 2);
    // Switching off an oscillator that no longer holds the solo must not cancel the one that does.
    model.handlesParameter ("vec_osc2_solo", 0.0f);
    EXPECT_EQ (model.soloOscillator.load(), 2);
    model.handlesParameter ("vec_osc3_solo", 0.0f);
    // Switching off the current one returns to -1, meaning no solo.
    EXPECT_EQ (model.soloOscillator.load(), -1);
}

TEST_F (SynthGlobalDataTest, SlotMasksAndModulatedFlags)
{
    model.handlesParameter ("synth_mixer_osc2_modsrc2", 4.0f);
    // A source without a depth does not make a slot active; it takes both.
    EXPECT_EQ (model.mixerLevels[1].slotMask.load(), 0);
    model.handlesParameter ("synth_mixer_osc2_moddep2", 0.3f);
    // The mask has one bit for each slot, 1 for the first and 2 for the second, so both together
    // give 3.
    EXPECT_EQ (model.mixerLevels[1].slotMask.load(), 2);
    EXPECT_TRUE (model.mixerLevels[1].modulated.load());
    model.handlesParameter ("synth_mixer_osc2_modsrc1", 8.0f);
    // A negative depth counts as active too, since the test is for non-zero and not for positive.
    model.handlesParameter ("synth_mixer_osc2_moddep1", -1.0f);
    EXPECT_EQ (model.mixerLevels[1].slotMask.load(), 3);
    model.handlesParameter ("synth_mixer_osc2_moddep2", 0.0f);
    EXPECT_EQ (model.mixerLevels[1].slotMask.load(), 1);
    model.handlesParameter ("synth_mixer_osc2_moddep1", 0.0f);
    // Both sources are still set at this point. The depths alone being 0 empties the mask and
    // clears the modulated flag.
    EXPECT_EQ (model.mixerLevels[1].slotMask.load(), 0);
    EXPECT_FALSE (model.mixerLevels[1].modulated.load());

    // Vector oscillator volume and pan masks belong to their own oscillator.
    model.handlesParameter ("vec_osc3_pan_modsrc1", 9.0f);
    model.handlesParameter ("vec_osc3_pan_moddep1", 0.5f);
    EXPECT_EQ (model.vectorOscs[2].pan.slotMask.load(), 1);
    EXPECT_TRUE (model.vectorOscs[2].pan.modulated.load());
    EXPECT_EQ (model.vectorOscs[1].pan.slotMask.load(), 0);
    EXPECT_EQ (model.vectorOscs[3].pan.slotMask.load(), 0);

    model.handlesParameter ("synth_modosc_ctrl2_modsrc2", 20.0f);
    // NaN does not compare equal to 0, so a NaN depth switches the slot on.
    model.handlesParameter ("synth_modosc_ctrl2_moddep2", std::nanf (""));
    EXPECT_EQ (model.modOscControl2.slotMask.load(), 2);

    // Groups without a mask only get the flag.
    model.handlesParameter ("vec_rotm_fspd_modsrc1", 3.0f);
    model.handlesParameter ("vec_rotm_fspd_moddep1", -0.01f);
    EXPECT_TRUE (model.rotationFreeSpeed.modulated.load());
    EXPECT_EQ (model.rotationFreeSpeed.slotMask.load(), 0);

    // A source of 0 with any depth leaves the slot off.
    model.handlesParameter ("synth_vib_fade_moddep1", 0.5f);
    EXPECT_FALSE (model.vibratoFade.modulated.load());

    // A change of the value does not touch the flags.
    model.handlesParameter ("synth_mixer_noise_modsrc1", 2.0f);
    model.handlesParameter ("synth_mixer_noise_moddep1", 0.2f);
    // Lowered by hand although slot 1 is active. If a change of the value worked out the flag
    // anew, it would come back as true.
    model.noiseLevel.modulated = false;
    model.handlesParameter ("synth_mixer_noise", 0.9f);
    EXPECT_FALSE (model.noiseLevel.modulated.load());
}

TEST_F (SynthGlobalDataTest, UnknownIdsAndBadValues)
{
    EXPECT_FALSE (model.handlesParameter ("synth_osc1_wave", 1.0f));
    // Ids are matched with regard to case, so "OSCMODE" is not "oscmode".
    EXPECT_FALSE (model.handlesParameter ("OSCMODE", 1.0f));

    // Converting NaN or a number far beyond the integer range directly to int is undefined in C++,
    // so both need a settled result. NaN gives 0, and 1.0e30 must at least stay positive and not
    // wrap round.
    model.handlesParameter ("synth_voicenumb", std::nanf (""));
    EXPECT_EQ (model.voiceCount.load(), 0);
    model.handlesParameter ("oscmode", 1.0e30f);
    EXPECT_GT (model.oscMode.load(), 0);
    model.handlesParameter ("synth_mixer_osc1pan", std::nanf (""));
    // NaN ends at the lower pan limit, so it does not get into the stored value.
    EXPECT_FLOAT_EQ (model.mixerPans[0].value.load(), SynthGlobalData::panMinimum);
}

TEST_F (SynthGlobalDataTest, PathPointsFromAndToState)
{
    juce::XmlElement state ("TORVIN");
    // Attribute names count from 1 and the array from 0, so point 2 is stored as "rm_p3x" and
    // "rm_p3y".
    model.setPathPoint (2, 0.25f, 0.75f);
    model.storePathPoints (state);
    EXPECT_DOUBLE_EQ (state.getDoubleAttribute ("rm_p3x"), 0.25);
    EXPECT_DOUBLE_EQ (state.getDoubleAttribute ("rm_p3y"), 0.75);

    SynthGlobalData other;
    other.restorePathPoints (state);
    EXPECT_FLOAT_EQ (other.pathPoints[2].x.load(), 0.25f);
    EXPECT_FLOAT_EQ (other.pathPoints[2].y.load(), 0.75f);

    // Without "rm_p1x" nothing is read; missing ones read 0.5; bad ones are kept in 0..1.
    juce::XmlElement partial ("TORVIN");
    partial.setAttribute ("rm_p2x", 0.1);
    other.restorePathPoints (partial);
    // Point 1 keeps its start value 0 and not the 0.1 in the state, because "rm_p1x" decides
    // whether the points are read at all.
    EXPECT_FLOAT_EQ (other.pathPoints[1].x.load(), 0.0f);

    juce::XmlElement bad ("TORVIN");
    // Present but not a usable number: the presence of the attribute lets reading go ahead, and
    // the value must still end up finite and within 0..1.
    bad.setAttribute ("rm_p1x", "nan");
    bad.setAttribute ("rm_p1y", 7.0);
    bad.setAttribute ("rm_p2x", "inf");
    other.restorePathPoints (bad);
    EXPECT_TRUE (std::isfinite (other.pathPoints[0].x.load()));
    EXPECT_GE (other.pathPoints[0].x.load(), 0.0f);
    EXPECT_LE (other.pathPoints[0].x.load(), 1.0f);
    // 7 is limited to the upper end of the range.
    EXPECT_FLOAT_EQ (other.pathPoints[0].y.load(), 1.0f);
    EXPECT_TRUE (std::isfinite (other.pathPoints[1].x.load()));
    // "rm_p5y" is missing from this state, so the 0 this point started with is replaced by 0.5.
    EXPECT_FLOAT_EQ (other.pathPoints[4].y.load(), 0.5f);
}
