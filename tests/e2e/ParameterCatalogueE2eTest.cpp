/*
 * Checks that the built plug-in shows a host the parameters of the catalogue, in the expected
 * order and with the expected names, values and groups. A fixed table of row runs is expanded into
 * a list whose index is the host parameter number, and a plain test first compares that list with
 * the kinds stored in the catalogue, without loading a plug-in. The parameterised tests then load
 * a fresh instance per test and format and compare what the host reports with the catalogue row
 * found through the same list. The catalogue is built once and shared by the tests, which read it
 * without changing it.
 */
#include "E2ePlugins.h"
#include "params/ParameterTable.h"

#include <array>

using torvine2e::Format;

namespace
{

// Written out instead of read from the table, so a row added to or removed from the catalogue
// fails the size checks until the runs below are brought in line.
constexpr int numRows = 2239;

// Host parameter numbers and the catalogue rows they carry: the five groups in
// the order Global, Synth, MidiFX, AudioFX, Modulator, rows ascending in each.
struct HostRun { int firstHostIndex, firstRow, lastRow; const char* group; };

// Both row bounds are inclusive, and each firstHostIndex is the previous one plus the length of
// the previous run. Rows 22 to 27 are 6 rows, so the next run starts at 6; row 568 alone moves it
// to 7; rows 1914 to 2238 are 325 more, which gives 332. The last run starts at 2034 and holds 205
// rows, ending at 2239, which is numRows.
constexpr std::array<HostRun, 10> hostRuns { {
    { 0,    22,   27,   "Global" },
    { 6,    568,  568,  "Global" },
    { 7,    1914, 2238, "Global" },
    { 332,  0,    21,   "Synth" },
    { 354,  28,   362,  "Synth" },
    { 689,  569,  1125, "MidiFX" },
    { 1246, 1912, 1912, "MidiFX" },
    { 1247, 1126, 1911, "AudioFX" },
    { 2033, 1913, 1913, "AudioFX" },
    { 2034, 363,  567,  "Modulator" },
} };

struct HostSlot { int row; juce::String group; };

// The index into the result is the host parameter number: entry 332 holds row 0 and entry 354
// holds row 28.
std::vector<HostSlot> hostOrder()
{
    std::vector<HostSlot> order;

    for (const auto& run : hostRuns)
    {
        // A non-fatal check, because GoogleTest's fatal assertions need a function returning void.
        // It catches a run whose length no longer fits the start index of the next.
        EXPECT_EQ ((int) order.size(), run.firstHostIndex);

        for (int row = run.firstRow; row <= run.lastRow; ++row)
            order.push_back ({ row, run.group });
    }

    return order;
}

const ParameterTable& catalogue()
{
    // Built on first use and kept for the whole process, so the references handed out stay valid.
    static const ParameterTable table = []
    {
        ParameterTable t;
        t.build();
        return t;
    }();

    return table;
}

juce::String groupOfKind (int kind)
{
    switch (kind)
    {
        case 1:  return "Synth";
        case 2:  return "MidiFX";
        case 3:  return "AudioFX";
        case 4:  return "Modulator";
        // Any kind outside 1 to 4 counts as Global, so every row lands in exactly one group.
        default: return "Global";
    }
}

TEST (ParameterCatalogueHostOrder, FollowsTheKindsOfTheRows)
{
    const auto& t = catalogue();
    ASSERT_EQ (t.parameterIds.size(), numRows);
    ASSERT_EQ (t.kinds.size(), numRows);

    // Grouping the rows by kind in group order gives exactly the host order.
    std::vector<int> byKind;

    for (const auto& group : { "Global", "Synth", "MidiFX", "AudioFX", "Modulator" })
        for (int row = 0; row < numRows; ++row)
            if (groupOfKind (t.kinds[row]) == group)
                byKind.push_back (row);

    const auto order = hostOrder();
    ASSERT_EQ (order.size(), (size_t) numRows);
    // Equal lengths are required before the loop indexes both lists with the same h.
    ASSERT_EQ (byKind.size(), order.size());

    for (size_t h = 0; h < order.size(); ++h)
    {
        ASSERT_EQ (byKind[h], order[h].row) << "host parameter " << h;
        // The row can be right while its run carries the wrong label, so the group text is
        // compared separately.
        ASSERT_EQ (groupOfKind (t.kinds[order[h].row]), order[h].group) << "host parameter " << h;
    }
}

// The name a host sees: VST2 carries at most 32 characters.
juce::String hostName (Format f, int row)
{
    const auto& name = catalogue().parameterNames[row];
    // Trimmed after the cut, since cutting at 32 characters can leave a space at the end.
    return f == Format::vst3 ? name : name.substring (0, 32).trim();
}


// Each format is loaded fresh: the values must still be the defaults, and
// parameters need no start-up wait.
class ParameterCatalogueE2e : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        host = torvine2e::loadFresh (GetParam());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use host
        // without checking it again.
        ASSERT_NE (host, nullptr);
    }

    std::unique_ptr<torvinhost::OfflineHost> host;
};

