/*
 * Runs the same checks over all eight MIDI effect models, then tests the fields of each model
 * apart from the arpeggiator. allModels describes every model by a factory and its expected id
 * list, and the shared tests loop over it. The field tests use runFieldCases, which builds a
 * model, initialises it, sends one value by id and reads the field back. The last part checks that
 * writeToState puts the current values, without the on/off switch, into the tree that initialise
 * created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/midifx/models/MidiFxArpData.h"
#include "engine/midifx/models/MidiFxHarmonizerData.h"
#include "engine/midifx/models/MidiFxNoteChanceData.h"
#include "engine/midifx/models/MidiFxNoteEchoData.h"
#include "engine/midifx/models/MidiFxOctData.h"
#include "engine/midifx/models/MidiFxScaleData.h"
#include "engine/midifx/models/MidiFxTranspData.h"
#include "engine/midifx/models/MidiFxVeloData.h"

namespace
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();

    // One row per model for the shared tests. make is a factory and not an instance because each
    // test needs a model in its constructed state, and because the scale model takes a constructor
    // argument that the others do not.
    struct ModelShape
    {
        const char* name;
        std::function<std::unique_ptr<MidiFxDataModelBase>()> make;
        const char* stateType;
        int numIds;
        const char* onOffId;
        std::vector<std::pair<int, const char*>> spotIds;   // position, id
    };

    // Positions in the id list act as case numbers in the models, so the rows pin the total and
    // selected positions, mainly where a group begins or ends. An id inserted in the middle shifts
    // all that follow and fails here.
    std::vector<ModelShape> allModels()
    {
        // The totals follow from the groups after the switch at position 0. Harmonizer has six
        // blocks of ten, each a shift and a velocity with four modulation ids apiece, so block 2
        // starts at 11 and the total is 61. Chance has three blocks of five and twelve keys, 1 +
        // 15 + 12 = 28. Arp has two blocks of 273, so unit 2 starts at 274 and the total is 547.
        return {
            { "Oct", [] { return std::make_unique<MidiFxOctData>(); }, "MidiFX_Octave", 6, "fx_oct_onoff",
              { { 1, "fx_oct" }, { 2, "fx_oct_modsrc1" }, { 5, "fx_oct_moddep2" } } },
            { "Transp", [] { return std::make_unique<MidiFxTranspData>(); }, "MidiFX_Transpose", 7, "fx_tp_onoff",
              { { 1, "fx_tp" }, { 3, "fx_tp_modsrc2" }, { 6, "fx_tp_midictrl" } } },
            { "Harmonizer", [] { return std::make_unique<MidiFxHarmonizerData>(); }, "MidiFX_Harmonizer", 61, "fx_harm_onoff",
              { { 1, "fx_harm_pshift1" }, { 2, "fx_harm_pshift1_modsrc1" }, { 6, "fx_harm_vel1" },
                { 11, "fx_harm_pshift2" }, { 56, "fx_harm_vel6" }, { 60, "fx_harm_vel6_moddep2" } } },
            { "Scale", [] { return std::make_unique<MidiFxScaleData> (juce::ValueTree ("scale")); }, "MidiFX_Scale", 7, "fx_scale_onoff",
              { { 1, "fx_scale_root" }, { 2, "fx_scale_root_modsrc1" }, { 6, "fx_scale_rootshft" } } },
            { "Velo", [] { return std::make_unique<MidiFxVeloData>(); }, "MidiFX_Velocity", 16, "fx_vel_onoff",
              { { 1, "fx_vel_rnd" }, { 6, "fx_vel_rnghi" }, { 11, "fx_vel_rnglo" }, { 15, "fx_vel_rnglo_moddep2" } } },
            { "Chance", [] { return std::make_unique<MidiFxNoteChanceData>(); }, "MidiFX_Chance", 28, "fx_chance_onoff",
              { { 1, "fx_chance_ch" }, { 6, "fx_chance_tarhi" }, { 11, "fx_chance_tarlo" },
                { 16, "fx_chance_tarkey1" }, { 27, "fx_chance_tarkey12" } } },
            { "NoteEcho", [] { return std::make_unique<MidiFxNoteEchoData>(); }, "MidiFX_NoteEcho", 39, "fx_necho_onoff",
              { { 1, "fx_necho_delay_stime" }, { 4, "fx_necho_offset" }, { 7, "fx_necho_repeat" },
                { 10, "fx_necho_pitch" }, { 13, "fx_necho_stepvel1" }, { 20, "fx_necho_stepvel8" },
                { 21, "fx_necho_steponoff1" }, { 29, "fx_necho_stepshift1" }, { 36, "fx_necho_stepshift8" },
                { 37, "fx_necho_delay_ftime" }, { 38, "fx_necho_delay_sync" } } },
            { "Arp", [] { return std::make_unique<MidiFxArpData>(); }, "MidiFX_Arp", 547, "fx_arp_onoff",
              { { 1, "fx_arpunit1_onoff" }, { 3, "fx_arpunit1_size" }, { 13, "fx_arpunit1_snap" },
                { 14, "fx_arpunit1_pitch1" }, { 45, "fx_arpunit1_pitch32" }, { 46, "fx_arpunit1_steponoff1" },
                { 238, "fx_arpunit1_stepmod1" }, { 270, "fx_arpunit1_host" }, { 273, "fx_arpunit1_mode2note" },
                { 274, "fx_arpunit2_onoff" }, { 546, "fx_arpunit2_mode2note" } } },
        };
    }
}

// The tree must be absent before initialise and have the right type after it. The id count is
// asserted first so that the position checks run on a list of the expected length.
TEST (MidiFxUnitModels, StateTypeAndIdListShape)
{
    for (const auto& shape : allModels())
    {
        SCOPED_TRACE (shape.name);
        auto m = shape.make();
        EXPECT_FALSE (m->moduleState.isValid());
        m->initialise();

        ASSERT_TRUE (m->moduleState.isValid());
        EXPECT_EQ (m->moduleState.getType().toString(), shape.stateType);
        ASSERT_EQ (m->parameterIds.size(), shape.numIds);
        EXPECT_EQ (m->parameterIds[0], shape.onOffId);

        for (const auto& [pos, id] : shape.spotIds)
            EXPECT_EQ (m->parameterIds[pos], id) << "position " << pos;

        // Every id appears once, so its position is a unique case number.
        juce::StringArray unique (m->parameterIds);
        // The false argument keeps the comparison case-sensitive, in line with the exact matching
        // of ids.
        unique.removeDuplicates (false);
        EXPECT_EQ (unique.size(), shape.numIds);
    }
}

// The switch at position 0 drives enabled in every model, and exactly 0.5 counts as off.
TEST (MidiFxUnitModels, OnOffIsStrictlyAboveHalf)
{
    struct Step { float value; bool expected; };
    // The order matters because one model runs through all the steps. Each expected state is the
    // opposite of the one before it, starting from on, so a call that was ignored would fail. NaN
    // follows an off step, which proves that it switches the model on and does not just keep the
    // last state.
    const Step steps[] = { { 0.0f, false }, { 1.0f, true }, { 0.5f, false }, { 0.5001f, true },
                           { 0.4999f, false }, { kNaN, true } /* not a number: the default, on */ };

    for (const auto& shape : allModels())
    {
        SCOPED_TRACE (shape.name);
        auto m = shape.make();
        m->initialise();
        EXPECT_TRUE (m->enabled.load());

        for (const auto& s : steps)
        {
            EXPECT_TRUE (m->handlesParameter (shape.onOffId, s.value));
            EXPECT_EQ (m->enabled.load(), s.expected) << "value " << s.value;
        }
    }
}

