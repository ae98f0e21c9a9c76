/*
 * Runs one set of checks against every effect model described by allFxModelRows(), then two checks
 * across the whole set. The fixture builds and initialises a model from the row under test; the
 * tests feed it ids and floats through handlesParameter, then look at its live fields or at the
 * moduleState tree that writeToState fills. Expected counts, id names and access to the modulation
 * groups come from the row, so a change to a model's ids has to be matched there. The last two
 * tests rely on ids being unique between models and on the order of the rows.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "FxModelTestRows.h"

namespace
{
// Each parameterised test runs once per row, and gtest builds a new fixture for every run, so
// values written by one test cannot leak into another.
class FxModelTable : public ::testing::TestWithParam<FxModelRow>
{
protected:
    // make() alone leaves moduleState invalid, so initialise() has to run before a test reads the
    // tree.
    void SetUp() override
    {
        model = GetParam().make();
        model->initialise();
    }

    // Positions of the modulatable parameters (the ids that have a
    // "_modsrc1" slot id), ordered as their slot ids are: the group order.
    std::vector<int> modulatablePositions() const
    {
        // Dropping 8 characters removes exactly "_modsrc1", so "fx_eq3_hifreq_modsrc1" yields the
        // position of "fx_eq3_hifreq". If no such base id exists, indexOf gives -1, which is why
        // some callers check the position before indexing with it.
        std::vector<int> positions;
        const auto& ids = model->parameterIds;

        for (const auto& id : ids)
            if (id.endsWith ("_modsrc1"))
                positions.push_back (ids.indexOf (id.dropLastCharacters (8)));

        return positions;
    }

    std::unique_ptr<FxDataModelBase> model;
};

// gtest appends this to the test name, so row names must be unique, non-empty and free of spaces
// and punctuation.
std::string rowName (const ::testing::TestParamInfo<FxModelRow>& info) { return info.param.name; }
} // namespace

TEST_P (FxModelTable, StateTypeAndIdListShape)
{
    const auto& row = GetParam();
    const auto& ids = model->parameterIds;

    EXPECT_EQ (model->moduleState.getType().toString().toStdString(), row.stateType);
    // Fatal on mismatch, because the lines below index the first and last id.
    ASSERT_EQ (ids.size(), row.idCount);
    EXPECT_EQ (ids[0].toStdString(), row.firstId);
    EXPECT_EQ (ids[ids.size() - 1].toStdString(), row.lastId);
    // Other tests take index 0 to be the on/off switch, so this position is part of the contract.
    EXPECT_EQ (ids[0].toStdString(), row.prefix + "onoff");

    std::set<juce::String> unique;
    for (const auto& id : ids)
    {
        EXPECT_TRUE (id.startsWith (row.prefix)) << id;
        // insert() returns false in second when the id is already in the set.
        EXPECT_TRUE (unique.insert (id).second) << "duplicate " << id;
    }
}

TEST_P (FxModelTable, SlotIdsFollowTheirParameterInFixedOrder)
{
    const auto& row = GetParam();
    const auto& ids = model->parameterIds;
    const auto positions = modulatablePositions();

    ASSERT_EQ ((int) positions.size(), row.numGroups);

    int slotIds = 0;
    for (const auto& id : ids)
        if (id.contains ("_modsrc") || id.contains ("_moddep"))
            ++slotIds;

    // The EQ keeps its slot ids in a block of their own; every other model
    // puts the four slot ids right after the parameter.
    if (row.name == "Eq")
    {
        // 24 slot ids make six sets of four. The return skips the adjacency check below, which
        // cannot hold when slot ids sit apart from their parameter.
        EXPECT_EQ (slotIds, 24);
        return;
    }

    EXPECT_EQ (slotIds, 4 * row.numGroups);

    for (int p : positions)
    {
        ASSERT_GE (p, 0);
        const auto base = ids[p];
        // Keeps the four reads below inside the list when the parameter is near its end.
        ASSERT_LT (p + 4, ids.size());
        EXPECT_EQ (ids[p + 1], base + "_modsrc1");
        EXPECT_EQ (ids[p + 2], base + "_modsrc2");
        EXPECT_EQ (ids[p + 3], base + "_moddep1");
        EXPECT_EQ (ids[p + 4], base + "_moddep2");
    }
}

TEST_P (FxModelTable, FreshModelReportsBaseDefaults)
{
    // Built separately from the fixture's model, which is already initialised, so that the state
    // before initialise() can be seen.
    auto fresh = GetParam().make();

    EXPECT_TRUE (fresh->enabled.load());
    EXPECT_FALSE (fresh->needsReset.load());
    EXPECT_FLOAT_EQ (fresh->bpm.load(), 120.0f);
    EXPECT_FLOAT_EQ (fresh->inverseBpm.load(), 1.0f / 120.0f);
    EXPECT_TRUE (fresh->isOn.load());
    EXPECT_FALSE (fresh->onOffChanged.load());
    EXPECT_FALSE (fresh->moduleState.isValid());

    for (int g = 0; g < GetParam().numGroups; ++g)
    {
        // The groups are reachable before initialise(), so they cannot depend on it for their
        // existence.
        const auto& p = GetParam().group (*fresh, g);
        EXPECT_FALSE (p.modulated.load()) << g;
        EXPECT_EQ (p.source1.load(), 0);
        EXPECT_EQ (p.source2.load(), 0);
    }

    // Initialising changes none of the base fields.
    fresh->initialise();
    EXPECT_TRUE (fresh->enabled.load());
    EXPECT_FLOAT_EQ (fresh->bpm.load(), 120.0f);
    EXPECT_FLOAT_EQ (fresh->inverseBpm.load(), 1.0f / 120.0f);
}

TEST_P (FxModelTable, HandlesExactlyItsOwnIds)
{
    const auto& row = GetParam();

    for (const auto& id : model->parameterIds)
        EXPECT_TRUE (model->handlesParameter (id, 0.0f)) << id;

    EXPECT_FALSE (model->handlesParameter ("fx_unknown_onoff", 1.0f));
    // Matching is case-sensitive and needs the whole id: neither an upper-case ending nor the bare
    // prefix is accepted.
    EXPECT_FALSE (model->handlesParameter (juce::String (row.prefix + "ONOFF"), 1.0f));
    EXPECT_FALSE (model->handlesParameter (juce::String (row.prefix), 1.0f));
    EXPECT_FALSE (model->handlesParameter ("synth_osc1_wave", 1.0f));
}

TEST_P (FxModelTable, OnOffSwitchRaisesChangedFlag)
{
    const auto onoff = model->parameterIds[0];

    // The switch is on strictly above one half: 0.5 turns it off, 0.51 turns it on.
    model->handlesParameter (onoff, 0.5f);
    EXPECT_FALSE (model->isOn.load());
    EXPECT_TRUE (model->onOffChanged.load());

    // Cleared by hand so that the next expectation proves a new raise and not a leftover one.
    model->onOffChanged = false;
    model->handlesParameter (onoff, 0.51f);
    EXPECT_TRUE (model->isOn.load());
    EXPECT_TRUE (model->onOffChanged.load());

    // Other ids leave the flag alone.
    model->onOffChanged = false;
    // Starts at 1 to leave out the switch itself.
    for (int i = 1; i < model->parameterIds.size(); ++i)
        model->handlesParameter (model->parameterIds[i], 1.0f);
    EXPECT_FALSE (model->onOffChanged.load());
}

TEST_P (FxModelTable, ModulatableValuesAndFlagsReachTheirGroup)
{
    const auto& row = GetParam();
    const auto positions = modulatablePositions();
    const auto& ids = model->parameterIds;
    ASSERT_EQ ((int) positions.size(), row.numGroups);

    for (int g = 0; g < row.numGroups; ++g)
    {
        SCOPED_TRACE (ids[positions[(size_t) g]].toStdString());
        const auto base = ids[positions[(size_t) g]];
        auto& p = row.group (*model, g);

        // The offset gives each group its own value, for example 0.143 for group 2, so a write
        // landing in the wrong group shows up.
        model->handlesParameter (base, 0.123f + (float) g * 0.01f);
        EXPECT_FLOAT_EQ (p.value.load(), 0.123f + (float) g * 0.01f);
        EXPECT_FALSE (p.modulated.load());

        // Source without depth, then depth: slot 1 becomes active.
        model->handlesParameter (base + "_modsrc1", 3.0f);
        EXPECT_EQ (p.source1.load(), 3);
        EXPECT_FALSE (p.modulated.load());
        // A slot counts as active when its source and its depth are both non-zero; the sign of the
        // depth does not matter. slotMask holds slot 1 in bit 0 and slot 2 in bit 1, so 1, 3 and 2
        // mean first, both and second.
        model->handlesParameter (base + "_moddep1", -0.01f);
        EXPECT_FLOAT_EQ (p.depth1.load(), -0.01f);
        EXPECT_TRUE (p.modulated.load());
        EXPECT_EQ (p.slotMask.load(), 1);

        // Slot 2 active too, then slot 1 dropped by source 0.
        model->handlesParameter (base + "_modsrc2", 8.7f);
        // The source number is truncated, not rounded: 8.7 becomes 8.
        model->handlesParameter (base + "_moddep2", 0.5f);
        EXPECT_EQ (p.source2.load(), 8);
        EXPECT_FLOAT_EQ (p.depth2.load(), 0.5f);
        EXPECT_EQ (p.slotMask.load(), 3);
        model->handlesParameter (base + "_modsrc1", 0.0f);
        EXPECT_TRUE (p.modulated.load());
        EXPECT_EQ (p.slotMask.load(), 2);

        // A value write does not touch the flag; a zero depth clears it.
        model->handlesParameter (base, 0.9f);
        EXPECT_TRUE (p.modulated.load());
        model->handlesParameter (base + "_moddep2", 0.0f);
        EXPECT_FALSE (p.modulated.load());
        EXPECT_EQ (p.slotMask.load(), 0);

        // The other groups were not touched by this group's ids.
        for (int other = 0; other < row.numGroups; ++other)
        {
            if (other == g)
                continue;

            EXPECT_NE (row.group (*model, other).source2.load(), 8) << "group " << other;
        }

        // Puts source 2 back to 0 so that no finished group still holds 8 when the next pass
        // compares the others against it.
        model->handlesParameter (base + "_modsrc2", 0.0f);
    }
}

TEST_P (FxModelTable, WriteToStateWritesEveryUnitValueButTheSwitch)
{
    const auto& row = GetParam();
    const auto& ids = model->parameterIds;

    // Every id gets a distinct whole number that survives every conversion.
    auto valueFor = [] (int index) { return (float) (index % 20 + 1); };

    for (int i = 0; i < ids.size(); ++i)
        model->handlesParameter (ids[i], valueFor (i));

    model->writeToState();
    const auto& tree = model->moduleState;

    EXPECT_EQ (tree.getNumProperties(), row.writtenProperties);
    // The on/off switch is handled by the model but kept out of the written tree.
    EXPECT_FALSE (tree.hasProperty (juce::Identifier (ids[0])));

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i).toString();
        const int index = ids.indexOf (name);
        // Rejects a property that is not one of the model's ids (-1) as well as the switch (0).
        ASSERT_GE (index, 1) << name;

        const auto& v = tree.getProperty (tree.getPropertyName (i));
        if (name.contains ("_modsrc"))
        {
            EXPECT_TRUE (v.isInt()) << name;
        }
        if (name.contains ("_moddep"))
        {
            EXPECT_TRUE (v.isDouble()) << name;
        }

        // Switches are stored as bools, except the flanger's inversion,
        // which is kept as the integer 0 or 1.
        if (v.isBool())
            EXPECT_TRUE ((bool) v) << name;
        else if (name == "fx_flanger_inv")
            EXPECT_TRUE (v.isInt() && (int) v == 1);
        else
            EXPECT_DOUBLE_EQ ((double) v, (double) valueFor (index)) << name;
    }

    // Each modulatable parameter is written with all four slots or not at all.
    for (int p : modulatablePositions())
    {
        ASSERT_GE (p, 0);
        // Whether a parameter is written may differ by model; what must hold is that its slots
        // follow it, so no half-stored group can appear.
        const bool written = tree.hasProperty (juce::Identifier (ids[p]));
        for (int s = 0; s < 4; ++s)
        {
            const auto slot = FxDataModelBase::slotId (ids[p], s);
            EXPECT_EQ (tree.hasProperty (juce::Identifier (slot)), written) << slot;
        }
    }
}

TEST_P (FxModelTable, ValuesThatAreNotNumbersChangeNothing)
{
    const auto& row = GetParam();
    const auto& ids = model->parameterIds;

    for (int i = 0; i < ids.size(); ++i)
        model->handlesParameter (ids[i], 1.0f);
    model->writeToState();
    // A ValueTree is a reference to shared data, so without createCopy() the second writeToState()
    // would change both sides of the comparison.
    const auto before = model->moduleState.createCopy();
    model->onOffChanged = false;

    for (const auto& id : ids)
    {
        // The id is still claimed although the value is dropped, so the return value says who owns
        // the id, not whether anything changed.
        EXPECT_TRUE (model->handlesParameter (id, std::nanf ("")));
        EXPECT_TRUE (model->handlesParameter (id, INFINITY));
    }

    model->writeToState();
    EXPECT_TRUE (model->moduleState.isEquivalentTo (before));
    EXPECT_TRUE (model->isOn.load());
    EXPECT_FALSE (model->onOffChanged.load());

    // Looks at the live fields, since a modulatable parameter need not appear in the tree compared
    // above.
    for (int g = 0; g < row.numGroups; ++g)
        EXPECT_FALSE (std::isnan (row.group (*model, g).depth1.load()));
}

TEST_P (FxModelTable, SourceNumbersOutsideTheRangeMeanNoSource)
{
    const auto& row = GetParam();
    const auto positions = modulatablePositions();
    const auto& ids = model->parameterIds;
    ASSERT_EQ ((int) positions.size(), row.numGroups);

    for (int g = 0; g < row.numGroups; ++g)
    {
        const auto base = ids[positions[(size_t) g]];
        auto& p = row.group (*model, g);
        // With a non-zero depth in place, the source alone decides whether slot 1 is active.
        model->handlesParameter (base + "_moddep1", 1.0f);

        model->handlesParameter (base + "_modsrc1", 23.0f);
        EXPECT_EQ (p.source1.load(), 23);
        // 23 is the highest source accepted; 24 falls back to 0, which also clears the modulated
        // flag despite the depth of 1.
        model->handlesParameter (base + "_modsrc1", 24.0f);
        EXPECT_EQ (p.source1.load(), 0);
        EXPECT_FALSE (p.modulated.load());
        model->handlesParameter (base + "_modsrc1", -2.0f);
        EXPECT_EQ (p.source1.load(), 0);
        // Far beyond the range of int, where a direct cast from float is undefined, so the range
        // has to be tested before converting.
        model->handlesParameter (base + "_modsrc1", 1.0e30f);
        EXPECT_EQ (p.source1.load(), 0);
    }
}

TEST_P (FxModelTable, WriteToStateBeforeInitialiseDoesNothing)
{
    auto fresh = GetParam().make();
    fresh->writeToState();
    EXPECT_FALSE (fresh->moduleState.isValid());
}

INSTANTIATE_TEST_SUITE_P (AllEffects, FxModelTable, ::testing::ValuesIn (allFxModelRows()), rowName);

TEST (FxModelSet, NoIdIsHeldByTwoModels)
{
    // Shared by all rows, so an id repeated in a later model fails on insert and the message names
    // that later row.
    std::set<juce::String> seen;
    int total = 0;

    for (const auto& row : allFxModelRows())
    {
        auto model = row.make();
        model->initialise();
        total += model->parameterIds.size();

        for (const auto& id : model->parameterIds)
            EXPECT_TRUE (seen.insert (id).second) << id << " in " << row.name;
    }

    // Catalogue rows 1126..1911 less the oscilloscope (2) and the unused
    // block (46), plus the six dry/wet curve switches.
    EXPECT_EQ (total, (1911 - 1126 + 1) - 2 - 46 + 6);
}

TEST (FxModelSet, ProcessorOrderStopsAtTheModelThatHoldsTheId)
{
    std::vector<std::unique_ptr<FxDataModelBase>> models;
    for (const auto& row : allFxModelRows())
    {
        models.push_back (row.make());
        models.back()->initialise();
    }

    // Offers the id to the models in row order and returns the index of the first that claims it,
    // or -1 if none does. The claiming model also applies the value.
    auto offer = [&] (const juce::String& id, float value) {
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->handlesParameter (id, value))
                return (int) i;
        return -1;
    };

    // These indices are positions in allFxModelRows(), so inserting or moving a row shifts them.
    EXPECT_EQ (offer ("fx_comp_onoff", 1.0f), 0);
    EXPECT_EQ (offer ("fx_eq3_hifreq_moddep2", 0.3f), 2);
    EXPECT_EQ (offer ("fx_delay_time", 0.3f), 15);
    EXPECT_EQ (offer ("fx_ngate_rel_moddep2", 0.3f), 23);
    // No model claims these three ids, so the search runs through the whole list.
    EXPECT_EQ (offer ("fx_scope_zoom", 1.0f), -1);
    EXPECT_EQ (offer ("fx_pitchverb_mix", 1.0f), -1);
    EXPECT_EQ (offer ("byp_audiofx", 1.0f), -1);
}
