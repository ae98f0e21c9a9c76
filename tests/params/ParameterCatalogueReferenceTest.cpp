// The whole catalogue as text (every row's index, id, name, range, default,
// stepped count, kind and automation flag, then the stepped list in order),
// compared line by line with a reference written by an earlier build. Set
// TORVIN_WRITE_CATALOGUE_REFERENCE=1 to write it anew.

#include "params/ParameterTable.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
juce::File referenceFile()
{
    return juce::File (TORVIN_SOURCE_DIR).getSiblingFile ("tests").getChildFile ("fixtures/parameter-catalogue.txt");
}

// Nine significant digits tell any two different floats apart, so even a change in the last bit of
// a range or default shows up in the text.
juce::String exact (float v)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.9g", (double) v);
    return text;
}

juce::String dump (const ParameterTable& t)
{
    // Counts listings instead of noting mere presence, so a row listed twice prints 2. The rows
    // index this vector unchecked and must lie below numRows.
    std::vector<int> steppedCounts ((size_t) ParameterTable::numRows, 0);
    for (auto row : t.steppedIndexes)
        ++steppedCounts[(size_t) row];

    juce::String out;
    out.preallocateBytes (200000);
    for (int row = 0; row < ParameterTable::numRows; ++row)
    {
        const auto r = t.getRange (row);
        out << row << '\t' << t.getParameterId (row) << '\t' << t.getName (row) << '\t' << exact (r.start) << '\t'
            << exact (r.end) << '\t' << exact (r.interval) << '\t' << exact (r.skew) << '\t' << exact (t.getDefault (row))
            << '\t' << steppedCounts[(size_t) row] << '\t' << (t.isStepped (row) ? 1 : 0) << '\t' << t.kinds[row] << '\t'
            << (t.isAutomatable (row) ? 1 : 0) << '\n';
    }

    // The list is written in its own order, so a reordering that leaves the counts alone still
    // changes this line.
    out << "stepped";
    for (auto row : t.steppedIndexes)
        out << ' ' << row;
    out << "\nnonautomatable";
    for (auto row : t.nonAutomatableIndexes)
        out << ' ' << row;
    out << '\n';
    return out;
}
} // namespace

TEST (ParameterCatalogueReference, EveryRowMatchesTheReference)
{
    ParameterTable table;
    table.build();
    const auto actual = dump (table);
    const auto file = referenceFile();

    if (juce::SystemStats::getEnvironmentVariable ("TORVIN_WRITE_CATALOGUE_REFERENCE", {}) == "1")
    {
        // Line endings are fixed to a newline on all platforms. In this mode nothing is compared;
        // the test passes if the write succeeds.
        ASSERT_TRUE (file.replaceWithText (actual, false, false, "\n"));
        return;
    }

    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    juce::StringArray want, got;
    want.addLines (file.loadFileAsString());
    got.addLines (actual);

    int differing = 0;
    // Reading past the end of a StringArray yields an empty string, so missing lines count as
    // differences. The counter rises on each mismatch, but only the first 20 are printed.
    for (int i = 0; i < juce::jmax (want.size(), got.size()); ++i)
        if (want[i] != got[i] && ++differing <= 20)
            ADD_FAILURE() << "line " << i + 1 << "\n  reference: " << want[i] << "\n  built:     " << got[i];
    EXPECT_EQ (differing, 0);
    // Catches surplus blank lines, which compare equal to the empty string read past the shorter
    // list's end.
    EXPECT_EQ (want.size(), got.size());
}
