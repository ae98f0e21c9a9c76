/*
 * Pins down the parameter table: its size, ids, kinds, ranges, defaults, stepped list, modulation
 * slot rows and lookups. The arrays run in parallel, so one row number addresses the same
 * parameter in each of them, and build has to fill them before a lookup finds anything. Tests that
 * only read share one built table, and those that alter arrays build their own. The slot tests
 * derive their expectations from the order of the ids, which makes row positions part of what is
 * checked: inserting or moving a row breaks many of the numbers here.
 */
#include "params/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace
{
// The table is built on the first call and then shared by the reading tests. It is const because a
// change made in one test would leak into those that run later.
const ParameterTable& builtTable()
{
    static const ParameterTable table = []
    {
        ParameterTable t;
        t.build();
        return t;
    }();
    return table;
}

// Row count and one past the last valid row, used as the loop limit throughout.
constexpr int N = ParameterTable::numRows;

// One parameter together with the slot rows that follow it directly.
struct SlotOwner
{
    int row;
    // Number of sources, 2 or 3. There are as many depths, so the owner is followed by twice this
    // many rows.
    int slots;
    // The text slot names begin with, taken from the first slot's name because it can differ from
    // the owner's display name.
    juce::String stem;
};

// Parameters that own slot rows, found from the ids: row b owns slots when
// row b + 1 is its id followed by "_modsrc1".
std::vector<SlotOwner> findSlotOwners (const ParameterTable& t)
{
    std::vector<SlotOwner> owners;
    // Stops one row early because the body reads row b + 1.
    for (int b = 0; b + 1 < N; ++b)
    {
        if (t.parameterIds[b + 1] != t.parameterIds[b] + "_modsrc1")
            continue;
        // Sources come before depths, so b + 3 is the third source of a three-slot owner but the
        // first depth of a two-slot one. Owner 221 has sources 222 to 224 and depths 225 to 227,
        // and the next parameter starts at 228. The bound keeps the read inside the table near its
        // end.
        const int n = (b + 3 < N && t.parameterIds[b + 3] == t.parameterIds[b] + "_modsrc3") ? 3 : 2;
        // " ModS1" has six characters and "ModS1" five, so "Vec Path G-TimeModS1" gives the stem
        // "Vec Path G-Time" without losing its last letter.
        auto name1 = t.parameterNames[b + 1];
        const auto stem = name1.endsWith (" ModS1") ? name1.dropLastCharacters (6)
                                                    : name1.dropLastCharacters (5);
        owners.push_back ({ b, n, stem });
    }
    return owners;
}

// The tolerance absorbs float error in the interval: 2 divided by 0.01f comes to about
// 200.0000045, which still has to count as 200 steps.
bool isWhole (double x) { return std::abs (x - std::round (x)) < 1.0e-4; }
} // namespace

TEST (ParameterTableConstruction, ConstructorLeavesTableEmpty)
{
    ParameterTable t;
    EXPECT_EQ (t.parameterIds.size(), 0);
    EXPECT_EQ (t.parameterNames.size(), 0);
    EXPECT_EQ (t.ranges.size(), 0);
    EXPECT_EQ (t.defaultValues.size(), 0);
    EXPECT_EQ (t.steppedIndexes.size(), 0);
    EXPECT_EQ (t.kinds.size(), 0);
    // Lookups on an unbuilt table have to give their not-found answers instead of reading from the
    // empty arrays.
    EXPECT_EQ (t.indexOf ("oscmode"), -1);
    EXPECT_FALSE (t.isStepped (0));
    EXPECT_FALSE (t.isAutomatable (0));
}