// A parameter change offered to several models must be picked up by one at most. All ordered pairs
// are tried, 8 x 7 = 56, once against the id list and once through handlesParameter.
TEST (MidiFxUnitModels, OtherModelsIdsAreNotHandled)
{
    auto models = allModels();
    // Kept in the same order as models, so that index b gives the name of built[b] in the
    // messages.
    std::vector<std::unique_ptr<MidiFxDataModelBase>> built;

    for (auto& shape : models)
    {
        built.push_back (shape.make());
        built.back()->initialise();
    }

    // No id is held by two models.
    for (size_t a = 0; a < built.size(); ++a)
    {
        for (size_t b = 0; b < built.size(); ++b)
        {
            if (a == b)
                continue;

            for (auto& id : built[a]->parameterIds)
            {
                EXPECT_FALSE (built[b]->parameterIds.contains (id)) << id << " in " << models[b].name;
                EXPECT_FALSE (built[b]->handlesParameter (id, 0.0f)) << id << " in " << models[b].name;
            }
        }
    }
}

//==============================================================================
namespace
{
    // One row for runFieldCases: the id and raw value to send, and the value the field getter must
    // return afterwards. The field read need not belong to the id sent, which is how some rows
    // check that a neighbour is left alone.
    template <typename Model>
    struct FieldCase
    {
        const char* id;
        float value;
        float expected;
        std::function<float (Model&)> field;
    };

