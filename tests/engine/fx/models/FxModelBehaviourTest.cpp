/*
 * Feeds the effect models values by parameter id and checks the atomics they land in, the order of
 * the id lists, and the properties writeToState leaves in the state tree. Most tests call
 * initialise first, since that sets up the ids and an empty tree; the start-value tests leave it
 * out on purpose. A second group covers the exchanges with a display, where one side publishes and
 * sets a flag and the other takes the data and clears it. Id positions and property order are
 * checked separately because the two orders differ.
 */
#include <cmath>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "FxModelTestRows.h"

namespace
{
// A ValueTree keeps properties in the order they were first set, so this list shows the order of
// the writes as well as the names.
std::vector<std::string> propertyNames (const juce::ValueTree& tree)
{
    std::vector<std::string> names;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.push_back (tree.getPropertyName (i).toString().toStdString());
    return names;
}

// The models hold atomics and so cannot be moved or copied; the pointer lets a model be
// initialised here and then handed to the test.
template <typename Model>
std::unique_ptr<Model> initialised()
{
    auto model = std::make_unique<Model>();
    model->initialise();
    return model;
}
} // namespace

// ---------------------------------------------------------------- base

TEST (FxDataModelBase, TempoKeepsItsReciprocal)
{
    // The stored reciprocal is per beat per minute, without a factor of 60: a tempo of 60 gives
    // 1/60. At 0.5 the true reciprocal would be 2, which is limited to 1.
    FxDelayData model;

    model.setTempo (60.0);
    EXPECT_FLOAT_EQ (model.bpm.load(), 60.0f);
    EXPECT_FLOAT_EQ (model.inverseBpm.load(), 1.0f / 60.0f);

    // The reciprocal never exceeds 1.
    model.setTempo (0.5);
    EXPECT_FLOAT_EQ (model.bpm.load(), 0.5f);
    EXPECT_FLOAT_EQ (model.inverseBpm.load(), 1.0f);

    // Tempos that are not finite positive numbers are ignored.
    model.setTempo (std::nan (""));
    model.setTempo (0.0);
    model.setTempo (-120.0);
    model.setTempo (std::numeric_limits<double>::infinity());
    // Both fields must still hold the values from the 0.5 call, which shows that a rejected tempo
    // changes neither of them.
    EXPECT_FLOAT_EQ (model.bpm.load(), 0.5f);
    EXPECT_FLOAT_EQ (model.inverseBpm.load(), 1.0f);
}

// Here both sources come before both depths. The state tree uses another order, source 1, depth 1,
// source 2, depth 2, so an index from one cannot be used in the other.
TEST (FxDataModelBase, SlotIdsInListOrder)
{
    EXPECT_EQ (FxDataModelBase::slotId ("fx_delay_time", 0), "fx_delay_time_modsrc1");
    EXPECT_EQ (FxDataModelBase::slotId ("fx_delay_time", 1), "fx_delay_time_modsrc2");
    EXPECT_EQ (FxDataModelBase::slotId ("fx_delay_time", 2), "fx_delay_time_moddep1");
    EXPECT_EQ (FxDataModelBase::slotId ("fx_delay_time", 3), "fx_delay_time_moddep2");
}

// The arguments after the value are source 1, source 2, depth 1, depth 2, while the properties are
// written pairwise per slot. Distinct numbers are passed so that a swap of any two would show.
TEST (FxDataModelBase, WriteModulatedParamSetsValueThenSlotsInOrder)
{
    auto model = initialised<FxDelayData>();
    model->writeModulatedParam ("fx_delay_time", 0.25f, 8, 20, -0.5f, 1.0f);

    const auto& tree = model->moduleState;
    EXPECT_EQ (propertyNames (tree), (std::vector<std::string> { "fx_delay_time", "fx_delay_time_modsrc1", "fx_delay_time_moddep1",
                                                                 "fx_delay_time_modsrc2", "fx_delay_time_moddep2" }));
    // The float value is stored as a double property. 0.25 and the depths are exact in binary, so
    // they survive the conversion and can be compared without a tolerance.
    EXPECT_TRUE (tree["fx_delay_time"].isDouble());
    EXPECT_DOUBLE_EQ ((double) tree["fx_delay_time"], 0.25);
    EXPECT_EQ ((int) tree["fx_delay_time_modsrc1"], 8);
    EXPECT_EQ ((int) tree["fx_delay_time_modsrc2"], 20);
    EXPECT_DOUBLE_EQ ((double) tree["fx_delay_time_moddep1"], -0.5);
    EXPECT_DOUBLE_EQ ((double) tree["fx_delay_time_moddep2"], 1.0);
}

TEST (FxDataModelBase, InitialiseStartsAFreshStateTree)
{
    auto model = initialised<FxChorusData>();
    model->writeToState();
    // Without properties in the tree beforehand, the check for an empty tree after the second
    // initialise would prove nothing.
    ASSERT_GT (model->moduleState.getNumProperties(), 0);

    model->initialise();
    EXPECT_EQ (model->moduleState.getType().toString(), "AudioFX_Chorus");
    EXPECT_EQ (model->moduleState.getNumProperties(), 0);
    // This is the second initialise on the same model. An odd count cannot come from one list
    // appended to itself, so the ids were not simply added again.
    EXPECT_EQ (model->parameterIds.size(), 21);
}

