/*
 * Exercises a model of three step sequencer units, each with parameters, a table of 1024 floats
 * and recorded position traces. A table exists as an engine copy, read without waiting, and a
 * saved copy, from which the table text is made; editor replacements and loaded texts must reach
 * both. Traces are recorded between beginTraceBlock() and endTraceBlock() and then collected by
 * displays. The fixture gives each test a freshly initialised model.
 */
#include "models/StepSeqData.h"

#include "models/SynthGlobalData.h"
#include "ModelTestSupport.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <thread>
#include <vector>

namespace
{
    struct StepSeqDataTest : ::testing::Test
    {
        StepSeqData model;
        void SetUp() override { model.initialise(); }

        // Reads the copy meant for the engine. The read may fail while another thread holds the
        // lock, and the expectation reports that instead of letting a zeroed table pass unnoticed.
        std::array<float, 1024> engineTable (int n)
        {
            std::array<float, 1024> t {};
            int32_t version = -1;
            EXPECT_TRUE (model.tryCopyEnvelopeTable (n, t.data(), version));
            return t;
        }

        // Reads the saved copy. Used beside engineTable() to show that a write reached both
        // copies, or neither.
        std::array<float, 1024> savedTable (int n)
        {
            std::array<float, 1024> t {};
            model.copySavedEnvelopeTable (n, t.data());
            return t;
        }
    };

    // Builds a table text without going through the model, so it can carry NaN, out-of-range
    // values or a wrong number of floats. The floats are laid out as little-endian 32-bit words,
    // which makes 1024 of them a text with the count 4096.
    juce::String textOfFloats (const std::vector<float>& values)
    {
        std::vector<juce::uint32> words (values.size());

        for (size_t i = 0; i < values.size(); ++i)
        {
            juce::uint32 bits;
            // Copying the bytes keeps the exact bit pattern, NaN included, and avoids reading a
            // float through an integer pointer.
            std::memcpy (&bits, &values[i], sizeof (bits));
            words[i] = juce::ByteOrder::swapIfBigEndian (bits);
        }

        return juce::MemoryBlock (words.data(), words.size() * 4).toBase64Encoding();
    }
}

TEST_F (StepSeqDataTest, IdListOrder)
{
    // Three units of 50 ids each. Within a unit, 15 ids come before the 32 step values and three
    // after them.
    ASSERT_EQ (model.parameterIds.size(), 150);
    modeltest::expectIdAt (model, 0, "stepseqmenv1_onoff");
    modeltest::expectIdAt (model, 1, "stepseqmenv1_mode");
    modeltest::expectIdAt (model, 14, "stepseqmenv1_smth");
    modeltest::expectIdAt (model, 15, "stepseqmenv1_stepval1");
    modeltest::expectIdAt (model, 46, "stepseqmenv1_stepval32");
    modeltest::expectIdAt (model, 47, "stepseqmenv1_sustainonoff");
    modeltest::expectIdAt (model, 49, "stepseqmenv1_retrig");
    modeltest::expectIdAt (model, 66, "stepseqmenv2_stepval2");
    modeltest::expectIdAt (model, 149, "stepseqmenv3_retrig");
    // 50 skips the first unit, 15 the ids before its step values, and 16 leads from step 1 to step
    // 17, giving index 81.
    EXPECT_EQ (model.parameterIds.indexOf ("stepseqmenv2_stepval17"), 50 + 15 + 16);
}

TEST_F (StepSeqDataTest, ConstructionValues)
{
    EXPECT_EQ (model.numUnits, 3);
    EXPECT_EQ (model.tableSize, 1024);

    for (auto& u : model.units)
    {
        EXPECT_TRUE (u.enabled.load());
        EXPECT_EQ (u.endStep.load(), 15);
        EXPECT_FLOAT_EQ (u.gate.load(), 1.0f);
        EXPECT_FLOAT_EQ (u.sustainPos.load(), 0.5f);
        EXPECT_EQ (u.tableVersion.load(), 0);
    }

    // A fresh table holds exact zeros; the lower limit tableMinimum is applied to values written
    // later.
    for (float v : engineTable (1))
        ASSERT_EQ (v, 0.0f);
}