    // Builds a new model for each row, so every field not named by the id still has its starting
    // value. The extra arguments go to the model's constructor, once per row. Pass them as named
    // variables, since a temporary could be moved from in the first row and be empty for the next.
    template <typename Model, typename... Args>
    void runFieldCases (const std::vector<FieldCase<Model>>& cases, Args&&... args)
    {
        for (const auto& c : cases)
        {
            Model m (std::forward<Args> (args)...);
            m.initialise();
            EXPECT_TRUE (m.handlesParameter (c.id, c.value)) << c.id;
            EXPECT_FLOAT_EQ (c.field (m), c.expected) << c.id << " <- " << c.value;
        }
    }

    // Reads any atomic field as float, so bools become 0 or 1 and one getter type fits all rows.
    template <typename T>
    float f (const std::atomic<T>& a) { return (float) a.load(); }
}

// Octave is limited to 2, so 9 gives 2, and NaN gives 0. A modulation id is accepted, since it is
// in the list, but leaves the field as it was.
TEST (MidiFxUnitModels, OctaveAndTransposeFields)
{
    runFieldCases<MidiFxOctData> ({
        { "fx_oct", 2.0f, 2.0f, [] (auto& m) { return f (m.octave); } },
        { "fx_oct", -2.0f, -2.0f, [] (auto& m) { return f (m.octave); } },
        { "fx_oct", 9.0f, 2.0f, [] (auto& m) { return f (m.octave); } },
        { "fx_oct", kNaN, 0.0f, [] (auto& m) { return f (m.octave); } },
        { "fx_oct_modsrc1", 3.0f, 0.0f, [] (auto& m) { return f (m.octave); } },
    });

    // Minus infinity gives 0 and not the lowest interval: a value that is not finite takes the
    // default and is not limited to the range.
    runFieldCases<MidiFxTranspData> ({
        { "fx_tp", 5.0f, 5.0f, [] (auto& m) { return f (m.semitones); } },
        { "fx_tp", -12.0f, -12.0f, [] (auto& m) { return f (m.semitones); } },
        { "fx_tp", -kInf, 0.0f, [] (auto& m) { return f (m.semitones); } },
        { "fx_tp_midictrl", 1.0f, 0.0f, [] (auto& m) { return f (m.semitones); } },
    });

    // The changed flag is raised by the interval and cleared only by the engine.
    MidiFxOctData oct;
    // changed is already raised after initialise, so it has to be cleared before the test can see
    // what raises it.
    oct.initialise();
    EXPECT_TRUE (oct.changed.load());
    oct.changed.store (false);
    oct.handlesParameter ("fx_oct_onoff", 0.0f);
    EXPECT_FALSE (oct.changed.load());
    oct.handlesParameter ("fx_oct", 1.0f);
    EXPECT_TRUE (oct.changed.load());

    MidiFxTranspData tp;
    tp.initialise();
    tp.changed.store (false);
    tp.handlesParameter ("fx_tp", 3.0f);
    EXPECT_TRUE (tp.changed.load());
}

