/*
 * Builds one complete parameter table on first use and fills further tables by copying it.
 * prototype() runs fillFromRows(), which lays down default rows, sets kinds by row range, then
 * writes the listed rows and the repeated families over them; build() copies the finished arrays
 * into its own instance. Lookups by row read the instance's own arrays, while indexOf() uses a
 * hash index shared by the tables and checks each hit against the instance's ids.
 */
#include "params/ParameterTable.h"

#include <unordered_map>
#include <vector>

namespace
{
// Id -> row over the built rows; identical for every table.
using IdIndex = std::unordered_map<juce::String, int>;

// The argument counts only on the first call; later calls get the same map whatever they pass.
// indexOf() therefore hands in the prototype's ids, not those of the table being asked.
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
    // The insertMultiple calls below add to what is there, so without this clearing a second fill
    // would double the length of the arrays.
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

    // Both ends are inclusive.
    const auto setKind = [this] (int first, int last, ParameterKind kind)
    {
        for (int row = first; row <= last; ++row)
            kinds.set (row, (int) kind);
    };
    // Order matters, as a later call overwrites an earlier one: rows 22 to 27 first become Synth
    // with 0 to 362 and are then put back to Global. Row 568 and the rows from 1914 up lie in no
    // range and keep the Global they started with.
    setKind (1912, 1912, MidiFX);
    setKind (1913, 1913, AudioFX);
    setKind (0, 362, Synth);
    setKind (363, 567, Modulator);
    setKind (569, 1125, MidiFX);
    setKind (1126, 1911, AudioFX);
    setKind (22, 27, Global);

    // A row stands on the stepped list as often as its count says, the list
    // in row order.
    std::vector<int> steppedCounts ((size_t) numRows, 0);

    for (int i = 0; i < numListedRows; ++i)
    {
        const auto& r = rows[i];
        jassert (isValidRow (r.index));
        if (! isValidRow (r.index))
            continue;

        setRow (r.index, juce::String (juce::CharPointer_UTF8 (r.id)), juce::String (juce::CharPointer_UTF8 (r.name)),
                r.start, r.end, r.interval, r.defaultValue);
        steppedCounts[(size_t) r.index] = r.steppedCount;
    }

    // Families come after the listed rows, so the assertion can tell from a non-empty id that a
    // family has landed on a row already written.
    forEachFamilyRow ([this, &steppedCounts] (int row, const FamilyRow& r)
    {
        jassert (isValidRow (row) && parameterIds[row].isEmpty());
        if (! isValidRow (row))
            return;

        setRow (row, r.id, r.name, r.start, r.end, r.interval, r.defaultValue);
        steppedCounts[(size_t) row] = r.steppedCount;
    });

    steppedIndexes.ensureStorageAllocated (1050);
    // The counts are turned into the list only now because family rows arrive after the listed
    // ones; adding during the fill would break the row order. A count of 2 at row 40 puts 40, 40
    // on the list but sets one flag.
    for (int row = 0; row < numRows; ++row)
    {
        for (int n = 0; n < steppedCounts[(size_t) row]; ++n)
            steppedIndexes.add (row);
        if (steppedCounts[(size_t) row] > 0)
            steppedFlags.set ((size_t) row);
    }
}

void ParameterTable::setRow (int row, const juce::String& id, const juce::String& name, float start, float end,
                             float interval, float defaultValue)
{
    parameterIds.set (row, id);
    parameterNames.set (row, name);
    ranges.set (row, juce::NormalisableRange<float> (start, end, interval));
    defaultValues.set (row, defaultValue);
}

const ParameterTable& ParameterTable::prototype()
{
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait until the fill is done.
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

// The array operators give a default-constructed value for an index out of range, so these four
// getters need no check of their own, even on a table not yet built.
juce::String ParameterTable::getParameterId (int row) const   { return parameterIds[row]; }
juce::String ParameterTable::getName (int row) const          { return parameterNames[row]; }
juce::NormalisableRange<float> ParameterTable::getRange (int row) const { return ranges[row]; }
float ParameterTable::getDefault (int row) const              { return defaultValues[row]; }

float ParameterTable::getRangeStart (int row) const
{
    // Unlike operator[], getReference does not replace a bad index with a default, so the row is
    // checked first. The size test covers a table before build(), whose ranges are still empty.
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

        // The id arrays are public and may differ from the prototype's, so a hit counts only if
        // this table holds the same id at that row.
        if (it != index.end() && parameterIds[it->second] == id)
            return it->second;
    }

    // Unknown ids, and tables whose ids differ from the row list: plain scan.
    return parameterIds.indexOf (id, false);
}

bool ParameterTable::isStepped (int row) const
{
    // bitset::test throws when the position is out of range, so the row check has to come first.
    return isValidRow (row) && steppedFlags.test ((size_t) row);
}

bool ParameterTable::isAutomatable (int row) const
{
    // The size test makes a table that has not been built answer false for every row.
    return isValidRow (row) && row < parameterIds.size() && ! nonAutomatableFlags.test ((size_t) row);
}