TEST_F (StepSeqDataTest, ChangesLandInTheirFields)
{
    struct Case { const char* id; float value; std::function<double()> read; double expected; };
    auto& u = model.units;
    // The cases are spread over the three units, so a change that lands in the wrong unit is
    // noticed. Ids count from 1 and arrays from 0: "stepseqmenv3_stepval32" is
    // units[2].stepValues[31]. Step numbers drop the fraction, so 31.9 reads 31.
    const Case cases[] = {
        { "stepseqmenv1_onoff", 0.0f, [&] { return u[0].enabled.load(); }, 0 },
        { "stepseqmenv2_trig", 1.0f, [&] { return u[1].triggerMode.load(); }, 1 },
        { "stepseqmenv3_bipolar", 1.0f, [&] { return u[2].bipolar.load(); }, 1 },
        { "stepseqmenv1_oneshot", 1.0f, [&] { return u[0].oneShot.load(); }, 1 },
        { "stepseqmenv2_dir", 5.0f, [&] { return u[1].direction.load(); }, 5 },
        { "stepseqmenv3_sync", 3.0f, [&] { return u[2].sync.load(); }, 3 },
        { "stepseqmenv1_strt", 4.0f, [&] { return u[0].startStep.load(); }, 4 },
        { "stepseqmenv1_end", 31.9f, [&] { return u[0].endStep.load(); }, 31 },
        { "stepseqmenv2_rate", 0.4f, [&] { return u[1].rate.load(); }, 0.4f },
        { "stepseqmenv2_gate", 0.3f, [&] { return u[1].gate.load(); }, 0.3f },
        { "stepseqmenv3_shuffle", 0.2f, [&] { return u[2].shuffle.load(); }, 0.2f },
        { "stepseqmenv1_delay", 0.1f, [&] { return u[0].delay.load(); }, 0.1f },
        { "stepseqmenv1_fade", 0.6f, [&] { return u[0].fade.load(); }, 0.6f },
        { "stepseqmenv2_smth", 0.7f, [&] { return u[1].smooth.load(); }, 0.7f },
        { "stepseqmenv3_stepval32", 0.7f, [&] { return u[2].stepValues[31].load(); }, 0.7f },
        { "stepseqmenv1_stepval1", 0.9f, [&] { return u[0].stepValues[0].load(); }, 0.9f },
        { "stepseqmenv2_sustainonoff", 1.0f, [&] { return u[1].sustainOn.load(); }, 1 },
        { "stepseqmenv2_sustainpos", 0.8f, [&] { return u[1].sustainPos.load(); }, 0.8f },
        { "stepseqmenv3_retrig", 1.0f, [&] { return u[2].retrigger.load(); }, 1 },
    };

    for (const auto& c : cases)
    {
        // Reset for each case, so that the flag seen afterwards comes from this change.
        model.displayChanged = false;
        EXPECT_TRUE (model.handlesParameter (c.id, c.value)) << c.id;
        EXPECT_NEAR (c.read(), c.expected, 1e-6) << c.id;
        EXPECT_TRUE (model.displayChanged.load()) << c.id;
    }
}

TEST_F (StepSeqDataTest, ModeIdReachesTheGlobalModelFirst)
{
    SynthGlobalData global;
    global.initialise();
    // The mode ids appear in the lists of both models, but the value is kept in the global one, at
    // index 1 for the second unit.
    EXPECT_TRUE (global.handlesParameter ("stepseqmenv2_mode", 2.0f));
    EXPECT_EQ (global.stepSeqModes[1].load(), 2);

    // Offered here anyway, it changes nothing.
    EXPECT_TRUE (model.handlesParameter ("stepseqmenv2_mode", 2.0f));
}

TEST_F (StepSeqDataTest, FreshTableText)
{
    const auto text = model.getStepTableText (0);
    // 1024 zero floats are 4096 zero bytes. These need 5462 characters, all of them ".", and the
    // prefix "4096." adds five, which makes 5467.
    EXPECT_EQ (text, "4096." + juce::String::repeatedString (".", 5462));
    EXPECT_EQ (text.length(), 5467);
}

