/*
 * Exercises the arpeggiator model from both sides. Raw floats enter by parameter id through
 * handlesParameter and land, converted, in atomic fields; step notes enter as a tree through
 * loadStepNotes and land in one mask per step; writeToState then copies the fields into the unit
 * trees. Calling initialise fills the id list and builds those trees, so parameter and state tests
 * need it first, while note, transport and display tests run on a model as constructed. Case
 * tables get a new model for each row, so no value carries over. Ids and tree names count from 1,
 * but units, steps and flags count from 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/midifx/models/MidiFxArpData.h"

namespace
{
    // Fed to numeric parameters to check which fallback value they take when the input is not a
    // number.
    const float kNaN = std::numeric_limits<float>::quiet_NaN();

    // The "arp_master" tree as the processor builds it: three units of 32 steps,
    // every "note" property 0.
    juce::ValueTree makeArpMaster (int numUnits = 3, int numSteps = 32)
    {
        juce::ValueTree master ("arp_master");
        for (int u = 1; u <= numUnits; ++u)
        {
            // setNote finds a unit by this name but a step by its position, so the steps have to
            // be appended in ascending order.
            juce::ValueTree unit ("arp_unit" + juce::String (u));
            for (int s = 1; s <= numSteps; ++s)
            {
                juce::ValueTree step ("step" + juce::String (s));
                for (int n = 1; n <= 4; ++n)
                    step.setProperty ("note" + juce::String (n), 0, nullptr);
                unit.appendChild (step, nullptr);
            }
            master.appendChild (unit, nullptr);
        }
        return master;
    }

    // Writes one note property, with unit, step and note counted from 1: unit 1, step 32, note 4
    // is "note4" on child 31 of "arp_unit1". ValueTree handles share their node, so setting the
    // property on the temporary changes master itself. The unit and step must already exist in the
    // tree. The value is a var so that a test can pass doubles, strings or bools as well as ints.
    void setNote (juce::ValueTree& master, int unit, int step, int note, const juce::var& v)
    {
        master.getChildWithName ("arp_unit" + juce::String (unit)).getChild (step - 1)
            .setProperty ("note" + juce::String (note), v, nullptr);
    }

    // Reads one note flag back from the model. All three indexes count from 0, so what setNote
    // writes to unit 1, step 1, note 3 is read here as unit 0, step 0, flag 2.
    bool flag (const MidiFxArpData& m, int unit, int step, int j)
    {
        return MidiFxArpUnitRecord::noteFlag (m.units[(size_t) unit].stepNoteMask[(size_t) step].load(), j);
    }
}

// Pins the values a model has before initialise or any parameter has touched it. The whole
// arpeggiator starts on while both units start off.
TEST (MidiFxArpData, ConstructorValues)
{
    MidiFxArpData m;
    EXPECT_TRUE (m.arpOn.load());
    EXPECT_FLOAT_EQ (m.hostPosition.load(), -1.0f);
    EXPECT_FLOAT_EQ (m.songPosition.load(), -1.0f);

    for (const auto& u : m.units)
    {
        EXPECT_FALSE (u.unitOn.load());
        EXPECT_FALSE (u.hold.load());
        EXPECT_EQ (u.syncMode.load(), 0);
        EXPECT_EQ (u.stepCount.load(), 16);
        EXPECT_FLOAT_EQ (u.octaves.load(), 1.0f);
        EXPECT_FLOAT_EQ (u.velIn.load(), 1.0f);
        EXPECT_FLOAT_EQ (u.gate.load(), 1.0f);
        EXPECT_EQ (u.noteLow.load(), 0);
        EXPECT_EQ (u.noteHigh.load(), 127);
        // Step indexes run from 0 to 31, so -1 cannot be mistaken for a real step.
        EXPECT_EQ (u.currentStep.load(), -1);
        EXPECT_FALSE (u.patternChanged.load() || u.holdChanged.load() || u.rangeChanged.load() || u.transportStopped.load());
        // Each per-step array is sampled at a different index, with the first and the last entry
        // among them, to catch a fill that stops short.
        EXPECT_FLOAT_EQ (u.stepVelocity[31].load(), 0.9f);
        EXPECT_TRUE (u.stepOn[0].load());
        EXPECT_FLOAT_EQ (u.stepProbability[17].load(), 1.0f);
        EXPECT_EQ (u.stepNoteMask[5].load(), 0u);
        // The unit trees exist only after initialise; until then the handle is invalid.
        EXPECT_FALSE (u.unitTree.isValid());
    }
}

// The id list holds the master switch at index 0, then one block per unit, which is why the loop
// below starts at 1. Renaming unit 1 to unit 2 in an id must give the id exactly idsPerUnit places
// later. The model can then get unit and field from a position alone, so an id added to one block
// has to be added at the same place in the other.
TEST (MidiFxArpData, InitialiseBuildsUnitTrees)
{
    MidiFxArpData m;
    m.initialise();
    ASSERT_EQ (m.moduleState.getNumChildren(), 2);
    EXPECT_EQ (m.moduleState.getChild (0).getType().toString(), "arpunit1");
    EXPECT_EQ (m.moduleState.getChild (1).getType().toString(), "arpunit2");
    // ValueTree equality compares the shared node, not the contents. This proves that unitTree is
    // the child itself, so a write through it shows up in moduleState.
    EXPECT_EQ (m.units[0].unitTree, m.moduleState.getChild (0));
    EXPECT_EQ (m.units[1].unitTree, m.moduleState.getChild (1));

    // Every unit block lists its ids in the same order, one unit apart.
    for (int i = 1; i <= MidiFxArpData::idsPerUnit; ++i)
        ASSERT_EQ (m.parameterIds[i].replace ("fx_arpunit1", "fx_arpunit2"),
                   m.parameterIds[i + MidiFxArpData::idsPerUnit]) << i;
}

// Sends one raw value per row and reads back the field it should reach. The rows cover the
// conversions, the limits, the fallback for NaN and the first and last step of the numbered ids.
TEST (MidiFxArpData, ParameterFields)
{
    using Field = std::function<float (const MidiFxArpData&)>;
    // The getter returns float for every field type, so bools compare as 0 or 1 and ints as whole
    // floats.
    struct Case { const char* id; float value; float expected; Field field; };

    // These wrap a getter for one unit into a getter for the whole model, so that a row names only
    // the field. u1 is index 0 and u2 is index 1, matching the number in the id.
    auto u1 = [] (auto getter) { return Field ([getter] (const MidiFxArpData& m) { return getter (m.units[0]); }); };
    auto u2 = [] (auto getter) { return Field ([getter] (const MidiFxArpData& m) { return getter (m.units[1]); }); };
    using U = MidiFxArpUnitRecord;

    // Several fields store something other than the raw value. Size adds one, so 15 gives 16
    // steps, but 0 gives 2 because that is the lowest count. Octaves add one, so 3 gives 4. Step
    // pitch subtracts 12, so 0, 12 and 24 give -12, 0 and 12, and step octave subtracts 2, so 4
    // gives 2. Whole-number fields drop the fraction, as with mode 4.9 giving 4, and speed stops
    // at 29. NaN gives a per-field default, 16 for size and 7 for speed. A switch at exactly 0.5
    // is off.
    const Case cases[] = {
        { "fx_arp_onoff", 0.0f, 0.0f, [] (const MidiFxArpData& m) { return (float) m.arpOn.load(); } },
        { "fx_arpunit1_onoff", 1.0f, 1.0f, u1 ([] (const U& u) { return (float) u.unitOn.load(); }) },
        { "fx_arpunit2_onoff", 0.5f, 0.0f, u2 ([] (const U& u) { return (float) u.unitOn.load(); }) },
        { "fx_arpunit1_hold", 1.0f, 1.0f, u1 ([] (const U& u) { return (float) u.hold.load(); }) },
        { "fx_arpunit1_size", 15.0f, 16.0f, u1 ([] (const U& u) { return (float) u.stepCount.load(); }) },
        { "fx_arpunit2_size", 31.0f, 32.0f, u2 ([] (const U& u) { return (float) u.stepCount.load(); }) },
        { "fx_arpunit2_size", 0.0f, 2.0f, u2 ([] (const U& u) { return (float) u.stepCount.load(); }) },
        { "fx_arpunit1_size", kNaN, 16.0f, u1 ([] (const U& u) { return (float) u.stepCount.load(); }) },
        { "fx_arpunit1_mode", 12.0f, 12.0f, u1 ([] (const U& u) { return (float) u.pattern.load(); }) },
        { "fx_arpunit1_mode", 4.9f, 4.0f, u1 ([] (const U& u) { return (float) u.pattern.load(); }) },
        { "fx_arpunit1_spd", 29.0f, 29.0f, u1 ([] (const U& u) { return (float) u.speed.load(); }) },
        { "fx_arpunit1_spd", 1.0e9f, 29.0f, u1 ([] (const U& u) { return (float) u.speed.load(); }) },
        { "fx_arpunit2_spd", kNaN, 7.0f, u2 ([] (const U& u) { return (float) u.speed.load(); }) },
        { "fx_arpunit1_oct", 3.0f, 4.0f, u1 ([] (const U& u) { return u.octaves.load(); }) },
        { "fx_arpunit1_ptchshift", -24.0f, -24.0f, u1 ([] (const U& u) { return (float) u.pitchShift.load(); }) },
        { "fx_arpunit1_velin", 0.3f, 0.3f, u1 ([] (const U& u) { return u.velIn.load(); }) },
        { "fx_arpunit1_gate", 0.6f, 0.6f, u1 ([] (const U& u) { return u.gate.load(); }) },
        { "fx_arpunit2_shuffle", -1.0f, -1.0f, u2 ([] (const U& u) { return u.shuffle.load(); }) },
        { "fx_arpunit1_inlow", 80.0f, 80.0f, u1 ([] (const U& u) { return (float) u.noteLow.load(); }) },
        { "fx_arpunit1_inhigh", 40.0f, 40.0f, u1 ([] (const U& u) { return (float) u.noteHigh.load(); }) },
        { "fx_arpunit1_snap", 3.0f, 3.0f, u1 ([] (const U& u) { return (float) u.snap.load(); }) },
        { "fx_arpunit1_host", 2.0f, 2.0f, u1 ([] (const U& u) { return (float) u.syncMode.load(); }) },
        { "fx_arpunit1_arpmode", 1.0f, 1.0f, u1 ([] (const U& u) { return (float) u.arpMode.load(); }) },
        { "fx_arpunit2_rate", 0.8f, 0.8f, u2 ([] (const U& u) { return u.rate.load(); }) },
        { "fx_arpunit2_mode2note", 7.0f, 7.0f, u2 ([] (const U& u) { return (float) u.mode2Note.load(); }) },
        { "fx_arpunit1_pitch1", 0.0f, -12.0f, u1 ([] (const U& u) { return u.stepPitch[0].load(); }) },
        { "fx_arpunit2_pitch5", 12.0f, 0.0f, u2 ([] (const U& u) { return u.stepPitch[4].load(); }) },
        { "fx_arpunit1_pitch32", 24.0f, 12.0f, u1 ([] (const U& u) { return u.stepPitch[31].load(); }) },
        { "fx_arpunit1_steponoff7", 0.0f, 0.0f, u1 ([] (const U& u) { return (float) u.stepOn[6].load(); }) },
        { "fx_arpunit2_stepslide32", 1.0f, 1.0f, u2 ([] (const U& u) { return (float) u.stepSlide[31].load(); }) },
        { "fx_arpunit1_stepvel3", 0.4f, 0.4f, u1 ([] (const U& u) { return u.stepVelocity[2].load(); }) },
        { "fx_arpunit1_stepgate1", 0.1f, 0.1f, u1 ([] (const U& u) { return u.stepGate[0].load(); }) },
        { "fx_arpunit2_stepprob9", 0.5f, 0.5f, u2 ([] (const U& u) { return u.stepProbability[8].load(); }) },
        { "fx_arpunit2_stepoct5", 4.0f, 2.0f, u2 ([] (const U& u) { return u.stepOctave[4].load(); }) },
        { "fx_arpunit1_stepoct1", 0.0f, -2.0f, u1 ([] (const U& u) { return u.stepOctave[0].load(); }) },
        { "fx_arpunit1_stepmod32", 0.7f, 0.7f, u1 ([] (const U& u) { return u.stepMod[31].load(); }) },
        // Unit 1 and unit 2 do not share fields.
        { "fx_arpunit1_stepvel3", 0.4f, 0.9f, u2 ([] (const U& u) { return u.stepVelocity[2].load(); }) },
        { "fx_arpunit2_pitch5", 24.0f, 0.0f, u1 ([] (const U& u) { return u.stepPitch[4].load(); }) },
    };

    for (const auto& c : cases)
    {
        // A new model for each row: the rows on unit separation expect the untouched unit to hold
        // its starting value, which an earlier row would have changed.
        MidiFxArpData m;
        m.initialise();
        EXPECT_TRUE (m.handlesParameter (c.id, c.value)) << c.id;
        EXPECT_FLOAT_EQ (c.field (m), c.expected) << c.id << " <- " << c.value;
    }
}

// Hold, pattern and note range each raise their own flag, and only in the unit that the id names.
// Both range ends share rangeChanged.
TEST (MidiFxArpData, ChangeFlagsAreRaisedByTheirParameters)
{
    // The pointer to member lets a row choose which flag to check, and it is applied to either
    // unit below.
    struct Case { const char* id; std::atomic<bool> MidiFxArpUnitRecord::*flag; int unit; };
    const Case cases[] = {
        { "fx_arpunit1_hold", &MidiFxArpUnitRecord::holdChanged, 0 },
        { "fx_arpunit2_mode", &MidiFxArpUnitRecord::patternChanged, 1 },
        { "fx_arpunit1_inlow", &MidiFxArpUnitRecord::rangeChanged, 0 },
        { "fx_arpunit2_inhigh", &MidiFxArpUnitRecord::rangeChanged, 1 },
    };

    for (const auto& c : cases)
    {
        MidiFxArpData m;
        m.initialise();
        // The gate raises none of the flags under test, so the check after it shows both that they
        // start clear and that an unrelated parameter leaves them clear.
        m.handlesParameter ("fx_arpunit1_gate", 0.5f);
        EXPECT_FALSE ((m.units[(size_t) c.unit].*c.flag).load()) << c.id;
        m.handlesParameter (c.id, 1.0f);
        EXPECT_TRUE ((m.units[(size_t) c.unit].*c.flag).load()) << c.id;
        // With two units, 1 - unit is the other one, which must stay untouched.
        EXPECT_FALSE ((m.units[(size_t) (1 - c.unit)].*c.flag).load()) << c.id;
    }
}

// An id is handled only if it is in the list, however close it looks.
TEST (MidiFxArpData, IdsOutsideTheListAreNotHandled)
{
    MidiFxArpData m;
    m.initialise();
    // The rejected ids cover names that belong to no field, a third unit, step numbers just
    // outside 1 to 32, and a modulation id; the arpeggiator has no modulation ids for its gate.
    for (auto* id : { "fx_arp_layer", "fx_arpunit1_tab", "fx_arpunit2_tab", "fx_arpunit3_onoff",
                      "fx_arpunit1_pitch33", "fx_arpunit1_pitch0", "fx_arpunit1_gate_modsrc1" })
        EXPECT_FALSE (m.handlesParameter (id, 1.0f)) << id;
}

// Neither part needs initialise. One call marks the stop in both units, each with its own flag.
TEST (MidiFxArpData, TransportAndHostPosition)
{
    MidiFxArpData m;
    m.signalTransportStopped();
    EXPECT_TRUE (m.units[0].transportStopped.load());
    EXPECT_TRUE (m.units[1].transportStopped.load());

    // Only hostPosition is written, yet songPosition reads the same value with no call in between,
    // so the two names give access to one stored position.
    m.hostPosition.store (12.5f);
    EXPECT_FLOAT_EQ (m.songPosition.load(), 12.5f);
}

// The tree receives the converted field values, not the raw parameters, so a size sent as 15 is
// written as 16.
TEST (MidiFxArpData, WriteToStateFillsBothUnitTrees)
{
    MidiFxArpData m;
    m.writeToState();   // before initialise: nothing to write into
    EXPECT_FALSE (m.moduleState.isValid());

    m.initialise();
    m.handlesParameter ("fx_arpunit1_size", 15.0f);
    m.handlesParameter ("fx_arpunit1_oct", 2.0f);
    m.handlesParameter ("fx_arpunit1_onoff", 1.0f);
    m.handlesParameter ("fx_arpunit2_pitch5", 12.0f);
    m.handlesParameter ("fx_arpunit2_stepoct5", 4.0f);
    m.handlesParameter ("fx_arpunit2_host", 2.0f);
    m.handlesParameter ("fx_arpunit2_rate", 0.25f);
    m.handlesParameter ("fx_arpunit2_steponoff3", 0.0f);
    // Only flag 2 of the first step is set, so exactly one of its four grid properties may come
    // out true.
    m.units[0].stepNoteMask[0].store (MidiFxArpUnitRecord::makeNoteMask (false, false, true, false));
    m.writeToState();

    const auto t1 = m.units[0].unitTree;
    const auto t2 = m.units[1].unitTree;

    // The type is checked before the value because a var converts freely: a double or bool would
    // pass the int cast below unnoticed.
    EXPECT_TRUE (t1.getProperty ("fx_arpunit1_size").isInt());
    EXPECT_EQ ((int) t1.getProperty ("fx_arpunit1_size"), 16);
    EXPECT_TRUE (t1.getProperty ("fx_arpunit1_oct").isDouble());
    EXPECT_DOUBLE_EQ ((double) t1.getProperty ("fx_arpunit1_oct"), 3.0);
    EXPECT_TRUE (t1.getProperty ("fx_arpunit1_onoff").isBool());
    EXPECT_TRUE ((bool) t1.getProperty ("fx_arpunit1_onoff"));
    EXPECT_EQ ((int) t1.getProperty ("fx_arpunit1_inhigh"), 127);
    // The field is a float widened to double, so the expected value has to be 0.9f too. A double
    // 0.9 differs from it by far more than this comparison allows.
    EXPECT_DOUBLE_EQ ((double) t1.getProperty ("fx_arpunit1_stepvel1"), 0.9f);

    EXPECT_DOUBLE_EQ ((double) t2.getProperty ("fx_arpunit2_pitch5"), 0.0);
    EXPECT_DOUBLE_EQ ((double) t2.getProperty ("fx_arpunit2_stepoct5"), 2.0);
    EXPECT_EQ ((int) t2.getProperty ("fx_arpunit2_host"), 2);
    EXPECT_DOUBLE_EQ ((double) t2.getProperty ("fx_arpunit2_rate"), 0.25);
    EXPECT_FALSE ((bool) t2.getProperty ("fx_arpunit2_steponoff3"));
    // Step 4 was never sent, which shows that untouched fields are written with their starting
    // values.
    EXPECT_TRUE ((bool) t2.getProperty ("fx_arpunit2_steponoff4"));

    // Note grid: flag 2 (third-lowest note) is row K = 2.
    EXPECT_TRUE ((bool) t1.getProperty ("fx_arpunit1_mode2note1_2"));
    for (int k : { 1, 3, 4 })
        EXPECT_FALSE ((bool) t1.getProperty ("fx_arpunit1_mode2note1_" + juce::String (k))) << k;

    // 17 unit values, 8 x 32 step values, 32 x 4 note flags; no switch of the whole arpeggiator.
    EXPECT_EQ (t1.getNumProperties(), 17 + 8 * 32 + 32 * 4);
    // The sum is 17 + 256 + 128 = 401 properties per unit. A new saved field changes this number
    // in both trees.
    EXPECT_EQ (t2.getNumProperties(), 17 + 8 * 32 + 32 * 4);
    EXPECT_FALSE (m.moduleState.hasProperty ("fx_arp_onoff"));
    EXPECT_FALSE (t2.hasProperty ("fx_arpunit1_size"));
}

// Checks the mapping from tree positions to mask bits at the first and last step and in both
// units. Loading works without initialise because the masks do not depend on the unit trees.
TEST (MidiFxArpData, LoadStepNotesReadsBothUnits)
{
    auto master = makeArpMaster();
    setNote (master, 1, 1, 3, 1);     // flag 2 of unit 1, step 1
    // A 5 counts the same as a 1: the property is read as set or clear, not as an amount.
    setNote (master, 1, 32, 1, 5);
    setNote (master, 1, 32, 4, 1);
    setNote (master, 2, 7, 2, 1);
    setNote (master, 3, 1, 1, 1);     // a third unit never reaches the model

    MidiFxArpData m;
    m.loadStepNotes (master);

    EXPECT_TRUE (flag (m, 0, 0, 2));
    EXPECT_FALSE (flag (m, 0, 0, 0) || flag (m, 0, 0, 1) || flag (m, 0, 0, 3));
    EXPECT_TRUE (flag (m, 0, 31, 0));
    EXPECT_TRUE (flag (m, 0, 31, 3));
    EXPECT_TRUE (flag (m, 1, 6, 1));
    // The mark in the third unit sits at step 1, so this also shows that it did not spill into the
    // second unit.
    EXPECT_EQ (m.units[1].stepNoteMask[0].load(), 0u);
}

// Loading replaces the whole grid. Whatever the tree lacks is cleared and does not keep its old
// flags.
TEST (MidiFxArpData, LoadStepNotesTreatsMissingPartsAsClear)
{
    MidiFxArpData m;
    // Every flag starts set, otherwise a step that was skipped could not be told from one that was
    // cleared.
    for (auto& u : m.units)
        for (auto& w : u.stepNoteMask)
            w.store (MidiFxArpUnitRecord::makeNoteMask (true, true, true, true));

    // Unit 2 missing, unit 1 with only 5 steps, one step without properties.
    auto master = makeArpMaster (1, 5);
    setNote (master, 1, 2, 1, 1);
    // Child 3 is the fourth step. It exists but has no note properties, which must read the same
    // as four zeros.
    master.getChildWithName ("arp_unit1").getChild (3).removeAllProperties (nullptr);
    m.loadStepNotes (master);

    EXPECT_TRUE (flag (m, 0, 1, 0));
    EXPECT_EQ (m.units[0].stepNoteMask[3].load(), 0u);
    for (int s = 5; s < 32; ++s)
        EXPECT_EQ (m.units[0].stepNoteMask[(size_t) s].load(), 0u) << s;
    for (int s = 0; s < 32; ++s)
        EXPECT_EQ (m.units[1].stepNoteMask[(size_t) s].load(), 0u) << s;

    // An invalid tree clears everything too.
    m.units[0].stepNoteMask[0].store (1u);
    m.loadStepNotes (juce::ValueTree());
    EXPECT_EQ (m.units[0].stepNoteMask[0].load(), 0u);
}

// Note properties may hold any var type. A flag is set when the value, cut to a whole number, is
// at least 1.
TEST (MidiFxArpData, LoadStepNotesReadsOddValuesSafely)
{
    struct Case { const char* name; juce::var value; bool expected; };
    // So 0.9 becomes 0 and stays clear, 1.5 becomes 1 and is set, and -3 is clear although it is
    // not zero. NaN and infinity are clear, but a huge finite number is set. The int64 row is 2 to
    // the power 40, whose low 32 bits are all zero, so cutting it to an int would wrongly read as
    // clear.
    const Case cases[] = {
        { "int 1", 1, true },
        { "int 0", 0, false },
        { "int -3", -3, false },
        { "double 0.9 truncates to 0", 0.9, false },
        { "double 1.5", 1.5, true },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), false },
        { "infinity", std::numeric_limits<double>::infinity(), false },
        { "huge", 1.0e300, true },
        { "string 2", "2", true },
        { "string junk", "abc", false },
        { "string huge digits", "99999999999999999999999", true },
        { "bool true", true, true },
        { "int64", (juce::int64) 1 << 40, true },
    };

    for (const auto& c : cases)
    {
        auto master = makeArpMaster (2, 32);
        // Unit 2, step 10, note 4 here is unit 1, step 9, flag 3 in the check below.
        setNote (master, 2, 10, 4, c.value);
        MidiFxArpData m;
        m.loadStepNotes (master);
        EXPECT_EQ (flag (m, 1, 9, 3), c.expected) << c.name;
    }
}

// publish stores a short list of notes and read copies it out and returns how many entries are
// valid. Before the first publish that count is 0.
TEST (MidiFxArpData, HeldNoteDisplaySnapshot)
{
    MidiFxArpUnitRecord u;
    std::array<int, 4> out {};
    EXPECT_EQ (u.heldNoteDisplay.read (out), 0);

    // The notes are in ascending order, so the lowest four are simply the first four and 72 is
    // dropped.
    const int notes[] = { 60, 64, 67, 70, 72 };
    u.heldNoteDisplay.publish (notes, 5);   // only the lowest four are shown
    EXPECT_EQ (u.heldNoteDisplay.read (out), 4);
    EXPECT_EQ (out, (std::array<int, 4> { 60, 64, 67, 70 }));

    // A shorter list lowers the count. Only the entries below the count are checked, since the
    // rest carry no meaning.
    u.heldNoteDisplay.publish (notes, 2);
    EXPECT_EQ (u.heldNoteDisplay.read (out), 2);
    EXPECT_EQ (out[0], 60);
    EXPECT_EQ (out[1], 64);

    // A null pointer goes with a count of 0 and empties the display.
    u.heldNoteDisplay.publish (nullptr, 0);
    EXPECT_EQ (u.heldNoteDisplay.read (out), 0);
}