// Ids count from 1 and the arrays from 0, so "fx_harm_pshift6" is pitchShift[5]. Shifts stop at
// 36. A velocity factor of 0 becomes 0.01, so it never reaches zero, and NaN becomes 1, which
// leaves the velocity unchanged.
TEST (MidiFxUnitModels, HarmonizerFields)
{
    using M = MidiFxHarmonizerData;
    runFieldCases<M> ({
        { "fx_harm_pshift1", 12.0f, 12.0f, [] (M& m) { return f (m.pitchShift[0]); } },
        { "fx_harm_pshift6", -36.0f, -36.0f, [] (M& m) { return f (m.pitchShift[5]); } },
        { "fx_harm_pshift3", 50.0f, 36.0f, [] (M& m) { return f (m.pitchShift[2]); } },
        { "fx_harm_vel1", 0.5f, 0.5f, [] (M& m) { return f (m.velocityFactor[0]); } },
        { "fx_harm_vel6", 2.0f, 2.0f, [] (M& m) { return f (m.velocityFactor[5]); } },
        { "fx_harm_vel4", 0.0f, 0.01f, [] (M& m) { return f (m.velocityFactor[3]); } },
        { "fx_harm_vel2", kNaN, 1.0f, [] (M& m) { return f (m.velocityFactor[1]); } },
        // A shift must not spill into its neighbour's factor.
        { "fx_harm_pshift2", 7.0f, 1.0f, [] (M& m) { return f (m.velocityFactor[1]); } },
        { "fx_harm_vel2", 0.3f, 0.0f, [] (M& m) { return f (m.pitchShift[1]); } },
    });

    // One flag covers shifts and factors, while the on/off switch does not raise it.
    M m;
    m.initialise();
    m.changed.store (false);
    m.handlesParameter ("fx_harm_onoff", 0.0f);
    EXPECT_FALSE (m.changed.load());
    m.handlesParameter ("fx_harm_vel3", 0.7f);
    EXPECT_TRUE (m.changed.load());
}

// The root runs up to 11, so 12 is limited to 11 and does not wrap to 0. All models in the table
// are built on the same tree, one after the other.
TEST (MidiFxUnitModels, ScaleFields)
{
    using M = MidiFxScaleData;
    juce::ValueTree tree ("scale");
    runFieldCases<M> ({
        { "fx_scale_root", 7.0f, 7.0f, [] (M& m) { return f (m.root); } },
        { "fx_scale_root", 12.0f, 11.0f, [] (M& m) { return f (m.root); } },
        { "fx_scale_root", kNaN, 0.0f, [] (M& m) { return f (m.root); } },
        { "fx_scale_rootshft", 1.0f, 1.0f, [] (M& m) { return f (m.rootShift); } },
        { "fx_scale_rootshft", 0.5f, 0.0f, [] (M& m) { return f (m.rootShift); } },
        { "fx_scale_root_moddep1", 1.0f, 0.0f, [] (M& m) { return f (m.root); } },
    }, tree);

    M m (tree);
    m.initialise();
    // Root and root shift are separate: changing the shift must leave rootChanged alone.
    m.rootChanged.store (false);
    m.handlesParameter ("fx_scale_rootshft", 1.0f);
    EXPECT_FALSE (m.rootChanged.load());
    m.handlesParameter ("fx_scale_root", 3.0f);
    EXPECT_TRUE (m.rootChanged.load());
}

