#pragma once

#include <juce_core/juce_core.h>

#include <bitset>
#include <functional>

// Host parameter group of a catalogue row.
enum ParameterKind
{
    Global = 0,
    Synth,
    MidiFX,
    AudioFX,
    Modulator
};

// The catalogue of the plug-in's host parameters: parallel arrays indexed by
// row (0 .. numRows - 1). A row's index never changes; state code and the
// rack lock rules address parameters by it, everything else by id.
//
// The constructor leaves the table empty; the owner calls build() once, and
// nothing writes the arrays afterwards, so any thread may read them.
class ParameterTable
{
public:
    static constexpr int numRows = 2239;

    ParameterTable() = default;

    // Fills every member from the row list. Meant for an empty table; a
    // second call rebuilds the same contents.
    void build();

    // The table built from the row list once, for every instance; thread-safe
    // to get and to read.
    static const ParameterTable& shared();

    juce::StringArray parameterIds;
    juce::StringArray parameterNames;
    juce::Array<juce::NormalisableRange<float>> ranges;
    juce::Array<float> defaultValues;
    juce::Array<int> nonAutomatableIndexes;
    juce::Array<int> steppedIndexes;    // may hold an index twice
    juce::Array<int> kinds;

    // Row lookups. A row outside the table gives an empty string, the range
    // 0..1, or 0.
    juce::String getParameterId (int row) const;
    juce::String getName (int row) const;
    juce::NormalisableRange<float> getRange (int row) const;
    float getRangeStart (int row) const;
    float getRangeEnd (int row) const;
    float getDefault (int row) const;

    // Row of an id (case-sensitive), or -1 when no row carries it.
    int indexOf (const juce::String& id) const;

    bool isStepped (int row) const;
    bool isAutomatable (int row) const;

private:
    // One row as the row list stores it. steppedCount is how many
    // times the row stands on steppedIndexes (0, 1, or 2 for rows the build
    // writes twice).
    struct Row
    {
        int index;
        const char* id;
        const char* name;
        float start;
        float end;
        float interval;
        float defaultValue;
        int steppedCount;
    };

    // The listed rows in row order; the families' rows are not among them.
    static const Row rows[];
    static const int numListedRows;

    // A row of a repeated family, built from its field table.
    struct FamilyRow
    {
        juce::String id;
        juce::String name;
        float start;
        float end;
        float interval;
        float defaultValue;
        int steppedCount;
    };

    // Calls write (row, values) for every row of the repeated families.
    static void forEachFamilyRow (const std::function<void (int, const FamilyRow&)>& write);

    static bool isValidRow (int row) noexcept { return row >= 0 && row < numRows; }
    static const ParameterTable& prototype();
    void fillFromRows();
    void setRow (int row, const juce::String& id, const juce::String& name, float start, float end, float interval,
                 float defaultValue);

    std::bitset<numRows> steppedFlags;
    std::bitset<numRows> nonAutomatableFlags;
};
