/*
 * Checks ModelFieldTable, which expands a short list of rows into the full id list and maps each
 * position back to its row and part. The same rows also yield the order of saved fields and a
 * lookup of modulatable parameters by group and unit. Rows refer to atomics owned by the caller,
 * here a Fields object declared before the table so that it outlives it.
 */
#include "models/ModelFieldTable.h"

#include <gtest/gtest.h>

namespace
{
struct Fields
{
    std::atomic<float> level { 0.0f };
    std::atomic<int32_t> mode { 0 };
    std::atomic<bool> on { false };
    vxdsp::ModulatableParam cutoff, depth;
};

juce::StringArray savedIds (const ModelFieldTable& table)
{
    juce::StringArray ids;
    for (const auto* row : table.getSavedRows())
        ids.add (row->id);
    return ids;
}
}

TEST (ModelFieldTable, ExpandsRowsIntoIdsAndPositionsInTableOrder)
{
    Fields f;
    ModelFieldTable table;
    table.build ({ ModelField::onOff ("u_onoff"),
                   ModelField::modulated ("u_cf", f.cutoff, 0),
                   ModelField::number ("u_lvl", f.level).withSlots (ModelField::Slots::sourceDepth),
                   ModelField::modulationSlots ("u_dep", f.depth, 1),
                   ModelField::choice ("u_mode", f.mode) });

    // A modulated row expands to its value, both sources, then both depths. With sourceDepth slots
    // it gets one source and one depth, and modulationSlots adds the four slot ids without a value
    // id of its own.
    const juce::StringArray expected { "u_onoff",
                                       "u_cf", "u_cf_modsrc1", "u_cf_modsrc2", "u_cf_moddep1", "u_cf_moddep2",
                                       "u_lvl", "u_lvl_modsrc1", "u_lvl_moddep1",
                                       "u_dep_modsrc1", "u_dep_modsrc2", "u_dep_moddep1", "u_dep_moddep2",
                                       "u_mode" };
    EXPECT_EQ (table.getIds(), expected);

    using Part = ModelField::Part;
    // A binding names the row by its base id and tells the ids of that row apart by part. Position
    // 3 is "u_cf_modsrc2", so it gives row "u_cf" with source2.
    const struct { int index; const char* rowId; Part part; } cases[] = {
        { 0, "u_onoff", Part::value },  { 1, "u_cf", Part::value },   { 3, "u_cf", Part::source2 },
        { 4, "u_cf", Part::depth1 },    { 7, "u_lvl", Part::source1 }, { 8, "u_lvl", Part::depth1 },
        { 9, "u_dep", Part::source1 },  { 12, "u_dep", Part::depth2 }, { 13, "u_mode", Part::value },
    };

    for (const auto& c : cases)
    {
        const auto* binding = table.at (c.index);
        ASSERT_NE (binding, nullptr) << c.index;
        EXPECT_EQ (binding->field->id, c.rowId) << c.index;
        EXPECT_EQ (binding->part, c.part) << c.index;
    }

    // Positions outside the list give a null pointer, so callers can pass an index from a failed
    // search such as -1.
    EXPECT_EQ (table.at (-1), nullptr);
    EXPECT_EQ (table.at (expected.size()), nullptr);
}

TEST (ModelFieldTable, SavedRowsFollowTheirPositionThenTableOrder)
{
    Fields f;
    ModelFieldTable table;
    table.build ({ ModelField::onOff ("u_onoff"),
                   ModelField::modulated ("u_cf", f.cutoff, 0),
                   ModelField::toggle ("u_on", f.on).savedFirst(),
                   ModelField::number ("u_lvl", f.level).savedAt (2),
                   ModelField::modulated ("u_dep", f.depth, 1).notSaved(),
                   ModelField::modulationSlots ("u_cf", f.cutoff, 0),
                   ModelField::choice ("u_mode", f.mode),
                   ModelField::listed ("u_spare") });

    // savedFirst() moves "u_on" to the front, unmarked rows keep table order, and savedAt (2) puts
    // "u_lvl" behind them. Rows without a value field (onOff, listed, modulationSlots) and the one
    // marked notSaved() are left out, so "u_cf" appears only once.
    EXPECT_EQ (savedIds (table), (juce::StringArray { "u_on", "u_cf", "u_mode", "u_lvl" }));
}

TEST (ModelFieldTable, RebuildingReplacesEverything)
{
    Fields f;
    ModelFieldTable table;
    table.build ({ ModelField::modulated ("a", f.cutoff, 0) });
    table.build ({ ModelField::number ("b", f.level) });

    EXPECT_EQ (table.getIds(), juce::StringArray { "b" });
    // The first build had five ids, "a" and its four slots, so position 1 was valid then. A null
    // pointer here shows that no old binding survived.
    EXPECT_EQ (table.at (1), nullptr);
    ASSERT_EQ (table.getSavedRows().size(), 1u);
    // Compares addresses: the row refers to the caller's atomic itself and not to a copy.
    EXPECT_EQ (&table.getSavedRows()[0]->as<std::atomic<float>>(), &f.level);
}

TEST (ModelFieldTable, FindsModulatableParametersByGroupAndUnit)
{
    Fields first, second;
    ModelFieldTable table;
    // The number after the field is the group and the last one the unit, which is 0 when left out.
    // "c" is split into a value row and a slots row that share one field, and both lead to the
    // same parameter.
    table.build ({ ModelField::modulated ("a", first.cutoff, 0, 0),
                   ModelField::modulated ("b", second.cutoff, 0, 2),
                   ModelField::modulatedValue ("c", first.depth, 3),
                   ModelField::modulationSlots ("c", first.depth, 3),
                   ModelField::number ("d", first.level) });

    // Gaps must give a null pointer too: group 0 has units 0 and 2 but no unit 1, and group 1 lies
    // between used groups without any row.
    const struct { int group, unit; vxdsp::ModulatableParam* expected; } cases[] = {
        { 0, 0, &first.cutoff }, { 0, 2, &second.cutoff }, { 3, 0, &first.depth },
        { 0, 1, nullptr },       { 3, 2, nullptr },        { 1, 0, nullptr },
        { 4, 0, nullptr },       { -1, 0, nullptr },       { 0, 3, nullptr },  { 0, -1, nullptr },
    };

    for (const auto& c : cases)
        EXPECT_EQ (table.findModulated (c.group, c.unit), c.expected) << c.group << "/" << c.unit;
}