TEST (ParameterTableConstruction, BuildFillsEveryArray)
{
    const auto& t = builtTable();
    EXPECT_EQ (N, 2239);
    EXPECT_EQ (t.parameterIds.size(), N);
    EXPECT_EQ (t.parameterNames.size(), N);
    EXPECT_EQ (t.ranges.size(), N);
    EXPECT_EQ (t.defaultValues.size(), N);
    EXPECT_EQ (t.kinds.size(), N);
    EXPECT_TRUE (t.nonAutomatableIndexes.isEmpty());
    // This counts entries, not distinct rows: 1042 rows are listed and eight of them appear twice.
    EXPECT_EQ (t.steppedIndexes.size(), 1050);

    for (int row = 0; row < N; ++row)
    {
        EXPECT_FALSE (t.parameterIds[row].isEmpty()) << row;
        EXPECT_FALSE (t.parameterNames[row].isEmpty()) << row;
    }
}

TEST (ParameterTableConstruction, TablesAreIndependentAndRebuildIsIdempotent)
{
    ParameterTable a, b;
    a.build();
    b.build();

    // Alters four arrays of one table. If the tables shared storage, the same rows of the other
    // would change too.
    a.parameterIds.set (0, "changed");
    a.parameterNames.set (0, "Changed");
    a.defaultValues.set (25, 3.0f);
    a.steppedIndexes.clear();
    EXPECT_EQ (b.parameterIds[0], "oscmode");
    EXPECT_EQ (b.parameterNames[0], "Osc Mode");
    EXPECT_FLOAT_EQ (b.defaultValues[25], 6.0f);
    EXPECT_EQ (b.steppedIndexes.size(), 1050);

    // A later table still sees the original contents.
    ParameterTable c;
    c.build();
    EXPECT_EQ (c.parameterIds[0], "oscmode");

    // Building over filled and altered arrays has to replace them. If it appended, the sizes would
    // double, and if it skipped filled arrays, "changed" would remain in row 0.
    a.build();
    EXPECT_EQ (a.parameterIds, b.parameterIds);
    EXPECT_EQ (a.parameterNames, b.parameterNames);
    EXPECT_EQ (a.defaultValues, b.defaultValues);
    EXPECT_EQ (a.steppedIndexes, b.steppedIndexes);
    EXPECT_EQ (a.kinds, b.kinds);
}

// Threads that ask for the shared table at once all get the one table, built.
TEST (ParameterTableConstruction, SharedTableIsOneTableForEveryThread)
{
    // Each thread writes only its own element, and the elements are read after the joins, so no
    // lock is needed.
    const ParameterTable* seen[4] {};
    std::vector<std::thread> threads;
    // The loop variable is a reference, so the lambda captures the array element itself, which
    // outlives the iteration and the thread.
    for (auto& s : seen)
        threads.emplace_back ([&s] { s = &ParameterTable::shared(); });
    for (auto& t : threads)
        t.join();

    for (const auto* s : seen)
    {
        // Compares addresses, not contents: two equal but separate tables would fail.
        ASSERT_EQ (s, seen[0]);
        EXPECT_EQ (s->parameterIds.size(), N);
        EXPECT_EQ (s->indexOf ("oscmode"), 0);
    }
}