TEST_P (ParameterCatalogueE2e, ExposesExactlyTheCataloguesParametersInFiveGroups)
{
    ASSERT_EQ (host->getNumOwnParameters(), numRows);

    const auto params = host->getParameters();
    // Must come before the fixed indexes below, which reach up to numRows - 1.
    ASSERT_EQ (params.size(), numRows);

    EXPECT_EQ (params[0].name, juce::String ("Synth Tune"));
    EXPECT_EQ (params[0].name, hostName (GetParam(), 22));
    EXPECT_EQ (params[332].name, juce::String ("Osc Mode"));
    EXPECT_EQ (params[6].name, hostName (GetParam(), 568));
    EXPECT_EQ (params[numRows - 1].name, hostName (GetParam(), 567));

    if (GetParam() != Format::vst3)
        return; // VST2 has no parameter groups

    juce::StringArray groupsInOrder;

    // Adds a group only when it differs from the one before, so the three Global runs collapse
    // into one entry. A group that came back later would appear twice and fail the comparison.
    for (const auto& p : params)
        if (groupsInOrder.isEmpty() || groupsInOrder[groupsInOrder.size() - 1] != p.groupPath)
            groupsInOrder.add (p.groupPath);

    EXPECT_EQ (groupsInOrder, juce::StringArray ({ "Global", "Synth", "MidiFX", "AudioFX", "Modulator" }));
}

TEST_P (ParameterCatalogueE2e, EveryHostParameterMatchesItsCatalogueRow)
{
    const auto& t = catalogue();
    const auto order = hostOrder();
    const auto params = host->getParameters();
    ASSERT_EQ (params.size(), numRows);

    const auto isVst3 = GetParam() == Format::vst3;
    int mismatches = 0;

    auto report = [&] (int h, const juce::String& what)
    {
        // Details are printed for the first 25 mismatches, but counting goes on, so the final
        // check still shows the full number.
        if (++mismatches <= 25)
            ADD_FAILURE() << "host parameter " << h << " (row " << order[(size_t) h].row << ", "
                          << t.parameterIds[order[(size_t) h].row] << "): " << what;
    };

    for (int h = 0; h < numRows; ++h)
    {
        const auto row = order[(size_t) h].row;
        const auto& p = params.getReference (h);
        const auto& range = t.ranges.getReference (row);
        // The catalogue keeps defaults in the parameter's own units while the host reports 0 to 1,
        // so the default is converted through the row's range before comparing.
        const auto normalisedDefault = range.convertTo0to1 (t.defaultValues[row]);

        const auto expectedName = hostName (GetParam(), row);

        if (p.name != expectedName)
            report (h, "name " + p.name.quoted() + ", expected " + expectedName.quoted());

        // A fresh instance holds every default.
        if (std::abs (p.currentValue - normalisedDefault) > 1.0e-5f)
            report (h, "value " + juce::String (p.currentValue) + ", expected the default " + juce::String (normalisedDefault));

        if (! p.automatable)
            report (h, "not automatable");

        if (! isVst3)
        {
            // VST2 ids are host indexes; its hosting learns neither defaults nor steps.
            if (p.id != juce::String (h))
                report (h, "id " + p.id);

            continue;
        }

        if (std::abs (p.defaultValue - normalisedDefault) > 1.0e-5f)
            report (h, "default " + juce::String (p.defaultValue) + ", expected " + juce::String (normalisedDefault));

        if (p.discrete != t.isStepped (row))
            report (h, juce::String ("stepped flag ") + (p.discrete ? "on" : "off"));

        if (t.isStepped (row) && range.interval > 0.0f)
        {
            // Counts the values including both ends: a range of 0 to 48 in steps of 1 gives 49.
            // The interval test above also keeps this from dividing by zero.
            const auto steps = juce::roundToInt ((range.end - range.start) / range.interval) + 1;

            if (p.numSteps != steps)
                report (h, juce::String (p.numSteps) + " steps, expected " + juce::String (steps));
        }

        if (p.groupPath != order[(size_t) h].group)
            report (h, "group " + p.groupPath.quoted());

        // The VST3 id is the wrapper's hash of the string id.
        if (p.id != juce::String ((juce::uint64) torvinhost::OfflineHost::vst3IdForStringId (t.parameterIds[row])))
            report (h, "VST3 id " + p.id + " is not the hash of the catalogue id");
    }

    EXPECT_EQ (mismatches, 0);
}

TEST_P (ParameterCatalogueE2e, SetsParametersByNameAndIdInTheirOwnUnits)
{
    // "PitchBend Range Lo" (row 1) is 0..48 in steps of 1; 60 is clamped to 48.
    struct Case { const char* key; double value; float expectedNormalised; };
    // The cases run in order on one instance, and each expected value differs from the one before
    // (0.25, 1, 0.5, 0), so a call that changed nothing would show. The lower-case key needs names
    // to match regardless of case.
    const Case cases[] = {
        { "PitchBend Range Lo", 12.0, 12.0f / 48.0f },
        { "pitchbend range lo", 60.0, 1.0f },
        { "pbrange_lo", 24.0, 0.5f },
        { "PitchBend Range Lo", 0.0, 0.0f },
    };

    for (const auto& c : cases)
    {
        if (GetParam() != Format::vst3 && juce::String (c.key) == "pbrange_lo")
            continue; // VST2 knows no string ids

        SCOPED_TRACE (juce::String (c.key) + " = " + juce::String (c.value));
        juce::String error;
        ASSERT_TRUE (host->setParameter (c.key, c.value, error)) << error;

        auto* p = host->findParameter ("PitchBend Range Lo");
        ASSERT_NE (p, nullptr);
        // The host's copy may follow the change late, so messages are pumped until it arrives. The
        // result is ignored because the check after it fails with the actual value.
        torvine2e::pumpUntil ([&] { return std::abs (p->getValue() - c.expectedNormalised) <= 1.0e-5f; });
        EXPECT_NEAR (p->getValue(), c.expectedNormalised, 1.0e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, ParameterCatalogueE2e, ::testing::Values (Format::vst3, Format::vst2),
                          torvine2e::FormatName());
} // namespace