TEST_F (StepSeqDataTest, TableTextRoundTripClampsValues)
{
    // A ramp from 0 to 1, with four entries overwritten by values the table may not hold. The
    // first entry is 0 and so lies below the lower limit too.
    std::vector<float> values (1024);
    for (int i = 0; i < 1024; ++i)
        values[(size_t) i] = (float) i / 1023.0f;

    values[1] = std::numeric_limits<float>::quiet_NaN();
    values[2] = 1.5f;
    values[3] = -0.5f;
    values[4] = std::numeric_limits<float>::infinity();
    ASSERT_TRUE (model.replaceEnvelopeTable (values.data(), 1024, 1));

    const auto text = model.getStepTableText (1);
    EXPECT_TRUE (text.startsWith ("4096."));

    StepSeqData other;
    // The text does not name its unit: it was made from unit index 1 and is loaded into index 2 of
    // another model.
    ASSERT_TRUE (other.loadStepTableText (text, 2));
    std::array<float, 1024> loaded {};
    // Starts at -1 so that the 0 checked below must have been written by the copy.
    int32_t version = -1;
    ASSERT_TRUE (other.tryCopyEnvelopeTable (2, loaded.data(), version));
    EXPECT_EQ (version, 0);   // loading does not raise the version

    EXPECT_FLOAT_EQ (loaded[0], StepSeqData::tableMinimum);
    EXPECT_FLOAT_EQ (loaded[1], StepSeqData::tableMinimum);   // NaN was written as 0
    EXPECT_FLOAT_EQ (loaded[2], 1.0f);
    EXPECT_FLOAT_EQ (loaded[3], StepSeqData::tableMinimum);
    // Infinity ends at the lower limit like NaN, whereas the finite 1.5 above is brought down to
    // 1.
    EXPECT_FLOAT_EQ (loaded[4], StepSeqData::tableMinimum);
    EXPECT_FLOAT_EQ (loaded[500], values[500]);

    std::array<float, 1024> saved {};
    other.copySavedEnvelopeTable (2, saved.data());
    EXPECT_EQ (saved, loaded);

    // A text carrying non-finite values directly.
    std::vector<float> raw (1024, 0.5f);
    raw[10] = std::numeric_limits<float>::quiet_NaN();
    raw[11] = 3.0f;
    // The model's own text had NaN replaced before it was written, so the round trip above cannot
    // show how the loader treats one. This text hands it NaN and 3.0 as they are.
    ASSERT_TRUE (other.loadStepTableText (textOfFloats (raw), 0));
    other.copySavedEnvelopeTable (0, saved.data());
    EXPECT_FLOAT_EQ (saved[10], StepSeqData::tableMinimum);
    EXPECT_FLOAT_EQ (saved[11], 1.0f);
    EXPECT_FLOAT_EQ (saved[12], 0.5f);
}

TEST_F (StepSeqDataTest, TableTextFollowsEveryChangeOfTheSavedTable)
{
    // The text is kept once made: each writer must give the new one.
    const std::vector<float> half (1024, 0.5f), quarter (1024, 0.25f);
    // The writes are wrapped in functions returning void, which the ASSERT macros require. The
    // last one returns to the values of the first, so a text kept from an earlier write of other
    // values would show.
    const std::vector<std::pair<const char*, std::function<void()>>> writes {
        { "replace", [&] { ASSERT_TRUE (model.replaceEnvelopeTable (half.data(), 1024, 1)); } },
        { "load", [&] { ASSERT_TRUE (model.loadStepTableText (textOfFloats (quarter), 1)); } },
        { "replace again", [&] { ASSERT_TRUE (model.replaceEnvelopeTable (half.data(), 1024, 1)); } },
    };

    for (const auto& [name, write] : writes)
    {
        // The text has to be asked for before the write, or there would be no kept text that could
        // go stale. Asking twice checks that the kept one is the same.
        const auto before = model.getStepTableText (1);
        EXPECT_EQ (model.getStepTableText (1), before) << name;
        write();

        const auto saved = savedTable (1);
        // The expected text is built from the saved floats by the test's own helper, independently
        // of what the model keeps.
        EXPECT_EQ (model.getStepTableText (1), textOfFloats ({ saved.begin(), saved.end() })) << name;
        // Unit 0 is not written to, so its text must stay that of a fresh table.
        EXPECT_EQ (model.getStepTableText (0), "4096." + juce::String::repeatedString (".", 5462)) << name;
    }
}

