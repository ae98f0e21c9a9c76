#include "params/ParameterTable.h"

#include <unordered_map>

namespace
{
// Id -> row over the generated row list; identical for every table.
using IdIndex = std::unordered_map<juce::String, int>;

const IdIndex& sharedIdIndex (const juce::StringArray& ids)
{
    static const IdIndex index = [&ids]
    {
        IdIndex m;
        m.reserve ((size_t) ids.size());
        for (int row = 0; row < ids.size(); ++row)
            m.emplace (ids[row], row);   // keeps the first row of an id
        return m;
    }();
    return index;
}
} // namespace

void ParameterTable::fillFromRows()
{
    parameterIds.clearQuick();
    parameterNames.clearQuick();
    ranges.clearQuick();
    defaultValues.clearQuick();
    kinds.clearQuick();
    nonAutomatableIndexes.clearQuick();
    steppedIndexes.clearQuick();
    steppedFlags.reset();
    nonAutomatableFlags.reset();

    // Every row starts empty, 0..1 continuous, default 0, kind Global.
    parameterIds.strings.insertMultiple (0, juce::String(), numRows);
    parameterNames.strings.insertMultiple (0, juce::String(), numRows);
    ranges.insertMultiple (0, juce::NormalisableRange<float> (0.0f, 1.0f), numRows);
    defaultValues.insertMultiple (0, 0.0f, numRows);
    kinds.insertMultiple (0, (int) Global, numRows);

    const auto setKind = [this] (int first, int last, ParameterKind kind)
    {
        for (int row = first; row <= last; ++row)
            kinds.set (row, (int) kind);
    };
    setKind (1912, 1912, MidiFX);
    setKind (1913, 1913, AudioFX);
    setKind (0, 362, Synth);
    setKind (363, 567, Modulator);
    setKind (569, 1125, MidiFX);
    setKind (1126, 1911, AudioFX);
    setKind (22, 27, Global);

    steppedIndexes.ensureStorageAllocated (1050);

    for (const auto& r : rows)
    {
        jassert (isValidRow (r.index));
        if (! isValidRow (r.index))
            continue;

        parameterIds.set (r.index, juce::String (juce::CharPointer_UTF8 (r.id)));
        parameterNames.set (r.index, juce::String (juce::CharPointer_UTF8 (r.name)));
        ranges.set (r.index, juce::NormalisableRange<float> (r.start, r.end, r.interval));
        defaultValues.set (r.index, r.defaultValue);

        for (int n = 0; n < r.steppedCount; ++n)
            steppedIndexes.add (r.index);
        if (r.steppedCount > 0)
            steppedFlags.set ((size_t) r.index);
    }
}

const ParameterTable& ParameterTable::prototype()
{
    static const ParameterTable table = []
    {
        ParameterTable t;
        t.fillFromRows();
        return t;
    }();
    return table;
}

const ParameterTable& ParameterTable::shared()
{
    return prototype();
}

void ParameterTable::build()
{
    // Copies share the prototype's string storage, so a build costs a handful
    // of array allocations rather than one per row.
    const auto& p = prototype();
    parameterIds = p.parameterIds;
    parameterNames = p.parameterNames;
    ranges = p.ranges;
    defaultValues = p.defaultValues;
    nonAutomatableIndexes = p.nonAutomatableIndexes;
    steppedIndexes = p.steppedIndexes;
    kinds = p.kinds;
    steppedFlags = p.steppedFlags;
    nonAutomatableFlags = p.nonAutomatableFlags;
}

juce::String ParameterTable::getParameterId (int row) const   { return parameterIds[row]; }
juce::String ParameterTable::getName (int row) const          { return parameterNames[row]; }
juce::NormalisableRange<float> ParameterTable::getRange (int row) const { return ranges[row]; }
float ParameterTable::getDefault (int row) const              { return defaultValues[row]; }

float ParameterTable::getRangeStart (int row) const
{
    return isValidRow (row) && row < ranges.size() ? ranges.getReference (row).start : 0.0f;
}

float ParameterTable::getRangeEnd (int row) const
{
    return isValidRow (row) && row < ranges.size() ? ranges.getReference (row).end : 1.0f;
}

int ParameterTable::indexOf (const juce::String& id) const
{
    const auto& shared = prototype();

    if (parameterIds.size() == numRows)
    {
        const auto& index = sharedIdIndex (shared.parameterIds);
        const auto it = index.find (id);

        if (it != index.end() && parameterIds[it->second] == id)
            return it->second;
    }

    // Unknown ids, and tables whose ids differ from the row list: plain scan.
    return parameterIds.indexOf (id, false);
}

bool ParameterTable::isStepped (int row) const
{
    return isValidRow (row) && steppedFlags.test ((size_t) row);
}

bool ParameterTable::isAutomatable (int row) const
{
    return isValidRow (row) && row < parameterIds.size() && ! nonAutomatableFlags.test ((size_t) row);
}
