/*
 * Expands a model's rows into lists that share positions: ids[i] names what bindings[i] sets. It
 * also collects the rows to save and a flat lookup of modulatable parameters by group and unit.
 * The expanded lists hold pointers into the rows kept here, so they are all rebuilt together from
 * the new rows.
 */
#include "models/ModelFieldTable.h"

#include "params/ParameterIds.h"

#include <algorithm>

void ModelFieldTable::build (std::vector<ModelField> newRows)
{
    using Part = ModelField::Part;
    using Kind = ModelField::Kind;

    // The rows move in before any pointer to them is taken; resizing this vector later would leave
    // the bindings and saved rows dangling.
    rows = std::move (newRows);
    bindings.clear();
    savedRows.clear();
    ids.clearQuick();

    for (const auto& row : rows)
    {
        // A slots-only row does not list its own id, just the four derived from it.
        if (row.kind != Kind::modulationSlots)
        {
            ids.add (row.id);
            bindings.push_back ({ &row, Part::value });
        }

        const bool slotsOnly = row.kind == Kind::modulationSlots;
        const auto slots = slotsOnly ? ModelField::Slots::four : row.slots;

        if (slots == ModelField::Slots::none)
            continue;

        const auto parts = slots == ModelField::Slots::four
                               ? std::vector<Part> { Part::source1, Part::source2, Part::depth1, Part::depth2 }
                               : std::vector<Part> { Part::source1, Part::depth1 };

        for (auto part : parts)
        {
            ids.add (slotId (row.id, part));
            bindings.push_back ({ &row, part });
        }
    }

    for (const auto& row : rows)
        if (row.saved != ModelField::Saved::no)
            savedRows.push_back (&row);

    auto isModulatable = [] (const ModelField& row)
    {
        return (row.kind == Kind::modulated || row.kind == Kind::modulatedValue || row.kind == Kind::modulationSlots)
               && row.group >= 0 && row.unit >= 0;
    };

    int numGroups = 0;
    unitsPerGroup = 1;

    // The largest group and unit must be known before the flat array can be sized and indexed.
    for (const auto& row : rows)
    {
        if (isModulatable (row))
        {
            numGroups = std::max (numGroups, row.group + 1);
            unitsPerGroup = std::max (unitsPerGroup, row.unit + 1);
        }
    }

    modulatedByGroup.assign ((size_t) (numGroups * unitsPerGroup), nullptr);

    for (const auto& row : rows)
        if (isModulatable (row))
            modulatedByGroup[(size_t) (row.group * unitsPerGroup + row.unit)] = &row.as<vxdsp::ModulatableParam>();

    std::stable_sort (savedRows.begin(), savedRows.end(),
                      [] (const ModelField* a, const ModelField* b) { return a->statePosition < b->statePosition; });
}

juce::String ModelFieldTable::slotId (const juce::String& id, ModelField::Part part)
{
    switch (part)
    {
        case ModelField::Part::source1: return ParameterIds::modSource (id, 1);
        case ModelField::Part::source2: return ParameterIds::modSource (id, 2);
        case ModelField::Part::depth1:  return ParameterIds::modDepth (id, 1);
        case ModelField::Part::depth2:  return ParameterIds::modDepth (id, 2);
        case ModelField::Part::value:   break;
    }

    return id;
}