TEST_F (StepSeqDataTest, BadTextsLeaveTheTables)
{
    std::vector<float> values (1024, 0.25f);
    // The table holds 0.25 while the rejected texts carry 0.75, so a load that stopped halfway
    // would be visible in the values.
    ASSERT_TRUE (model.loadStepTableText (textOfFloats (values), 0));
    const auto good = textOfFloats (std::vector<float> (1024, 0.75f));

    const juce::String cases[] = {
        "",
        "nonsense",
        good.dropLastCharacters (10),                           // truncated
        good + "....",                                          // oversized
        textOfFloats (std::vector<float> (512, 0.75f)),         // well-formed, too short
        textOfFloats (std::vector<float> (2048, 0.75f)),        // well-formed, too long
        "4096" + good.fromFirstOccurrenceOf (".", false, false),
        "999999999." + good.fromFirstOccurrenceOf (".", false, false),
        good.replaceSection (40, 1, "*"),
    };

    for (const auto& text : cases)
    {
        // The return value alone is not enough: both copies are read again after each refusal.
        EXPECT_FALSE (model.loadStepTableText (text, 0)) << text.substring (0, 20);
        EXPECT_FLOAT_EQ (engineTable (0)[100], 0.25f);
        EXPECT_FLOAT_EQ (savedTable (0)[100], 0.25f);
    }

    // The text is good here, but the unit index must lie in 0..2.
    EXPECT_FALSE (model.loadStepTableText (good, 3));
}

TEST_F (StepSeqDataTest, EditorReplacementRaisesTheVersion)
{
    std::vector<float> shape (1024, 0.6f);
    // A replacement must have exactly 1024 values. One of 1023 is refused and leaves the version
    // alone.
    EXPECT_FALSE (model.replaceEnvelopeTable (shape.data(), 1023, 0));
    EXPECT_EQ (model.units[0].tableVersion.load(), 0);

    ASSERT_TRUE (model.replaceEnvelopeTable (shape.data(), 1024, 0));
    // An editor replacement raises the version of its own unit by one, unlike loading a text.
    EXPECT_EQ (model.units[0].tableVersion.load(), 1);
    EXPECT_FLOAT_EQ (engineTable (0)[0], 0.6f);
    EXPECT_FLOAT_EQ (savedTable (0)[0], 0.6f);
    EXPECT_EQ (model.units[1].tableVersion.load(), 0);
}

TEST_F (StepSeqDataTest, EngineCopyDoesNotWaitForAWriter)
{
    std::promise<void> locked, release;
    auto releaseFuture = release.get_future();
    // The lock has to be held by another thread. A juce::CriticalSection can be entered again by
    // its owner, so a try from the same thread would succeed.
    std::thread editor ([&]
    {
        const juce::ScopedLock sl (model.lock);
        locked.set_value();
        releaseFuture.wait();
    });

    // Waits until the other thread really holds the lock; without this the copy below could get
    // there first.
    locked.get_future().wait();
    std::array<float, 1024> t {};
    t[0] = 42.0f;
    int32_t version = 99;
    // A failed try must leave table and version as they were, which the marks 42 and 99 make
    // visible.
    EXPECT_FALSE (model.tryCopyEnvelopeTable (0, t.data(), version));
    EXPECT_EQ (version, 99);
    EXPECT_EQ (t[0], 42.0f);
    // Must come before join(), since the other thread waits for it while holding the lock.
    release.set_value();
    editor.join();

    EXPECT_TRUE (model.tryCopyEnvelopeTable (0, t.data(), version));
    EXPECT_EQ (version, 0);
}