// The fallback for NaN differs by field and is 1 for the upper range end. A negative random amount
// is limited to 0, and the modulation row shows that its 5 does not reach the amount.
TEST (MidiFxUnitModels, VelocityFields)
{
    using M = MidiFxVeloData;
    runFieldCases<M> ({
        { "fx_vel_rnd", 0.3f, 0.3f, [] (M& m) { return f (m.randomAmount); } },
        { "fx_vel_rnghi", 0.5f, 0.5f, [] (M& m) { return f (m.rangeHigh); } },
        { "fx_vel_rnglo", 0.25f, 0.25f, [] (M& m) { return f (m.rangeLow); } },
        { "fx_vel_rnghi", kNaN, 1.0f, [] (M& m) { return f (m.rangeHigh); } },
        { "fx_vel_rnd", -3.0f, 0.0f, [] (M& m) { return f (m.randomAmount); } },
        { "fx_vel_rnd_modsrc1", 5.0f, 0.0f, [] (M& m) { return f (m.randomAmount); } },
    });
}

// Key ids count from 1, so "fx_chance_tarkey12" is keyEnabled[11]. The last row switches key 5 off
// and reads key 6, which must still be on.
TEST (MidiFxUnitModels, NoteChanceFields)
{
    using M = MidiFxNoteChanceData;
    runFieldCases<M> ({
        { "fx_chance_ch", 0.4f, 0.4f, [] (M& m) { return f (m.chance); } },
        { "fx_chance_ch", kNaN, 1.0f, [] (M& m) { return f (m.chance); } },
        { "fx_chance_tarhi", 0.6f, 0.6f, [] (M& m) { return f (m.targetHigh); } },
        { "fx_chance_tarlo", 0.2f, 0.2f, [] (M& m) { return f (m.targetLow); } },
        { "fx_chance_tarkey1", 0.0f, 0.0f, [] (M& m) { return f (m.keyEnabled[0]); } },
        { "fx_chance_tarkey12", 0.0f, 0.0f, [] (M& m) { return f (m.keyEnabled[11]); } },
        { "fx_chance_tarkey5", 0.5f, 0.0f, [] (M& m) { return f (m.keyEnabled[4]); } },
        { "fx_chance_tarkey5", 0.0f, 1.0f, [] (M& m) { return f (m.keyEnabled[5]); } },
    });

    // maskChanged follows the key switches and not the chance amount, so the engine need not
    // rebuild anything for the latter.
    M m;
    m.initialise();
    EXPECT_TRUE (m.maskChanged.load());
    m.maskChanged.store (false);
    m.handlesParameter ("fx_chance_ch", 0.5f);
    EXPECT_FALSE (m.maskChanged.load());
    m.handlesParameter ("fx_chance_tarkey7", 0.0f);
    EXPECT_TRUE (m.maskChanged.load());
}

