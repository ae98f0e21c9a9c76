/*
 * Drives a parameter holder through a minimal audio processor and checks its fixed layout of 2239
 * rows. A row is a position in parameterTable, while a host number is a position in the
 * processor's parameter list, and the two orders differ. The fixture builds the state trees before
 * each test; the tests then set and read values by row, look parameters up by id, and inspect the
 * trees and lock sets directly. Counters in the host's overrides record what the holder reports
 * back. The last test needs no fixture and covers the conversion of version strings to numbers.
 */
#include <gtest/gtest.h>

#include "core/VxParamBase.h"

namespace
{
// The smallest processor that can own a parameter holder.
struct HolderHost : public juce::AudioProcessor, public VxParamBase
{
    // AudioProcessor is the first base, so it is already constructed when VxParamBase receives a
    // reference to it. Swapping the bases would hand over an object whose constructor has not run.
    HolderHost()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          VxParamBase (static_cast<juce::AudioProcessor&> (*this))
    {
    }

    // Counts the call and keeps the newest value for each id, replacing the previous one, so tests
    // can compare both how often the holder reports and what it reports.
    void parameterChanged (const juce::String& id, float value) override
    {
        ++changes;
        lastValues.set (id, value);
    }
    void setInitPresetName() override { ++initNameCalls; }

    const juce::String getName() const override { return "holder"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    int changes = 0;
    int initNameCalls = 0;
    juce::NamedValueSet lastValues;
};

struct ParameterHolder : public ::testing::Test
{
    // GoogleTest makes a new fixture for each test, so counters, trees and changed values never
    // carry over from one test to the next.
    void SetUp() override { host.initialiseStateTrees(); }

    // Takes a host number, not a row. An index out of range or a parameter without an id gives an
    // empty string, which then fails the comparison with the table's id.
    juce::String idOfHostParameter (int hostIndex)
    {
        auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (host.getParameters()[hostIndex]);
        return p != nullptr ? p->paramID : juce::String();
    }

    HolderHost host;
};
} // namespace

TEST_F (ParameterHolder, HostNumbersFollowTheGroupOrder)
{
    ASSERT_EQ (host.getParameters().size(), 2239);

    // (first host number, first row, count) of each run of the host order.
    struct Run { int host, row, count; };
    // Host numbers continue without a gap (0 + 6 = 6, 6 + 1 = 7, 7 + 325 = 332), while the rows
    // jump, because a group gathers rows from separate stretches of the table.
    const Run runs[] = {
        { 0, 22, 6 }, { 6, 568, 1 }, { 7, 1914, 325 }, { 332, 0, 22 }, { 354, 28, 335 },
        { 689, 569, 557 }, { 1246, 1912, 1 }, { 1247, 1126, 786 }, { 2033, 1913, 1 }, { 2034, 363, 205 },
    };

    int covered = 0;
    for (const auto& run : runs)
    {
        for (int k = 0; k < run.count; ++k)
            ASSERT_EQ (idOfHostParameter (run.host + k), host.parameterTable.parameterIds[run.row + k])
                << "host number " << run.host + k;
        // The total must reach 2239, otherwise a run missing from the list would leave parameters
        // unchecked without any failure.
        covered += run.count;
    }
    EXPECT_EQ (covered, 2239);
    EXPECT_EQ (idOfHostParameter (0), "synth_transp");
    EXPECT_EQ (idOfHostParameter (332), "oscmode");
}

TEST_F (ParameterHolder, FiveGroupsInOrderWithSeparator)
{
    const auto& groups = host.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 5);
    const char* ids[] = { "global", "synth", "midifx", "audiofx", "modulator" };
    const char* names[] = { "Global", "Synth", "MidiFX", "AudioFX", "Modulator" };
    // These are sums of the runs in the host order: 6 + 1 + 325 = 332, 22 + 335 = 357, 557 + 1 =
    // 558, 786 + 1 = 787, and 205. Together they give 2239.
    const int sizes[] = { 332, 357, 558, 787, 205 };
    for (int g = 0; g < 5; ++g)
    {
        EXPECT_EQ (groups[g]->getID(), ids[g]);
        EXPECT_EQ (groups[g]->getName(), names[g]);
        EXPECT_EQ (groups[g]->getSeparator(), " | ");
        EXPECT_EQ (groups[g]->getParameters (false).size(), sizes[g]);
    }
}