TEST_F (StepSeqDataTest, PositionTraces)
{
    model.beginTraceBlock();
    EXPECT_TRUE (model.traceRecording.load());
    model.appendStep (0, 3);
    model.appendStep (0, 4);
    model.appendEnvelopePosition (2, 0.5f);
    model.endTraceBlock();
    EXPECT_TRUE (model.traceReady.load());

    // The finished block has not been collected, so this call must not start recording over it.
    model.beginTraceBlock();
    EXPECT_FALSE (model.traceRecording.load());

    int32_t steps[8];
    float positions[8];
    int numSteps = 0, numPositions = 0;
    // The 8 is the room in the two arrays. Unit 0 has two steps and no positions, and collecting
    // them succeeds all the same.
    ASSERT_TRUE (model.takeTraces (0, steps, numSteps, positions, numPositions, 8));
    EXPECT_EQ (numSteps, 2);
    EXPECT_EQ (steps[1], 4);
    EXPECT_EQ (numPositions, 0);
    // Taking the traces of one unit uses up the block for all units, so the position recorded for
    // unit 2 can no longer be had this way. readTraceSnapshot() in the next test works
    // differently.
    EXPECT_FALSE (model.takeTraces (2, steps, numSteps, positions, numPositions, 8));

    model.beginTraceBlock();
    // Five entries more than fit: the surplus is dropped and the size stops at the capacity.
    for (int i = 0; i < StepSeqUnitParams::traceCapacity + 5; ++i)
        model.appendStep (1, i);
    model.endTraceBlock();
    EXPECT_EQ (model.units[1].stepTrace.size(), StepSeqUnitParams::traceCapacity);
    EXPECT_EQ (model.units[0].stepTrace.size(), 0);
}

// Every unit's display sees each block, whichever unit reads first, and two
// displays of one unit (bottom area and floating window) both see it.
TEST_F (StepSeqDataTest, TraceSnapshotsReachEveryConsumer)
{
    model.beginTraceBlock();
    model.appendStep (0, 3);
    model.appendEnvelopePosition (2, 0.5f);
    model.endTraceBlock();

    int32_t steps[8];
    float positions[8];
    int numSteps = 0, numPositions = 0;
    // One counter for each display, passed by reference and starting at 0. It tells the model
    // which block that display has already seen.
    uint32_t unit1Bottom = 0, unit1Floating = 0, unit3 = 0;

    ASSERT_TRUE (model.readTraceSnapshot (0, steps, numSteps, positions, numPositions, 8, unit1Bottom));
    EXPECT_EQ (numSteps, 1);
    EXPECT_EQ (steps[0], 3);
    EXPECT_FALSE (model.traceReady.load()) << "the engine may record the next block";

    // Unit 2 is still served after the read for unit 0 has freed the block for the engine, because
    // the snapshot covers all units.
    ASSERT_TRUE (model.readTraceSnapshot (2, steps, numSteps, positions, numPositions, 8, unit3));
    ASSERT_EQ (numPositions, 1);
    EXPECT_FLOAT_EQ (positions[0], 0.5f);
    ASSERT_TRUE (model.readTraceSnapshot (0, steps, numSteps, positions, numPositions, 8, unit1Floating));
    EXPECT_EQ (steps[0], 3);

    // Nothing new for this display, since its counter was brought up to date by the first read.
    // The floating display below gets its data again as soon as a new block is finished.
    EXPECT_FALSE (model.readTraceSnapshot (0, steps, numSteps, positions, numPositions, 8, unit1Bottom));
    // Unit index 3 is out of range.
    EXPECT_FALSE (model.readTraceSnapshot (3, steps, numSteps, positions, numPositions, 8, unit3));

    model.beginTraceBlock();
    model.appendStep (0, 4);
    model.endTraceBlock();
    ASSERT_TRUE (model.readTraceSnapshot (0, steps, numSteps, positions, numPositions, 8, unit1Floating));
    EXPECT_EQ (steps[0], 4);
}