// For NaN the free time falls back to 0.5 and the repeats to 3, although both start at 0 in a new
// model. The fallback and the constructor value are separate, so changing one does not change the
// other.
TEST (MidiFxUnitModels, NoteEchoFields)
{
    using M = MidiFxNoteEchoData;
    runFieldCases<M> ({
        { "fx_necho_delay_stime", 15.0f, 15.0f, [] (M& m) { return f (m.syncTime); } },
        { "fx_necho_delay_ftime", 0.75f, 0.75f, [] (M& m) { return f (m.freeTime); } },
        { "fx_necho_delay_ftime", kNaN, 0.5f, [] (M& m) { return f (m.freeTime); } },
        { "fx_necho_delay_sync", 0.0f, 0.0f, [] (M& m) { return f (m.sync); } },
        { "fx_necho_offset", -1.0f, -1.0f, [] (M& m) { return f (m.offset); } },
        { "fx_necho_repeat", 7.0f, 7.0f, [] (M& m) { return f (m.repeats); } },
        { "fx_necho_repeat", kNaN, 3.0f, [] (M& m) { return f (m.repeats); } },
        { "fx_necho_pitch", 12.0f, 12.0f, [] (M& m) { return f (m.pitchStep); } },
        { "fx_necho_stepvel1", 0.2f, 0.2f, [] (M& m) { return f (m.stepVelocity[0]); } },
        { "fx_necho_stepvel8", 0.3f, 0.3f, [] (M& m) { return f (m.stepVelocity[7]); } },
        { "fx_necho_steponoff2", 0.0f, 0.0f, [] (M& m) { return f (m.stepOn[1]); } },
        { "fx_necho_steponoff8", 0.5f, 0.0f, [] (M& m) { return f (m.stepOn[7]); } },
        { "fx_necho_stepshift1", 1.0f, 1.0f, [] (M& m) { return f (m.stepShift[0]); } },
        { "fx_necho_stepshift8", -0.5f, -0.5f, [] (M& m) { return f (m.stepShift[7]); } },
        { "fx_necho_pitch_modsrc1", 3.0f, 0.0f, [] (M& m) { return f (m.pitchStep); } },
    });

    // Constructor values that no catalogue row has reached yet.
    M m;
    EXPECT_TRUE (m.echoOn.load());
    EXPECT_FLOAT_EQ (m.freeTime.load(), 0.0f);
    EXPECT_FLOAT_EQ (m.repeats.load(), 0.0f);
    EXPECT_TRUE (m.sync.load());
    EXPECT_FLOAT_EQ (m.stepVelocity[3].load(), 1.0f);
    EXPECT_TRUE (m.stepOn[3].load());

    // echoOn is the unit switch itself.
    m.initialise();
    // One parameter must turn off both names, since code may read either of them.
    m.handlesParameter ("fx_necho_onoff", 0.0f);
    EXPECT_FALSE (m.echoOn.load());
    EXPECT_FALSE (m.enabled.load());
}

//==============================================================================
namespace
{
    // The type of expected matters: a bool asks for a stored bool, and anything else is compared
    // as a number.
    struct PropCase { const char* key; juce::var expected; };

    // Checks only the listed keys. Callers add a count of the properties to make sure that nothing
    // else was written.
    void expectProperties (const juce::ValueTree& tree, const std::vector<PropCase>& props)
    {
        for (const auto& p : props)
        {
            // A missing property reads as an empty var, which converts to 0 or false and would
            // match many expected values, so presence is checked first. The assertion leaves only
            // this helper, and the calling test goes on.
            ASSERT_TRUE (tree.hasProperty (p.key)) << p.key;
            const auto v = tree.getProperty (p.key);
            if (p.expected.isBool())
            {
                EXPECT_TRUE (v.isBool()) << p.key;
                EXPECT_EQ ((bool) v, (bool) p.expected) << p.key;
            }
            else
            {
                // The fields are floats, so a small tolerance absorbs the rounding of values that
                // have no exact binary form.
                EXPECT_NEAR ((double) v, (double) p.expected, 1.0e-6) << p.key;
            }
        }
    }
}

// Before initialise there is no tree, so the call must return without creating one.
TEST (MidiFxUnitModels, WriteToStateNeedsInitialise)
{
    for (const auto& shape : allModels())
    {
        SCOPED_TRACE (shape.name);
        auto m = shape.make();
        m->writeToState();   // no tree yet: nothing to write, no crash
        EXPECT_FALSE (m->moduleState.isValid());
    }
}