TEST_F (ParameterHolder, SetByRowClampsAndSnapsInOwnUnits)
{
    struct Case { float given, expected; };
    // Values are rounded to whole steps and held within 0..48: 2.4 becomes 2, 2.6 becomes 3, 60
    // becomes 48 and -5 becomes 0.
    const Case cases[] = { { 2.0f, 2.0f }, { 2.4f, 2.0f }, { 2.6f, 3.0f }, { 60.0f, 48.0f }, { -5.0f, 0.0f } };

    auto* pbRange = host.parameters.getParameter ("pbrange_lo");
    ASSERT_NE (pbRange, nullptr);
    for (const auto& c : cases)
    {
        host.setParameterValue (1, c.given);
        EXPECT_FLOAT_EQ (host.getParameterValue (1), c.expected) << "given " << c.given;
    }
    // The loop left the value at 0, so this is a real change. The host then sees the normalised
    // value 2 / 48, about 0.0417, while parameterChanged receives 2 in the parameter's own units.
    host.setParameterValue (1, 2.0f);
    EXPECT_NEAR (pbRange->getValue(), 2.0f / 48.0f, 1e-6f);
    EXPECT_EQ (host.lastValues["pbrange_lo"], juce::var (2.0f));
}

TEST_F (ParameterHolder, DiscreteFlagFollowsTheSteppedList)
{
    auto* oscMode = host.parameters.getParameter ("oscmode");
    auto* oscSync = host.parameters.getParameter ("synth_oscsync");
    ASSERT_NE (oscMode, nullptr);
    ASSERT_NE (oscSync, nullptr);

    EXPECT_TRUE (oscMode->isDiscrete());
    EXPECT_EQ (oscMode->getNumSteps(), 8);
    EXPECT_FALSE (oscSync->isDiscrete());

    // Not discrete for the host, but its interval still snaps the value.
    host.setParameterValue (9, 0.7f);
    EXPECT_FLOAT_EQ (host.getParameterValue (9), 1.0f);

    for (auto* p : host.getParameters())
        EXPECT_TRUE (p->isAutomatable());
}

TEST_F (ParameterHolder, StateTreesStartWithTheirDefaults)
{
    ASSERT_EQ (host.parameterIdList.size(), 2239);
    for (int row = 0; row < 2239; ++row)
        ASSERT_EQ (host.parameterIdList[row], host.parameterTable.parameterIds[row]);
    // By the end of SetUp the number of parameterChanged calls equals the number of rows.
    EXPECT_EQ (host.changes, 2239);

    EXPECT_EQ (host.midiFxTree.getType().toString(), "midifx");
    EXPECT_EQ (host.midiFxTree.getProperty ("midifx_order").toString(), "MIDIFX:");
    EXPECT_EQ (host.midiFxTree.getProperty ("midifx_scalelabel").toString(), "Scale");
    // ValueTree equality means the same underlying node, not equal content, so this proves that
    // the member and the child of the state are one and the same.
    EXPECT_EQ (host.parameters.state.getChild (0), host.midiFxTree);
    EXPECT_EQ (host.parameters.state.getChild (host.parameters.state.getNumChildren() - 1), host.presetNameTree);
    EXPECT_EQ (host.presetNameTree.getProperty ("preset_n").toString(), "Init");
    // A missing property reads as void, which tells it apart from one set to an empty text.
    EXPECT_TRUE (host.fxRackTree.getProperty ("fx_order").isVoid());
    ASSERT_EQ (host.veloCurveTree.getNumChildren(), 2);
    EXPECT_EQ (host.veloCurveTree.getChild (1).getType().toString(), "point1");
    EXPECT_DOUBLE_EQ ((double) host.veloCurveTree.getChild (0).getProperty ("yfactor"), 1.0);
    EXPECT_EQ ((int) host.uiStateTree.getProperty ("pddisposcindex"), 0);
}

