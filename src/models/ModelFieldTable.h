#pragma once

#include "models/ModelField.h"

#include <vector>

// A data model's field table, expanded: the id list in table order (each row's
// id, then its slot ids), what each position sets, and the rows that go into
// the written state in writing order. Built on the message thread when the
// model is initialised; looking a position up is constant time and does not
// allocate.
class ModelFieldTable
{
public:
    // What the id at one position sets: a row, and the part of a modulatable
    // parameter (value for every other kind).
    struct Binding
    {
        const ModelField* field = nullptr;
        ModelField::Part part = ModelField::Part::value;
    };

    ModelFieldTable() = default;

    // Replaces the table with these rows.
    void build (std::vector<ModelField> rows);

    const juce::StringArray& getIds() const noexcept { return ids; }

    // nullptr for a position outside the id list.
    const Binding* at (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, (int) bindings.size()) ? &bindings[(size_t) index] : nullptr;
    }

    const std::vector<ModelField>& getRows() const noexcept { return rows; }

    // The rows the state holds, in the order they are written.
    const std::vector<const ModelField*>& getSavedRows() const noexcept { return savedRows; }

    // The modulatable parameter of the rows with this group and unit, or
    // nullptr. Constant time.
    vxdsp::ModulatableParam* findModulated (int group, int unit) const noexcept
    {
        if (! juce::isPositiveAndBelow (unit, unitsPerGroup) || group < 0)
            return nullptr;

        const auto slot = (size_t) (group * unitsPerGroup + unit);
        return slot < modulatedByGroup.size() ? modulatedByGroup[slot] : nullptr;
    }

    // Every modulatable parameter of the table (some entries may be null).
    const std::vector<vxdsp::ModulatableParam*>& getModulated() const noexcept { return modulatedByGroup; }

    // The id of a slot part of `id`: "_modsrc1", "_modsrc2", "_moddep1", "_moddep2".
    static juce::String slotId (const juce::String& id, ModelField::Part part);

private:
    std::vector<ModelField> rows;
    std::vector<Binding> bindings;
    std::vector<const ModelField*> savedRows;
    // group * unitsPerGroup + unit -> parameter.
    std::vector<vxdsp::ModulatableParam*> modulatedByGroup;
    int unitsPerGroup = 1;
    juce::StringArray ids;

    JUCE_DECLARE_NON_COPYABLE (ModelFieldTable)
};
