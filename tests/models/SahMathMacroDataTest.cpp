/*
 * Feeds parameter ids with float values to three models and reads the resulting fields back. Each
 * test builds its own model and calls initialise() before looking at the id list, so no state
 * passes between tests. The id lists are checked by size and by a few positions, and then changes
 * go in through handlesParameter() or the offer() helper.
 */
#include "models/MacroData.h"
#include "models/MathData.h"
#include "models/SahData.h"

#include "ModelTestSupport.h"

#include <functional>

TEST (SahData, IdListAndStartValues)
{
    SahData model;
    model.initialise();
    // The size together with a few fixed positions shows an id that was added, removed or moved
    // across one of them.
    ASSERT_EQ (model.parameterIds.size(), 14);
    modeltest::expectIdAt (model, 0, "sah_onoff");
    modeltest::expectIdAt (model, 4, "sah_source");
    modeltest::expectIdAt (model, 7, "sah_smth");
    modeltest::expectIdAt (model, 11, "sah_mode");
    modeltest::expectIdAt (model, 13, "sah_retrig");

    // The switch is on before anything is offered, so the 0 sent below is a real change.
    EXPECT_TRUE (model.on.load());
    EXPECT_FLOAT_EQ (model.rate.load(), 0.0f);

    modeltest::offer (model, { { "sah_onoff", 0.0f }, { "sah_rate", 0.5f }, { "sah_offset", 0.5f }, { "sah_lev", 1.0f } });
    EXPECT_FALSE (model.on.load());
    EXPECT_FLOAT_EQ (model.rate.load(), 0.5f);
    EXPECT_FLOAT_EQ (model.offset.load(), 0.5f);
    EXPECT_FLOAT_EQ (model.level.load(), 1.0f);
}

TEST (SahData, ChangesLandInTheirFields)
{
    SahData model;
    model.initialise();

    // Reading through a function that returns double lets bool, int and float fields share one
    // table.
    struct Case { const char* id; float value; std::function<double()> read; double expected; };
    // The lambdas hold the model by reference and run after the change. Whole-number fields drop
    // the fraction: 9.5 for "sah_source" must read 9, where rounding would give 10.
    const Case cases[] = {
        { "sah_onoff", 1.0f, [&] { return model.on.load(); }, 1 },
        { "sah_trig", 1.0f, [&] { return model.trigger.load(); }, 1 },
        { "sah_bipolar", 1.0f, [&] { return model.bipolar.load(); }, 1 },
        { "sah_oneshot", 1.0f, [&] { return model.oneShot.load(); }, 1 },
        { "sah_source", 9.5f, [&] { return model.source.load(); }, 9 },
        { "sah_sync", 3.0f, [&] { return model.sync.load(); }, 3 },
        { "sah_rate", 0.3f, [&] { return model.rate.load(); }, 0.3f },
        { "sah_smth", 0.4f, [&] { return model.smooth.load(); }, 0.4f },
        { "sah_offset", 0.1f, [&] { return model.offset.load(); }, 0.1f },
        { "sah_fade", 0.2f, [&] { return model.fade.load(); }, 0.2f },
        { "sah_lev", 0.6f, [&] { return model.level.load(); }, 0.6f },
        { "sah_mode", 1.0f, [&] { return model.mode.load(); }, 1 },
        { "sah_delay", 0.7f, [&] { return model.delay.load(); }, 0.7f },
        { "sah_retrig", 1.0f, [&] { return model.retrigger.load(); }, 1 },
    };

    for (const auto& c : cases)
    {
        // Cleared before each change, otherwise the flag left by the previous case would satisfy
        // the check.
        model.displayChanged = false;
        EXPECT_TRUE (model.handlesParameter (c.id, c.value)) << c.id;
        EXPECT_NEAR (c.read(), c.expected, 1e-6) << c.id;
        EXPECT_TRUE (model.displayChanged.load()) << c.id;
    }

    // An id that merely begins with a known one must be refused.
    EXPECT_FALSE (model.handlesParameter ("sah_rate2", 0.1f));
}

TEST (MathData, IdListAndActiveFlag)
{
    MathData model;
    model.initialise();
    ASSERT_EQ (model.parameterIds.size(), 8);
    modeltest::expectIdAt (model, 0, "math1_onoff");
    modeltest::expectIdAt (model, 3, "math1_op");
    modeltest::expectIdAt (model, 5, "math2_src1");
    modeltest::expectIdAt (model, 7, "math2_op");

    // A non-zero second source is enough to make a unit active, and setting it back to 0 makes the
    // unit inactive again.
    model.handlesParameter ("math2_src2", 5.0f);
    EXPECT_TRUE (model.mathUnits[1].active.load());
    EXPECT_FALSE (model.mathUnits[0].active.load());
    model.handlesParameter ("math2_src2", 0.0f);
    EXPECT_FALSE (model.mathUnits[1].active.load());

    // The source is cut to a whole number, so 21.7 becomes 21.
    model.handlesParameter ("math1_src1", 21.7f);
    EXPECT_EQ (model.mathUnits[0].source1.load(), 21);
    EXPECT_TRUE (model.mathUnits[0].active.load());

    model.handlesParameter ("math1_op", 2.0f);
    EXPECT_EQ (model.mathUnits[0].operation.load(), 2);

    // The switch is accepted and changes nothing.
    EXPECT_TRUE (model.handlesParameter ("math1_onoff", 0.0f));
    EXPECT_TRUE (model.mathUnits[0].active.load());
    EXPECT_EQ (model.mathUnits[0].source1.load(), 21);
}

TEST (MacroData, ValuesStoredUnchanged)
{
    MacroData model;
    model.initialise();
    ASSERT_EQ (model.parameterIds.size(), 4);
    modeltest::expectIdAt (model, 0, "macro1");
    modeltest::expectIdAt (model, 3, "macro4");

    for (auto& v : model.macroValues)
        EXPECT_FLOAT_EQ (v.load(), 0.0f);

    // Negative values are stored as they come, not limited to 0..1.
    model.handlesParameter ("macro2", -0.4f);
    EXPECT_FLOAT_EQ (model.macroValues[1].load(), -0.4f);
    model.handlesParameter ("macro4", 0.9f);
    EXPECT_FLOAT_EQ (model.macroValues[3].load(), 0.9f);
    EXPECT_FLOAT_EQ (model.macroValues[0].load(), 0.0f);
}