TEST_F (ParameterHolder, InitResetRestoresEverythingWhateverTheLocks)
{
    host.midiFxTree.setProperty ("midifx_lock", 1, nullptr);
    host.midiFxTree.setProperty ("midifx_order", "MIDIFX:10 20", nullptr);
    host.fxRackTree.setProperty ("audiofx_lock", 1, nullptr);
    // The rows are spread over the groups: 0 is in synth, 25 and 2238 in global, 600 in midifx and
    // 1200 in audiofx. Rows 600 and 1200 thus belong to the two groups whose lock properties were
    // just set.
    for (int row : { 0, 25, 600, 1200, 2238 })
        host.setParameterValue (row, host.parameterTable.ranges[row].end);

    // Despite its narrow name, this call is expected to restore parameter values, both locks and
    // the MIDI effect order as well as the macro names.
    host.resetMacroNames();

    for (int row = 0; row < 2239; ++row)
        ASSERT_FLOAT_EQ (host.getParameterValue (row), host.parameterTable.defaultValues[row]) << "row " << row;
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ (host.uiStateTree.getProperty ("macroname" + juce::String (k)).toString(), "-----");
    EXPECT_EQ ((int) host.midiFxTree.getProperty ("midifx_lock"), 0);
    EXPECT_EQ ((int) host.fxRackTree.getProperty ("audiofx_lock"), 0);
    EXPECT_EQ (host.midiFxTree.getProperty ("midifx_order").toString(), "MIDIFX:");
    EXPECT_EQ (host.initNameCalls, 1);
}

TEST_F (ParameterHolder, LockSetsCoverTheirRows)
{
    EXPECT_EQ (host.audioFxLockIndexes.size(), 787);
    // Rows 1912 and 1913 are neighbours but belong to different sets, away from the long stretches
    // 569..1125 and 1126..1911 that hold the rest of each set.
    EXPECT_TRUE (host.audioFxLockIndexes.contains (1913));
    EXPECT_FALSE (host.audioFxLockIndexes.contains (1912));
    EXPECT_EQ (host.midiFxLockIndexes.size(), 558);
    EXPECT_TRUE (host.midiFxLockIndexes.contains (1912));
    EXPECT_TRUE (host.bottomWindowLockIndexes.contains (568));
    EXPECT_EQ (host.bottomWindowLockIndexes.size(), 1);

    // Comparing membership with the kind for each row catches a stray row as well as a missing
    // one, which the sizes alone could not tell apart.
    for (int row = 0; row < 2239; ++row)
    {
        const int kind = host.parameterTable.kinds[row];
        EXPECT_EQ (host.audioFxLockIndexes.contains (row), kind == 3) << row;
        EXPECT_EQ (host.midiFxLockIndexes.contains (row), kind == 2) << row;
    }
}

TEST (VersionString, ThreePartVersionsBecomeNumbers)
{
    struct Case { const char* text; double expected; };
    // The digits of the second and third parts are joined behind the point, so 1.4.12 gives 1.412
    // and 1.0.5 gives 1.05. A final 0 adds nothing: 2.3.0 gives 2.3.
    const Case cases[] = { { "1.4.6", 1.46 }, { "1.4.12", 1.412 }, { "1.0.5", 1.05 }, { "2.3.0", 2.3 } };
    for (const auto& c : cases)
        EXPECT_NEAR (versionStringToNumber (c.text), c.expected, 1e-12) << c.text;
}