// The source is set to a nonzero value first, so the depth alone decides the result: the NaN is
// dropped, depth stays 0 and the parameter does not count as modulated.
TEST (FxDataModelBase, NaNDepthDoesNotReachTheModel)
{
    auto model = initialised<FxChorusData>();
    model->handlesParameter ("fx_chorus_rate_modsrc1", 3.0f);
    model->handlesParameter ("fx_chorus_rate_moddep1", std::nanf (""));

    const auto& p = model->mod[FxChorusData::Rate];
    EXPECT_FLOAT_EQ (p.depth1.load(), 0.0f);
    EXPECT_FALSE (p.modulated.load());
}

// ---------------------------------------------------------------- start values

struct StartValueCase
{
    const char* name;
    // Reads go through a function so that atomics of float, int, bool and double type can share
    // one table, each converted to float.
    std::function<float()> read;
    float expected;
};

// initialise is not called here, so these values must come from construction. The readers capture
// the models by reference, which is why the models are declared before the table.
TEST (FxModelStartValues, ConstructionValuesBeforeAnyParameter)
{
    FxDelayData delay;
    FxReverbData reverb;
    FxSvfData svf;
    FxGateData gate;
    FxLofiDelayData lofiDelay;
    FxFlangerData flanger;
    FxTrePanData trePan;
    EqData eq;

    const StartValueCase cases[] = {
        { "delay time", [&] { return delay.mod[FxDelayData::Time].value.load(); }, 0.5f },
        { "delay lr", [&] { return delay.mod[FxDelayData::LrRatio].value.load(); }, 0.0f },
        { "delay lp", [&] { return delay.mod[FxDelayData::LowPass].value.load(); }, 1.0f },
        { "delay mix", [&] { return delay.mod[FxDelayData::Mix].value.load(); }, 0.5f },
        { "delay sync", [&] { return (float) delay.syncMode.load(); }, 0.0f },
        { "reverb depth", [&] { return reverb.mod[FxReverbData::Depth].value.load(); }, 0.1f },
        { "reverb low-pass", [&] { return reverb.mod[FxReverbData::LowPass].value.load(); }, 1.0f },
        { "svf cutoff", [&] { return svf.mod[FxSvfData::Cutoff].value.load(); }, 0.9f },
        { "svf release", [&] { return svf.mod[FxSvfData::EnvRelease].value.load(); }, 0.15f },
        { "gate threshold", [&] { return gate.mod[FxGateData::Threshold].value.load(); }, 0.8728f },
        { "gate hold", [&] { return gate.mod[FxGateData::Hold].value.load(); }, 0.1f },
        { "lofi delay bits", [&] { return lofiDelay.mod[FxLofiDelayData::Bits].value.load(); }, 0.5f },
        { "lofi delay lofi lp", [&] { return lofiDelay.mod[FxLofiDelayData::LofiLowPass].value.load(); }, 1.0f },
        { "flanger feedback", [&] { return flanger.mod[FxFlangerData::Feedback].value.load(); }, 0.5f },
        { "flanger invert", [&] { return flanger.invert.load() ? 1.0f : 0.0f; }, 0.0f },
        { "trepan depth", [&] { return trePan.mod[FxTrePanData::Depth].value.load(); }, 1.0f },
        { "trepan start position", [&] { return (float) trePan.transportStartPosition.load(); }, -1.0f },
        { "eq low freq", [&] { return eq.mod[EqData::LowFreq].value.load(); }, 0.5f },
        { "eq low gain", [&] { return eq.mod[EqData::LowGain].value.load(); }, 0.0f },
        { "eq low-pass", [&] { return eq.lowPass.load(); }, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (c.read(), c.expected) << c.name;
}

// ---------------------------------------------------------------- delay

TEST (FxDelayData, OnOffRequestsAResetEveryTime)
{
    auto model = initialised<FxDelayData>();
    // The flag has to start clear, or the checks after the on/off writes could pass without the
    // model doing anything.
    ASSERT_FALSE (model->needsReset.load());

    model->handlesParameter ("fx_delay_time", 0.3f);
    model->handlesParameter ("fx_delay_mix_exp", 1.0f);
    EXPECT_FALSE (model->needsReset.load());

    // This write switches the unit off and asks for a reset at once; the time and mix curve writes
    // before it must not.
    model->handlesParameter ("fx_delay_onoff", 0.0f);
    EXPECT_TRUE (model->needsReset.load());
    EXPECT_FALSE (model->isOn.load());

    // The engine clears it; the next switch (even to the same value) sets it again.
    model->needsReset = false;
    model->handlesParameter ("fx_delay_onoff", 0.0f);
    EXPECT_TRUE (model->needsReset.load());

    model->needsReset = false;
    model->handlesParameter ("fx_delay_onoff", 1.0f);
    EXPECT_TRUE (model->needsReset.load());
    EXPECT_TRUE (model->isOn.load());
}

// The reverse delay reports its switch through onOffChanged instead, and its needsReset stays
// clear. Code waiting on needsReset would miss this switch.
TEST (FxDelayData, OtherDelaysDoNotRequestAReset)
{
    auto rev = initialised<FxRevDelayData>();
    rev->handlesParameter ("fx_revdelay_onoff", 0.0f);
    EXPECT_FALSE (rev->needsReset.load());
    EXPECT_TRUE (rev->onOffChanged.load());
}

TEST (FxDelayData, PlainFieldsFollowTheirIds)
{
    auto model = initialised<FxDelayData>();

    // 2.9 becomes 2 because a choice drops its fraction and is not rounded. For the switches, 0.6
    // reads as on while exactly 0.5 reads as off.
    model->handlesParameter ("fx_delay_sync", 2.9f);
    model->handlesParameter ("fx_delay_xfb", 1.0f);
    model->handlesParameter ("fx_delay_ppong", 0.6f);
    model->handlesParameter ("fx_delay_mix_exp", 0.5f);
    model->handlesParameter ("fx_delay_lp", 0.7528f);

    EXPECT_EQ (model->syncMode.load(), 2);
    EXPECT_TRUE (model->crossFeedback.load());
    EXPECT_TRUE (model->pingPong.load());
    EXPECT_FALSE (model->mixCurve.load());
    EXPECT_FLOAT_EQ (model->mod[FxDelayData::LowPass].value.load(), 0.7528f);
    // The high-pass was never written, so its 0 shows that the low-pass id did not reach the
    // neighbouring group.
    EXPECT_FLOAT_EQ (model->mod[FxDelayData::HighPass].value.load(), 0.0f);

    // Choices truncate towards zero and never leave the int range.
    model->handlesParameter ("fx_delay_sync", -0.7f);
    EXPECT_EQ (model->syncMode.load(), 0);
    // Casting 1.0e20 straight to int32_t is undefined in C++, so the model has to limit the value
    // before it converts; the result is the largest int.
    model->handlesParameter ("fx_delay_sync", 1.0e20f);
    EXPECT_EQ (model->syncMode.load(), std::numeric_limits<int32_t>::max());
}

TEST (FxDelayData, WriteToStateOrderAndTypes)
{
    auto model = initialised<FxDelayData>();
    model->handlesParameter ("fx_delay_sync", 3.0f);
    model->handlesParameter ("fx_delay_ppong", 1.0f);
    model->handlesParameter ("fx_delay_time", 0.55f);
    model->handlesParameter ("fx_delay_time_modsrc2", 14.0f);
    model->handlesParameter ("fx_delay_time_moddep2", -0.25f);
    model->writeToState();

    const auto names = propertyNames (model->moduleState);
    // Three plain choices come first, then groups of five properties: a value and two source and
    // depth pairs. 3 + 6 x 5 gives 33.
    ASSERT_EQ (names.size(), 33u);
    EXPECT_EQ (std::vector<std::string> (names.begin(), names.begin() + 8),
               (std::vector<std::string> { "fx_delay_sync", "fx_delay_xfb", "fx_delay_ppong", "fx_delay_time",
                                           "fx_delay_time_modsrc1", "fx_delay_time_moddep1", "fx_delay_time_modsrc2",
                                           "fx_delay_time_moddep2" }));
    EXPECT_EQ (names.back(), "fx_delay_mix_moddep2");

    const auto& tree = model->moduleState;
    EXPECT_TRUE (tree["fx_delay_sync"].isInt());
    EXPECT_EQ ((int) tree["fx_delay_sync"], 3);
    EXPECT_TRUE (tree["fx_delay_xfb"].isBool());
    EXPECT_FALSE ((bool) tree["fx_delay_xfb"]);
    EXPECT_TRUE ((bool) tree["fx_delay_ppong"]);
    // 0.55 has no exact float form, so the stored double differs slightly from the literal and
    // needs a tolerance; the depth -0.25 is exact.
    EXPECT_NEAR ((double) tree["fx_delay_time"], 0.55, 1e-6);
    EXPECT_EQ ((int) tree["fx_delay_time_modsrc2"], 14);
    EXPECT_DOUBLE_EQ ((double) tree["fx_delay_time_moddep2"], -0.25);
    // The on/off switch and the mix curve are accepted as parameters but are not written to the
    // state by the model.
    EXPECT_FALSE (tree.hasProperty ("fx_delay_onoff"));
    EXPECT_FALSE (tree.hasProperty ("fx_delay_mix_exp"));
}

// A modulated parameter takes five ids, its own and four slots. The rate group therefore fills 34
// to 38 and the depth group 39 to 43, which puts the wave at 44. In the state the wave moves
// forward to index 3, ahead of the groups.
TEST (FxModDelayData, ModulationGroupsAfterPingPong)
{
    auto model = initialised<FxModDelayData>();
    EXPECT_EQ (model->parameterIds[33], "fx_moddelay_ppong");
    EXPECT_EQ (model->parameterIds[34], "fx_moddelay_mrate");
    EXPECT_EQ (model->parameterIds[44], "fx_moddelay_mwave");

    model->handlesParameter ("fx_moddelay_mdep", 0.7f);
    model->handlesParameter ("fx_moddelay_mwave", 1.0f);
    EXPECT_FLOAT_EQ (model->mod[FxModDelayData::ModDepth].value.load(), 0.7f);
    EXPECT_EQ (model->modWave.load(), 1);

    model->writeToState();
    const auto names = propertyNames (model->moduleState);
    EXPECT_EQ (names[3], "fx_moddelay_mwave");
    EXPECT_EQ (names.back(), "fx_moddelay_mdep_moddep2");
}

// Three groups of five start at 33, so the last one begins at 48 and ping-pong follows at 53. The
// tune value -7 is stored as given and is not limited to 0..1.
TEST (FxGrainDelayData, PitchGroupsSitBetweenMixAndPingPong)
{
    auto model = initialised<FxGrainDelayData>();
    EXPECT_EQ (model->parameterIds[33], "fx_graindelay_tune");
    EXPECT_EQ (model->parameterIds[48], "fx_graindelay_ptchrnd");
    EXPECT_EQ (model->parameterIds[53], "fx_graindelay_ppong");

    model->handlesParameter ("fx_graindelay_tune", -7.0f);
    model->handlesParameter ("fx_graindelay_ppong", 1.0f);
    EXPECT_FLOAT_EQ (model->mod[FxGrainDelayData::Tune].value.load(), -7.0f);
    EXPECT_TRUE (model->pingPong.load());
}

// The mode comes after the bit depth in the id list, ten places on, but is written to the state at
// index 3. Saved order must not be derived from the id list.
TEST (FxLofiDelayData, ModeAndBitDepth)
{
    auto model = initialised<FxLofiDelayData>();
    EXPECT_EQ (model->parameterIds[34], "fx_lofidelay_bit");
    EXPECT_EQ (model->parameterIds[44], "fx_lofidelay_mode");

    model->handlesParameter ("fx_lofidelay_mode", 2.0f);
    model->handlesParameter ("fx_lofidelay_bit", 0.4f);
    EXPECT_EQ (model->mode.load(), 2);
    EXPECT_FLOAT_EQ (model->mod[FxLofiDelayData::Bits].value.load(), 0.4f);

    model->writeToState();
    EXPECT_EQ (propertyNames (model->moduleState)[3], "fx_lofidelay_mode");
    EXPECT_EQ ((int) model->moduleState["fx_lofidelay_mode"], 2);
}

// ---------------------------------------------------------------- reverb, svf, formant

TEST (FxReverbData, GroupNumbersFollowTheIdList)
{
    auto model = initialised<FxReverbData>();
    model->handlesParameter ("fx_reverb_gain", 0.3f);
    model->handlesParameter ("fx_reverb_rate_modsrc1", 9.0f);
    model->handlesParameter ("fx_reverb_rate_moddep1", 0.2f);
    model->handlesParameter ("fx_reverb_mix_exp", 1.0f);

    // Plain numbers are used here to tie the group index to the id list: gain is group 3 and rate
    // is group 7. Inserting a group before them would shift both.
    EXPECT_FLOAT_EQ (model->mod[3].value.load(), 0.3f);
    EXPECT_TRUE (model->mod[7].modulated.load());
    // Guards against the rate slots landing in another group.
    EXPECT_FALSE (model->mod[FxReverbData::Depth].modulated.load());
    EXPECT_TRUE (model->mixCurve.load());
}

// Dry/wet and the side-chain switch reach their fields like the others but are left out of the
// state, so a tree from writeToState cannot restore them.
TEST (FxSvfData, FieldsAndState)
{
    auto model = initialised<FxSvfData>();
    model->handlesParameter ("fx_svf_ftype", 2.0f);
    model->handlesParameter ("fx_svf_sc", 1.0f);
    model->handlesParameter ("fx_svf_dw", 0.4f);
    model->handlesParameter ("fx_svf_envdep", -0.6f);
    EXPECT_EQ (model->filterType.load(), 2);
    EXPECT_TRUE (model->sideChain.load());
    EXPECT_FLOAT_EQ (model->mod[FxSvfData::DryWet].value.load(), 0.4f);
    EXPECT_FLOAT_EQ (model->mod[FxSvfData::EnvDepth].value.load(), -0.6f);

    model->writeToState();
    const auto names = propertyNames (model->moduleState);
    EXPECT_EQ (names.front(), "fx_svf_ftype");
    EXPECT_EQ (names.back(), "fx_svf_envrel_moddep2");
    EXPECT_FALSE (model->moduleState.hasProperty ("fx_svf_dw"));
    EXPECT_FALSE (model->moduleState.hasProperty ("fx_svf_sc"));
}

// Taking succeeds once per update, since it clears the flag; reading ignores that flag and hands
// back the last published list. A new model starts flagged, so its first take succeeds with an
// empty list, while a read from it fails.
TEST (FxSvfData, DisplayCoefficientsExchange)
{
    FxSvfData model;
    juce::Array<float> taken;

    // Nothing published yet: the first take returns the empty list.
    EXPECT_TRUE (model.takeDisplayCoefficients (taken));
    EXPECT_TRUE (taken.isEmpty());
    EXPECT_FALSE (model.takeDisplayCoefficients (taken));

    juce::Array<float> fresh { 1.0f, 2.0f, 3.0f, 1.0f, 0.5f, 0.25f };
    model.publishDisplayCoefficients (fresh);
    EXPECT_TRUE (model.displayUpdated.load());
    EXPECT_TRUE (model.takeDisplayCoefficients (taken));
    EXPECT_EQ (taken, (juce::Array<float> { 1.0f, 2.0f, 3.0f, 1.0f, 0.5f, 0.25f }));
    EXPECT_FALSE (model.displayUpdated.load());
    EXPECT_FALSE (model.takeDisplayCoefficients (taken));

    // A reader that has none yet (a display just made) gets the last list anyway.
    juce::Array<float> fresh2;
    EXPECT_TRUE (model.readDisplayCoefficients (fresh2));
    EXPECT_EQ (fresh2, taken);
    EXPECT_FALSE (FxSvfData().readDisplayCoefficients (fresh2)) << "nothing published yet";
}

// A new model already has vowel 0 waiting to be reported. The variable starts at -1 so that the 0
// is known to come from takeVowel and not from the test; afterwards one report gives one
// successful take.
TEST (FxFormantData, VowelReport)
{
    auto model = initialised<FxFormantData>();
    model->handlesParameter ("fx_formant_char", 2.0f);
    EXPECT_EQ (model->character.load(), 2);

    int32_t vowel = -1;
    EXPECT_TRUE (model->takeVowel (vowel));
    EXPECT_EQ (vowel, 0);
    EXPECT_FALSE (model->takeVowel (vowel));

    model->reportVowel (3);
    EXPECT_TRUE (model->takeVowel (vowel));
    EXPECT_EQ (vowel, 3);
    EXPECT_FALSE (model->takeVowel (vowel));

    model->writeToState();
    EXPECT_EQ (propertyNames (model->moduleState).front(), "fx_formant_char");
    EXPECT_TRUE (model->moduleState["fx_formant_char"].isInt());
}

// ---------------------------------------------------------------- EQ

TEST (EqData, OwnIdListOrder)
{
    auto model = initialised<EqData>();
    const auto& ids = model->getEqParameterIds();

    // The 33 ids are the on/off switch, 6 band values, 6 x 4 = 24 modulation slots and the two
    // outer filters.
    ASSERT_EQ (ids.size(), 33);
    EXPECT_EQ (ids, model->parameterIds);

    const char* const head[] = { "fx_eq3_onoff", "fx_eq3_lofreq", "fx_eq3_logain", "fx_eq3_midfreq",
                                 "fx_eq3_midgain", "fx_eq3_hifreq", "fx_eq3_higain" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (ids[i], head[i]);

    // The slots run through the gains first and then the frequencies, although the band ids above
    // alternate between frequency and gain. Index 12 is the first frequency slot, after 3 gains x
    // 4 slots.
    const auto& slots = model->getModSlotIds();
    ASSERT_EQ (slots.size(), 24);
    EXPECT_EQ (slots[0], "fx_eq3_logain_modsrc1");
    EXPECT_EQ (slots[3], "fx_eq3_logain_moddep2");
    EXPECT_EQ (slots[4], "fx_eq3_midgain_modsrc1");
    EXPECT_EQ (slots[12], "fx_eq3_lofreq_modsrc1");
    EXPECT_EQ (slots[23], "fx_eq3_hifreq_moddep2");

    // The slot list is embedded unchanged in the full list, after the switch and the six band
    // values, hence the offset of 7.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ (ids[7 + i], slots[i]);

    EXPECT_EQ (ids[31], "fx_eq3_hp");
    EXPECT_EQ (ids[32], "fx_eq3_lp");
}

// The return value tells whether the id was found: a known id gives true and stores the value,
// while an id of another effect gives false.
TEST (EqData, HandlesParameterSearchesItsOwnList)
{
    auto model = initialised<EqData>();

    // The base list does not decide: emptied, the EQ still answers.
    model->parameterIds.clear();
    EXPECT_TRUE (model->handlesParameter ("fx_eq3_midgain", -0.5f));
    EXPECT_FLOAT_EQ (model->mod[EqData::MidGain].value.load(), -0.5f);
    EXPECT_FALSE (model->handlesParameter ("fx_delay_time", 0.5f));

    // Before initialise the EQ holds no id.
    EqData fresh;
    EXPECT_FALSE (fresh.handlesParameter ("fx_eq3_onoff", 1.0f));
}

TEST (EqData, ValuesReachTheirBands)
{
    auto model = initialised<EqData>();

    struct Case { const char* id; EqData::Group group; float value; };
    const Case cases[] = {
        { "fx_eq3_lofreq", EqData::LowFreq, 0.11f },  { "fx_eq3_logain", EqData::LowGain, -0.22f },
        { "fx_eq3_midfreq", EqData::MidFreq, 0.33f }, { "fx_eq3_midgain", EqData::MidGain, 0.44f },
        { "fx_eq3_hifreq", EqData::HighFreq, 0.55f }, { "fx_eq3_higain", EqData::HighGain, -0.66f },
    };

    for (const auto& c : cases)
        model->handlesParameter (c.id, c.value);
    // The values are checked in a second pass, after all writes, so a write that disturbs another
    // band is caught. They differ from each other, which exposes two swapped bands.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (model->mod[c.group].value.load(), c.value) << c.id;

    model->handlesParameter ("fx_eq3_hp", 0.2f);
    model->handlesParameter ("fx_eq3_lp", 0.8f);
    EXPECT_FLOAT_EQ (model->highPass.load(), 0.2f);
    EXPECT_FLOAT_EQ (model->lowPass.load(), 0.8f);

    // A source and a nonzero depth are set on the second slot. Only the high frequency may become
    // modulated, not the high gain of the same band.
    model->handlesParameter ("fx_eq3_hifreq_modsrc2", 12.0f);
    model->handlesParameter ("fx_eq3_hifreq_moddep2", 0.3f);
    EXPECT_TRUE (model->mod[EqData::HighFreq].modulated.load());
    EXPECT_FALSE (model->mod[EqData::HighGain].modulated.load());
}

// Calling initialise again clears sources, depths and the modulated mark, but keeps the value.
// Code that expects a full return to the start values would find 0.5 still in place.
TEST (EqData, InitialiseClearsModulation)
{
    auto model = initialised<EqData>();
    model->handlesParameter ("fx_eq3_logain_modsrc1", 5.0f);
    model->handlesParameter ("fx_eq3_logain_moddep1", 0.5f);
    model->handlesParameter ("fx_eq3_logain", 0.5f);
    ASSERT_TRUE (model->mod[EqData::LowGain].modulated.load());

    model->initialise();
    const auto& p = model->mod[EqData::LowGain];
    EXPECT_EQ (p.source1.load(), 0);
    EXPECT_FLOAT_EQ (p.depth1.load(), 0.0f);
    EXPECT_FALSE (p.modulated.load());
    EXPECT_FLOAT_EQ (p.value.load(), 0.5f);
    EXPECT_EQ (model->getEqParameterIds().size(), 33);
}

// Six groups of five properties and the two outer filters make 32. The groups alternate frequency
// and gain from the low band up, so the high gain, sixth in line, starts at 5 x 5 = 25.
TEST (EqData, WriteToStateOrder)
{
    auto model = initialised<EqData>();
    model->handlesParameter ("fx_eq3_hp", 0.25f);
    model->writeToState();

    const auto names = propertyNames (model->moduleState);
    ASSERT_EQ (names.size(), 32u);
    EXPECT_EQ (names[0], "fx_eq3_lofreq");
    EXPECT_EQ (names[5], "fx_eq3_logain");
    EXPECT_EQ (names[25], "fx_eq3_higain");
    EXPECT_EQ (names[30], "fx_eq3_hp");
    EXPECT_EQ (names[31], "fx_eq3_lp");
    EXPECT_TRUE (model->moduleState["fx_eq3_hp"].isDouble());
    EXPECT_DOUBLE_EQ ((double) model->moduleState["fx_eq3_hp"], 0.25);
}

TEST (EqData, ResponseTableExchange)
{
    EqData model;
    std::array<double, EqData::responseSize> table;
    // Filled with -1, a value the model does not hold, so that the zeros found later must have
    // been written by takeResponse.
    table.fill (-1.0);

    // Fresh: 256 zeros, flagged.
    ASSERT_TRUE (model.responseUpdated.load());
    EXPECT_TRUE (model.takeResponse (table));
    for (double v : table)
        EXPECT_EQ (v, 0.0);
    EXPECT_FALSE (model.takeResponse (table));

    // A short publish fills the rest with zeros; a long one is cut at 256.
    std::vector<double> values (300);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 1.0 + (double) i;

    // values[i] is i + 1, so entry 79 is the last one published and reads 80, while 80 to 255 must
    // be zero and not left over from an earlier table.
    EXPECT_TRUE (model.publishResponse (values.data(), 80));
    EXPECT_TRUE (model.takeResponse (table));
    EXPECT_EQ (table[0], 1.0);
    EXPECT_EQ (table[79], 80.0);
    EXPECT_EQ (table[80], 0.0);
    EXPECT_EQ (table[255], 0.0);

    // 300 values are offered but the table holds 256, so its last entry is values[255] = 256.
    EXPECT_TRUE (model.publishResponse (values.data(), (int) values.size()));
    EXPECT_TRUE (model.takeResponse (table));
    EXPECT_EQ (table[255], 256.0);

    // A reader that has none yet (a display just made) gets the last table anyway.
    table.fill (-1.0);
    EXPECT_TRUE (model.readResponse (table));
    EXPECT_EQ (table[255], 256.0);
    EXPECT_FALSE (model.responseUpdated.load());
    EXPECT_FALSE (EqData().readResponse (table)) << "nothing published yet";

    // A null pointer counts as an empty publish even with a length of 10: the call succeeds, and
    // the earlier values are replaced by zeros.
    EXPECT_TRUE (model.publishResponse (nullptr, 10));
    EXPECT_TRUE (model.takeResponse (table));
    EXPECT_EQ (table[0], 0.0);
}

TEST (EqData, ResponsePublishingFromAnotherThread)
{
    EqData model;
    std::array<double, EqData::responseSize> table {};
    // Takes the table that a new model has flagged from the start, so the loop below sees only
    // what the publisher sends.
    model.takeResponse (table);

    std::atomic<bool> done { false };
    std::thread publisher ([&] {
        std::array<double, EqData::responseSize> values;
        for (int round = 1; round <= 2000; ++round)
        {
            // One number fills a whole round, so a table mixed from two rounds shows up as entries
            // that differ from the first.
            values.fill ((double) round);
            // The result is not checked and the reader may skip rounds; the test asks for whole
            // tables, not for every one of them.
            model.publishResponse (values.data(), EqData::responseSize);
        }
        done = true;
    });

    // Every table taken is whole: all entries from one publish.
    bool torn = false;
    while (! done.load())
    {
        if (! model.takeResponse (table))
            continue;

        for (double v : table)
            torn = torn || v != table[0];
    }

    // The thread uses locals by reference and must be joined before they go; destroying a
    // std::thread that is still joinable ends the program.
    publisher.join();
    EXPECT_FALSE (torn);
}

// ---------------------------------------------------------------- subsystem 7 models

TEST (FxTrePanData, SwitchesAndState)
{
    auto model = initialised<FxTrePanData>();
    // -1 marks the start position before any has been set; no parameter in this test writes it.
    EXPECT_DOUBLE_EQ (model->transportStartPosition.load(), -1.0);
    EXPECT_EQ (model->parameterIds[26], "fx_trepan_wave");

    model->handlesParameter ("fx_trepan_wave", 2.0f);
    model->handlesParameter ("fx_trepan_sync", 3.0f);
    model->handlesParameter ("fx_trepan_ph", 0.5f);
    EXPECT_EQ (model->wave.load(), 2);
    EXPECT_EQ (model->syncMode.load(), 3);
    EXPECT_FLOAT_EQ (model->mod[FxTrePanData::PhaseOffset].value.load(), 0.5f);

    model->writeToState();
    const auto names = propertyNames (model->moduleState);
    // Five groups of five fill indices 0 to 24, and the wave and sync choices follow at 25 and 26,
    // which makes 27.
    ASSERT_EQ (names.size(), 27u);
    EXPECT_EQ (names[0], "fx_trepan_rate");
    EXPECT_EQ (names[25], "fx_trepan_wave");
    EXPECT_EQ (names[26], "fx_trepan_sync");
    EXPECT_TRUE (model->moduleState["fx_trepan_sync"].isInt());
}

// The inversion is read as a switch but stored as an int, unlike the bool properties of the delay
// and the compressor. Feedback keeps its sign, so -0.6 arrives unchanged.
TEST (FxFlangerData, InversionAtTheEnd)
{
    auto model = initialised<FxFlangerData>();
    EXPECT_EQ (model->parameterIds[21], "fx_flanger_delay");
    EXPECT_EQ (model->parameterIds[26], "fx_flanger_fb");

    model->handlesParameter ("fx_flanger_inv", 1.0f);
    model->handlesParameter ("fx_flanger_fb", -0.6f);
    EXPECT_TRUE (model->invert.load());
    EXPECT_FLOAT_EQ (model->mod[FxFlangerData::Feedback].value.load(), -0.6f);

    model->writeToState();
    EXPECT_EQ (propertyNames (model->moduleState).back(), "fx_flanger_inv");
    EXPECT_TRUE (model->moduleState["fx_flanger_inv"].isInt());
}

// The depth of slot 2 is written before its source, and the parameter still ends up modulated, so
// the order of the two does not matter. Slot 2 is bit 1 of the mask, which makes the mask 2.
TEST (FxPhaserData, WaveBetweenMixAndDepth)
{
    auto model = initialised<FxPhaserData>();
    EXPECT_EQ (model->parameterIds[26], "fx_phaser_wave");
    EXPECT_EQ (model->parameterIds[27], "fx_phaser_depth");

    model->handlesParameter ("fx_phaser_wave", 1.0f);
    model->handlesParameter ("fx_phaser_depth_moddep2", 0.4f);
    model->handlesParameter ("fx_phaser_depth_modsrc2", 2.0f);
    EXPECT_EQ (model->wave.load(), 1);
    EXPECT_TRUE (model->mod[FxPhaserData::Depth].modulated.load());
    EXPECT_EQ (model->mod[FxPhaserData::Depth].slotMask.load(), 2);
}

TEST (FxCompData, SwitchesAndLevels)
{
    auto model = initialised<FxCompData>();
    model->handlesParameter ("fx_comp_makeup", 1.0f);
    model->handlesParameter ("fx_comp_sc", 0.0f);
    EXPECT_TRUE (model->makeup.load());
    EXPECT_FALSE (model->sideChain.load());
    EXPECT_DOUBLE_EQ (model->gainReduction.load(), 0.0);

    model->writeToState();
    const auto names = propertyNames (model->moduleState);
    EXPECT_EQ (names[30], "fx_comp_makeup");
    EXPECT_EQ (names[31], "fx_comp_sc");
    EXPECT_TRUE (model->moduleState["fx_comp_makeup"].isBool());

    // The old entry 9 must vanish: takeLevels replaces the caller's content, even when no level is
    // waiting, and does not append to it.
    std::vector<float> taken { 9.0f };
    model->takeLevels (taken);
    EXPECT_TRUE (taken.empty());

    EXPECT_TRUE (model->pushLevel (0.5f));
    EXPECT_TRUE (model->pushLevel (0.25f));
    // Levels come out in the order they were pushed, and taking them empties the queue.
    model->takeLevels (taken);
    EXPECT_EQ (taken, (std::vector<float> { 0.5f, 0.25f }));
    model->takeLevels (taken);
    EXPECT_TRUE (taken.empty());
}

// The size is tested before the new level goes in. Push 513 finds 512 levels and is kept, while
// push 514 finds 513, empties the queue and leaves its own value, 513, as the single entry.
TEST (FxGateData, LevelQueueIsBounded)
{
    FxGateData model;

    // An untended queue is emptied once it holds more than 512 levels.
    for (int i = 0; i < 513; ++i)
        model.pushLevel ((float) i);

    std::vector<float> taken;
    model.takeLevels (taken);
    ASSERT_EQ (taken.size(), 513u);

    for (int i = 0; i < 514; ++i)
        model.pushLevel ((float) i);

    model.takeLevels (taken);
    EXPECT_EQ (taken, (std::vector<float> { 513.0f }));
}

// A new model has its display data flagged, with 44100 and 65535 = 2^16 - 1 levels. Levels and
// rate are published separately, yet one take collects both.
TEST (FxLofiData, DisplayExchange)
{
    auto model = initialised<FxLofiData>();
    model->handlesParameter ("fx_lofi_mode", 1.0f);
    EXPECT_EQ (model->mode.load(), 1);

    int32_t rate = 0, levels = 0;
    EXPECT_TRUE (model->takeDisplay (rate, levels));
    EXPECT_EQ (rate, 44100);
    EXPECT_EQ (levels, 65535);
    EXPECT_FALSE (model->takeDisplay (rate, levels));

    EXPECT_TRUE (model->publishDisplayLevels (255));
    EXPECT_TRUE (model->publishDisplaySampleRate (8000));
    EXPECT_TRUE (model->takeDisplay (rate, levels));
    EXPECT_EQ (rate, 8000);
    EXPECT_EQ (levels, 255);
}

// displayChanged starts set, so a display that polls it has something to draw before any audio has
// run. The mode is the last property written.
TEST (FxClipData, ModeAndDisplayDefaults)
{
    auto model = initialised<FxClipData>();
    EXPECT_TRUE (model->displayChanged.load());
    EXPECT_EQ (model->displayMode.load(), 0);
    EXPECT_FLOAT_EQ (model->displayRange.load(), 1.0f);

    model->handlesParameter ("fx_clip_mode", 3.0f);
    EXPECT_EQ (model->mode.load(), 3);
    model->writeToState();
    EXPECT_EQ (propertyNames (model->moduleState).back(), "fx_clip_mode");
    EXPECT_EQ ((int) model->moduleState["fx_clip_mode"], 3);
}

// Only the second long switch is set, which shows that the two are independent. In the state the
// three switches precede the first modulated group.
TEST (FxDualCombData, SwitchesComeFirst)
{
    auto model = initialised<FxDualCombData>();
    model->handlesParameter ("fx_dualcomb_delay2long", 1.0f);
    model->handlesParameter ("fx_dualcomb_xfb", 1.0f);
    EXPECT_FALSE (model->delay1Long.load());
    EXPECT_TRUE (model->delay2Long.load());
    EXPECT_TRUE (model->crossFeedback.load());

    model->writeToState();
    const auto names = propertyNames (model->moduleState);
    EXPECT_EQ (std::vector<std::string> (names.begin(), names.begin() + 4),
               (std::vector<std::string> { "fx_dualcomb_delay1long", "fx_dualcomb_delay2long", "fx_dualcomb_xfb",
                                           "fx_dualcomb_delay1" }));
}