TEST (ParameterTableIds, DistinctLowerCaseAndLastRow)
{
    const auto& t = builtTable();
    std::set<juce::String> seen;
    for (int row = 0; row < N; ++row)
    {
        // An empty id would pass this character check; emptiness is tested where the arrays are
        // first filled.
        const auto& id = t.parameterIds[row];
        EXPECT_TRUE (id.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_")) << id;
        // insert reports false in second when the id is already in the set, which exposes a
        // duplicate without a second search.
        EXPECT_TRUE (seen.insert (id).second) << "duplicate id " << id;
    }
    EXPECT_EQ (t.parameterIds[N - 1], "plk_osc2_dec_moddep2");
    EXPECT_EQ (t.parameterNames[N - 1], "Pluck OSC2 Dec ModD2");
}

TEST (ParameterTableKinds, TotalsAndBlocks)
{
    const auto& t = builtTable();
    std::map<int, int> totals;
    for (int row = 0; row < N; ++row)
        ++totals[t.kinds[row]];

    // The five totals add up to 2239, the full row count, so no row is left for another kind.
    EXPECT_EQ (totals[Global], 332);
    EXPECT_EQ (totals[Synth], 357);
    EXPECT_EQ (totals[MidiFX], 558);
    EXPECT_EQ (totals[AudioFX], 787);
    EXPECT_EQ (totals[Modulator], 205);
    // Reading a map with brackets adds absent keys, so this does not prove that the five kinds
    // occur. It proves that there is no sixth.
    EXPECT_EQ (totals.size(), 5u);

    struct Block { int first, last, kind; };
    // Both ends are inclusive and the blocks join without gaps, so each row is checked once. They
    // agree with the totals: Synth has 22 rows in the first block and 335 in the third, which
    // makes 357.
    const Block blocks[] = {
        { 0, 21, Synth }, { 22, 27, Global }, { 28, 362, Synth }, { 363, 567, Modulator },
        { 568, 568, Global }, { 569, 1125, MidiFX }, { 1126, 1911, AudioFX },
        { 1912, 1912, MidiFX }, { 1913, 1913, AudioFX }, { 1914, 2238, Global },
    };
    for (const auto& b : blocks)
        for (int row = b.first; row <= b.last; ++row)
            ASSERT_EQ (t.kinds[row], b.kind) << "row " << row;

    EXPECT_EQ (t.parameterIds[568], "bottomwndw_sel");
    EXPECT_EQ (t.parameterIds[1912], "byp_midifx");
    EXPECT_EQ (t.parameterIds[1913], "byp_audiofx");
    // Vibrato depths of oscillators 1/2 and 3/4 land in different groups.
    EXPECT_EQ (t.kinds[t.indexOf ("synth_vib_osc2dep")], Synth);
    EXPECT_EQ (t.kinds[t.indexOf ("synth_vib_osc3dep")], Global);
}

TEST (ParameterTableRanges, LinearValidAndDefaultsInside)
{
    const auto& t = builtTable();
    // The three counters split the rows by interval; an interval that fits none of them is
    // reported as a failure.
    int interval1 = 0, interval001 = 0, continuous = 0;

    for (int row = 0; row < N; ++row)
    {
        const auto& r = t.ranges.getReference (row);
        EXPECT_FLOAT_EQ (r.skew, 1.0f) << row;
        EXPECT_FALSE (r.symmetricSkew) << row;
        EXPECT_LT (r.start, r.end) << row;

        // Both ends of the range are allowed as a default.
        const float d = t.defaultValues[row];
        EXPECT_GE (d, r.start) << row;
        EXPECT_LE (d, r.end) << row;

        // An interval of exactly 0 marks a continuous range, so it must be sorted out before the
        // division below.
        if (r.interval == 0.0f)
            ++continuous;
        else
        {
            // The span must be a whole number of steps, or the end of the range would lie off the
            // grid. From -1 to 1 by 0.01 there are 200 steps.
            EXPECT_TRUE (isWhole (((double) r.end - r.start) / r.interval)) << row;
            // A default between two steps would move as soon as it was snapped.
            EXPECT_FLOAT_EQ (r.snapToLegalValue (d), d) << "default off the grid at " << row;
            if (r.interval == 1.0f)
                ++interval1;
            else if (r.interval == 0.01f)
                ++interval001;
            else
                ADD_FAILURE() << "unexpected interval " << r.interval << " at " << row;
        }
    }
    // The 1050 rows here and the 1050 entries of the stepped list are different sets of things.
    // Here it is 1042 listed rows plus eight unlisted ones; in the list it is 1042 rows plus eight
    // repeats. The three counts together give 2239.
    EXPECT_EQ (interval1, 1050);
    EXPECT_EQ (interval001, 5);
    EXPECT_EQ (continuous, 1184);
}

TEST (ParameterTableStepped, ListMatchesIntervalsExceptTheThirteen)
{
    const auto& t = builtTable();
    // Rows that have an interval but are not in the stepped list: five with 0.01 and eight with 1.
    const std::set<int> exceptions { 9, 39, 1997, 1998, 1999, 2000, 2001, 2002, 2003, 2048, 2069, 2090, 2111 };

    std::map<int, int> timesListed;
    for (auto row : t.steppedIndexes)
        ++timesListed[row];

    EXPECT_EQ (timesListed.size(), 1042u);

    // Collects the repeated rows by number, so a repeat that moves to another row fails even if
    // the total stays the same.
    std::set<int> twice;
    for (const auto& [row, count] : timesListed)
    {
        EXPECT_LE (count, 2) << row;
        if (count == 2)
            twice.insert (row);
    }
    EXPECT_EQ (twice, (std::set<int> { 2182, 2183, 2184, 2185, 2203, 2204, 2225, 2226 }));

    std::set<int> foundExceptions;
    for (int row = 0; row < N; ++row)
    {
        const auto& r = t.ranges.getReference (row);
        const bool listed = timesListed.count (row) > 0;
        // isStepped has to follow the list, not the interval, and the exception rows are where the
        // two disagree.
        EXPECT_EQ (t.isStepped (row), listed) << row;

        // Listed rows must have interval 1. Unlisted rows with any interval are gathered and
        // compared as a whole set, so both a new exception and a vanished one fail.
        if (listed)
            EXPECT_FLOAT_EQ (r.interval, 1.0f) << row;
        else if (r.interval != 0.0f)
            foundExceptions.insert (row);
    }
    EXPECT_EQ (foundExceptions, exceptions);

    // Ties some of the bare row numbers above to ids, so a shift in the table can be told from a
    // change in the list.
    EXPECT_EQ (t.parameterIds[9], "synth_oscsync");
    EXPECT_EQ (t.parameterIds[39], "synth_osc1_fine");
    EXPECT_EQ (t.parameterIds[1997], "settings_modsrcmpstate1");
    EXPECT_EQ (t.parameterIds[2003], "settings_modsrcmpstate7");
    EXPECT_EQ (t.parameterIds[2111], "vec_osc4_fine");
}

TEST (ParameterTableStepped, UnlistedRowWithIntervalStillSnaps)
{
    const auto& t = builtTable();
    EXPECT_FALSE (t.isStepped (9));
    // Snapping depends on the range alone: with interval 1 the value 0.7 goes to 1, and with 0.01
    // the value 0.123 goes to 0.12, though neither row is listed.
    EXPECT_FLOAT_EQ (t.getRange (9).snapToLegalValue (0.7f), 1.0f);
    EXPECT_FLOAT_EQ (t.getRange (39).snapToLegalValue (0.123f), 0.12f);
    // Being listed twice makes no difference to the answer.
    EXPECT_TRUE (t.isStepped (2182));
}

TEST (ParameterTableSlots, SlotRowsFollowTheirParameter)
{
    const auto& t = builtTable();
    const auto owners = findSlotOwners (t);

    EXPECT_EQ (owners.size(), 241u);

    // A set, so slot rows claimed by two owners would be counted once and leave the total short.
    std::set<int> slotRows;
    std::vector<int> threeSlotOwners;
    int zeroDefaultDepthRows = 0;

    for (const auto& o : owners)
    {
        const auto& id = t.parameterIds[o.row];
        if (o.slots == 3)
            threeSlotOwners.push_back (o.row);

        // "vec_path_gtime" is the one parameter whose slot names have no blank.
        const juce::String sep = id == "vec_path_gtime" ? "" : " ";

        for (int k = 1; k <= o.slots; ++k)
        {
            // Sources start right after the owner and depths after the last source. For owner 221
            // with three slots, k = 2 gives source row 223 and depth row 226.
            const int src = o.row + k;
            const int dep = o.row + o.slots + k;
            slotRows.insert (src);
            slotRows.insert (dep);

            EXPECT_EQ (t.parameterIds[src], id + "_modsrc" + juce::String (k));
            EXPECT_EQ (t.parameterNames[src], o.stem + sep + "ModS" + juce::String (k));
            EXPECT_FLOAT_EQ (t.getRangeStart (src), 0.0f);
            EXPECT_FLOAT_EQ (t.getRangeEnd (src), 23.0f);
            EXPECT_FLOAT_EQ (t.ranges[src].interval, 1.0f);
            EXPECT_FLOAT_EQ (t.getDefault (src), 0.0f);
            EXPECT_TRUE (t.isStepped (src)) << src;
            // Slot rows belong to the same kind as their owner, so a kind boundary cannot fall
            // between them.
            EXPECT_EQ (t.kinds[src], t.kinds[o.row]) << src;

            EXPECT_EQ (t.parameterIds[dep], id + "_moddep" + juce::String (k));
            EXPECT_EQ (t.parameterNames[dep], o.stem + sep + "ModD" + juce::String (k));
            EXPECT_FLOAT_EQ (t.getRangeStart (dep), -1.0f);
            EXPECT_FLOAT_EQ (t.getRangeEnd (dep), 1.0f);
            EXPECT_FLOAT_EQ (t.ranges[dep].interval, 0.0f);
            EXPECT_FALSE (t.isStepped (dep)) << dep;
            EXPECT_EQ (t.kinds[dep], t.kinds[o.row]) << dep;
            // Counted here and compared once after the loop, where the total equals the number of
            // depth rows.
            if (t.getDefault (dep) == 0.0f)
                ++zeroDefaultDepthRows;
        }
    }

    // 239 owners with two slots have four rows each and two owners with three slots have six, so
    // 956 + 12 = 968. Half of these are depths, which is why 484 zero defaults means that no depth
    // starts at another value.
    EXPECT_EQ (slotRows.size(), 968u);
    EXPECT_EQ (zeroDefaultDepthRows, 484);
    EXPECT_EQ (threeSlotOwners, (std::vector<int> { 221, 247 }));

    // No other row looks like a slot row, except the two settings switches.
    for (int row = 0; row < N; ++row)
    {
        // The owner search could miss slot rows that do not follow an owner directly, so the
        // remaining rows are searched for slot-like ids.
        if (slotRows.count (row) > 0)
            continue;
        const auto& id = t.parameterIds[row];
        if (id == "settings_modsrc1" || id == "settings_modsrc2")
            continue;
        EXPECT_FALSE (id.contains ("_moddep")) << id;
        // The question mark stands for exactly one character, so ids such as
        // "settings_modsrcmpstate1" do not match.
        EXPECT_FALSE (id.matchesWildcard ("*_modsrc?", false)) << id;
    }
    EXPECT_EQ (t.indexOf ("settings_modsrc1"), 1979);
    EXPECT_EQ (t.indexOf ("settings_modsrc2"), 1980);
}

TEST (ParameterTableSlots, StemsThatDifferFromTheDisplayName)
{
    const auto& t = builtTable();
    // Pairs an owner's display name with the name of its first slot row. Slot names cannot be
    // generated from the display name, since they may shorten it, spell it differently or share
    // nothing with it, as with "Dummy".
    struct Case { const char* owner; const char* name; const char* firstSlotName; };
    const Case cases[] = {
        { "synth_port",          "Synth Portamento",        "Synth Port ModS1" },
        { "fx_comp_dw",          "FX Comp Dry/Wet",         "FX Comp DryWet ModS1" },
        { "fx_svf_cf",           "FX SVF Cutoff",           "FX SVF CF ModS1" },
        { "fx_pitchverb_pmix",   "Dummy",                   "FX PitchVerb Pitch Mix ModS1" },
        { "fx_ngate_rel",        "FX NoiseGate release",    "FX NoiseGate Release ModS1" },
        { "fx_oddist_postfilt",  "FX OD/Dist PostFIlter",   "FX OD/Dist PostFilter ModS1" },
        { "synth_pdosc2_yrange", "PdOsc2 Y Range",          "PdOsc2 Y Mul ModS1" },
        { "vec_osc3_pan",        "Vec Osc3 Pan",            "Vec 3Pan ModS1" },
        { "vec_rotm_fspd",       "RotM FreeSpd",            "RotM Spd ModS1" },
        { "vec_path_gtime",      "Vec Path G-Time",         "Vec Path G-TimeModS1" },
        { "synth_filter1_cf",    "Synth Filt1 CF",          "Synth Filt1 CF ModS1" },
    };
    for (const auto& c : cases)
    {
        const int row = t.indexOf (c.owner);
        // Has to stop the test here: with -1 for a missing id, the row + 1 below would read row 0.
        ASSERT_GE (row, 0) << c.owner;
        EXPECT_EQ (t.getName (row), c.name) << c.owner;
        EXPECT_EQ (t.getName (row + 1), c.firstSlotName) << c.owner;
    }

    // "vec_path_gtime" keeps its own name as the stem (only the blank goes).
    int differing = 0;
    // Counts the owners whose stem is not their own name, so a name tidied up on one side only
    // changes the total even if it is not among the cases above.
    for (const auto& o : findSlotOwners (t))
        if (o.stem != t.parameterNames[o.row])
            ++differing;
    EXPECT_EQ (differing, 59);
}

TEST (ParameterTableRows, SpotChecks)
{
    const auto& t = builtTable();
    // Expected values for one whole row, in the order of the initialisers below.
    struct Case
    {
        int row;
        const char* id;
        const char* name;
        float start, end, interval, def;
        bool stepped;
        int kind;
    };
    // Names are not unique: rows 658 and 2190 are both "Dummy", so a row can be identified only by
    // its id. Row 2000 shows an interval of 1 without being stepped, as it is one of the unlisted
    // exceptions.
    const Case cases[] = {
        { 0,    "oscmode",                    "Osc Mode",                  0, 7, 1, 0, true, Synth },
        { 25,   "synth_voicenumb",            "Synth Voice Numb",          0, 14, 1, 6, true, Global },
        { 99,   "synth_osc2_wmorph",          "Synth Osc2 W-Morph",        0, 1, 0, 1, false, Synth },
        { 224,  "synth_filter1_cf_modsrc3",   "Synth Filt1 CF ModS3",      0, 23, 1, 0, true, Synth },
        { 228,  "synth_filter1_reso",         "Synth Filt1 Reso",          0, 1, 0, 0, false, Synth },
        { 324,  "synth_modenv2_dec",          "Synth ModEnv2 Dec",         0, 1, 0, 0.35f, false, Synth },
        { 364,  "lfo1_trig",                  "LFO1 Mode Menu",            0, 1, 1, 0, true, Modulator },
        { 468,  "stepseqmenv2_end",           "SSEQMENV2 End",             0, 31, 1, 15, true, Modulator },
        { 483,  "stepseqmenv2_stepval9",      "SSEQMENV2 StepVal9",        0, 1, 0, 0.5f, false, Modulator },
        { 564,  "macro1",                     "Macro1",                    -1, 1, 0, 0, false, Modulator },
        { 582,  "fx_harm_vel1",               "FX Harm Vel1",              0.01f, 2, 0, 1, false, MidiFX },
        { 597,  "fx_chance_tarkey1",          "FX Chance TarKey1",         0, 1, 1, 1, true, MidiFX },
        { 627,  "fx_necho_steponoff4",        "FX Note Echo StepOn4",      0, 1, 0, 1, false, MidiFX },
        { 658,  "fx_arpunit1_snap",           "Dummy",                     0, 3, 1, 0, true, MidiFX },
        { 890,  "fx_arpunit2_spd",            "ArpUnit2 Speed",            0, 29, 1, 7, true, MidiFX },
        { 1125, "fx_arpunit2_stepoct32",      "FX ArpUnit2 Step Oct32",    0, 4, 1, 2, true, MidiFX },
        { 1129, "fx_comp_thresh",             "FX Comp Thresh",            0, 1, 0, 0.8728f, false, AudioFX },
        { 1140, "fx_comp_atk_modsrc1",        "FX Comp Atk ModS1",         0, 23, 1, 0, true, AudioFX },
        { 1295, "fx_scope_zoom",              "FX Scope Zoom",             0, 4, 0, 1, false, AudioFX },
        { 1387, "fx_chorus_depth_moddep2",    "FX Chorus ModDep ModD2",    -1, 1, 0, 0, false, AudioFX },
        { 1415, "fx_flanger_fb",              "FX Flanger FB",             -1, 1, 0, 0.6f, false, AudioFX },
        { 1563, "fx_delay_mix",               "FX Delay D/W",              0, 1, 0, 0.25f, false, AudioFX },
        { 1652, "fx_lofidelay_time",          "FX LofiDelay Time",         0, 1, 0, 0.55f, false, AudioFX },
        { 1740, "fx_pitchverb_pre_modsrc1",   "FX PitchVerb Pre ModS1",    0, 23, 1, 0, true, AudioFX },
        { 1826, "fx_graindelay_tune_modsrc1", "FX GrainDelay Tune ModS1",  0, 23, 1, 0, true, AudioFX },
        { 1897, "fx_ngate_atk",               "FX NoiseGate Attack",       0, 1, 0, 0.03f, false, AudioFX },
        { 1930, "fx_arpunit1_stepmod16",      "FX ArpUnit1 StepMod16",     0, 1, 0, 0, false, Global },
        { 1989, "synth_osc1_phpos",           "Osc1 Phase Pos",            0, 101, 1, 0, true, Global },
        { 2000, "settings_modsrcmpstate4",    "4",                         0, 1, 1, 1, false, Global },
        { 2006, "fx_revdelay_mix_exp",        "FX ReDelay D/W EXP",        0, 1, 1, 0, true, Global },
        { 2021, "synth_pdosc_x2",             "Synth PdOsc X2",            0, 1, 0, 0.5f, false, Global },
        { 2031, "synth_pdosc1_yrange",        "PdOsc1 Y Mul",              1, 5, 0, 1, false, Global },
        { 2069, "vec_osc2_fine",              "Vec Osc2 Fine",             -1, 1, 0.01f, 0, false, Global },
        { 2093, "vec_osc3_fine_moddep1",      "Vec 3Fine ModD1",           -1, 1, 0, 0, false, Global },
        { 2153, "vec_rotm_spdmul",            "RotM SpdMul",               0, 1, 0, 0.211f, false, Global },
        { 2176, "vec_path_itime5",            "Vec Path I-Time5",          0, 1, 0, 0.785f, false, Global },
        { 2189, "vec_osc4_ph",                "VecOsc4 Phase Pos",         0, 361, 1, 0, true, Global },
        { 2190, "dummy",                      "Dummy",                     0, 1, 1, 1, true, Global },
        { 2193, "vec_osc4_phlink",            "Vec Osc4 PhLink",           0, 1, 1, 1, true, Global },
        { 2217, "plk_osc2_aenv",              "Pluck OSC2 Env",            0, 1, 1, 0, true, Global },
        { 2224, "plk_osc2_pos",               "Pluck OSC2 Pos",            0, 1, 0, 0, false, Global },
    };

    for (const auto& c : cases)
    {
        // Adds the id to each failure message in this pass, since the checks themselves would not
        // say which case failed.
        SCOPED_TRACE (c.id);
        EXPECT_EQ (t.getParameterId (c.row), c.id);
        EXPECT_EQ (t.getName (c.row), c.name);
        EXPECT_FLOAT_EQ (t.getRangeStart (c.row), c.start);
        EXPECT_FLOAT_EQ (t.getRangeEnd (c.row), c.end);
        EXPECT_FLOAT_EQ (t.getRange (c.row).interval, c.interval);
        EXPECT_FLOAT_EQ (t.getDefault (c.row), c.def);
        EXPECT_EQ (t.isStepped (c.row), c.stepped);
        EXPECT_EQ (t.kinds[c.row], c.kind);
        // Closes the circle from row to id and back to the row.
        EXPECT_EQ (t.indexOf (c.id), c.row);
    }
}

TEST (ParameterTableLookups, IndexOfAgreesWithLinearScan)
{
    const auto& t = builtTable();
    for (int row = 0; row < N; ++row)
    {
        const auto id = t.getParameterId (row);
        ASSERT_EQ (t.indexOf (id), row) << id;
        // The plain scan serves as the yardstick: whatever method the lookup uses, it has to give
        // the same row.
        ASSERT_EQ (t.indexOf (id), t.parameterIds.indexOf (id, false)) << id;
    }

    EXPECT_EQ (t.indexOf ("oscmode"), 0);
    // Near misses: other case, a trailing blank, an empty text, a display name instead of an id,
    // and a third slot for a parameter that has only two.
    for (const char* absent : { "OSCMODE", "Oscmode", "oscmode ", "", "nonexistent", "Dummy", "synth_port_modsrc3" })
        EXPECT_EQ (t.indexOf (absent), -1) << absent;
}

TEST (ParameterTableLookups, IndexOfFollowsChangedIds)
{
    ParameterTable t;
    t.build();
    // The arrays can be changed after build, so the lookup must not trust positions remembered
    // from it. Rows 5 and 7 are slot rows of "synth_port" at row 3, which keeps its own id and is
    // looked up again at the end.
    t.parameterIds.set (5, "oscmode_copy");
    t.parameterIds.set (7, "oscmode");
    // The first row carrying the id wins, as a scan from row 0 would find.
    EXPECT_EQ (t.indexOf ("oscmode"), 0);
    // With row 0 renamed, the copy in row 7 becomes the first match, and the new name must be
    // found as well.
    t.parameterIds.set (0, "renamed");
    EXPECT_EQ (t.indexOf ("oscmode"), 7);
    EXPECT_EQ (t.indexOf ("renamed"), 0);
    EXPECT_EQ (t.indexOf ("synth_port"), 3);
}

TEST (ParameterTableLookups, EdgeCases)
{
    const auto& t = builtTable();
    EXPECT_FLOAT_EQ (t.getRangeStart (0), 0.0f);
    EXPECT_FLOAT_EQ (t.getRangeEnd (0), 7.0f);
    EXPECT_FLOAT_EQ (t.getDefault (25), 6.0f);
    EXPECT_FLOAT_EQ (t.getDefault (t.indexOf ("synth_port_moddep1")), 0.0f);

    // Changing the returned range must leave the table as it was, which the checks after the edits
    // confirm.
    auto copy = t.getRange (0);
    copy.start = -5.0f;
    copy.end = 100.0f;
    copy.interval = 0.5f;
    EXPECT_FLOAT_EQ (t.getRangeStart (0), 0.0f);
    EXPECT_FLOAT_EQ (t.getRangeEnd (0), 7.0f);
    EXPECT_FLOAT_EQ (t.ranges[0].interval, 1.0f);

    for (int row = 0; row < N; ++row)
        ASSERT_TRUE (t.isAutomatable (row)) << row;
}

TEST (ParameterTableLookups, RowsOutsideTheTableAreHarmless)
{
    const auto& t = builtTable();
    // Just below the table, just past it, well past it, and the lowest int.
    for (int row : { -1, N, N + 100, std::numeric_limits<int>::min() })
    {
        EXPECT_TRUE (t.getParameterId (row).isEmpty());
        EXPECT_TRUE (t.getName (row).isEmpty());
        // The fallback is a valid range from 0 to 1 with default 0, so a caller that scales by the
        // width does not divide by zero.
        EXPECT_FLOAT_EQ (t.getRangeStart (row), 0.0f);
        EXPECT_FLOAT_EQ (t.getRangeEnd (row), 1.0f);
        EXPECT_FLOAT_EQ (t.getRange (row).end, 1.0f);
        EXPECT_FLOAT_EQ (t.getDefault (row), 0.0f);
        EXPECT_FALSE (t.isStepped (row));
        EXPECT_FALSE (t.isAutomatable (row));
    }
}