// Every block follows the same path: initialise, change a few values, write, then check the
// changed values and the total. The total shows that neither the switch nor the modulation ids
// were saved.
TEST (MidiFxUnitModels, WriteToStateWritesCurrentValuesButNotTheSwitch)
{
    {
        MidiFxOctData m;
        m.initialise();
        m.handlesParameter ("fx_oct", -1.0f);
        m.handlesParameter ("fx_oct_onoff", 0.0f);
        m.writeToState();
        expectProperties (m.moduleState, { { "fx_oct", -1.0 } });
        EXPECT_EQ (m.moduleState.getNumProperties(), 1);
    }
    {
        MidiFxTranspData m;
        m.initialise();
        m.handlesParameter ("fx_tp", 7.0f);
        m.writeToState();
        expectProperties (m.moduleState, { { "fx_tp", 7.0 } });
        EXPECT_EQ (m.moduleState.getNumProperties(), 1);
    }
    {
        MidiFxHarmonizerData m;
        m.initialise();
        m.handlesParameter ("fx_harm_pshift2", -5.0f);
        m.handlesParameter ("fx_harm_vel6", 0.25f);
        m.writeToState();
        // The untouched first shift and velocity are written as well, with 0 and 1, so a saved
        // state is complete and not just a list of changes.
        expectProperties (m.moduleState, { { "fx_harm_pshift1", 0.0 }, { "fx_harm_pshift2", -5.0 },
                                           { "fx_harm_vel1", 1.0 }, { "fx_harm_vel6", 0.25 } });
        // Six shifts and six velocity factors.
        EXPECT_EQ (m.moduleState.getNumProperties(), 12);
        EXPECT_FALSE (m.moduleState.hasProperty ("fx_harm_onoff"));
    }
    {
        MidiFxVeloData m;
        m.initialise();
        m.handlesParameter ("fx_vel_rnd", 0.5f);
        m.handlesParameter ("fx_vel_rnglo", 0.125f);
        m.writeToState();
        expectProperties (m.moduleState, { { "fx_vel_rnd", 0.5 }, { "fx_vel_rnghi", 1.0 }, { "fx_vel_rnglo", 0.125 } });
        EXPECT_EQ (m.moduleState.getNumProperties(), 3);
    }
    {
        MidiFxNoteChanceData m;
        m.initialise();
        m.handlesParameter ("fx_chance_ch", 0.75f);
        m.handlesParameter ("fx_chance_tarkey3", 0.0f);
        m.writeToState();
        expectProperties (m.moduleState, { { "fx_chance_ch", 0.75 }, { "fx_chance_tarhi", 1.0 }, { "fx_chance_tarlo", 0.0 },
                                           { "fx_chance_tarkey1", true }, { "fx_chance_tarkey3", false },
                                           { "fx_chance_tarkey12", true } });
        // Three amounts and twelve keys, with the key switches stored as bools.
        EXPECT_EQ (m.moduleState.getNumProperties(), 15);
    }
    {
        MidiFxNoteEchoData m;
        m.initialise();
        m.handlesParameter ("fx_necho_delay_stime", 3.0f);
        m.handlesParameter ("fx_necho_delay_sync", 0.0f);
        m.handlesParameter ("fx_necho_steponoff4", 0.0f);
        m.handlesParameter ("fx_necho_stepshift8", -1.0f);
        m.writeToState();
        // Free time and repeats come out as 0, which shows that initialise keeps the constructor
        // values and does not apply the NaN fallbacks.
        expectProperties (m.moduleState, { { "fx_necho_delay_stime", 3.0 }, { "fx_necho_delay_ftime", 0.0 },
                                           { "fx_necho_delay_sync", false }, { "fx_necho_offset", 0.0 },
                                           { "fx_necho_repeat", 0.0 }, { "fx_necho_pitch", 0.0 },
                                           { "fx_necho_stepvel1", 1.0 }, { "fx_necho_steponoff4", false },
                                           { "fx_necho_steponoff5", true }, { "fx_necho_stepshift8", -1.0 } });
        // Six single values and three groups of eight steps, 30 in all.
        EXPECT_EQ (m.moduleState.getNumProperties(), 6 + 3 * 8);
        EXPECT_FALSE (m.moduleState.hasProperty ("fx_necho_onoff"));
    }
}

// A second write has to replace the value from the first, so the tree holds the state as of the
// latest writeToState.
TEST (MidiFxUnitModels, WriteToStateFollowsLaterChanges)
{
    MidiFxOctData m;
    m.initialise();
    m.writeToState();
    m.handlesParameter ("fx_oct", 2.0f);
    m.writeToState();
    EXPECT_DOUBLE_EQ ((double) m.moduleState.getProperty ("fx_oct"), 2.0);
}
