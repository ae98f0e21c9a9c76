/*
 * Tests the shared base through a small recording subclass. The base looks an id up in
 * parameterIds and passes its position and the value to parameterChangedAt; the subclass supplies
 * the ids and the tree in initialise, so nothing is handled before that call.
 */
#include <gtest/gtest.h>

#include "models/MidiFxDataModelBase.h"

namespace
{
    // A minimal model that records what reaches parameterChangedAt.
    class RecordingModel : public MidiFxDataModelBase
    {
    public:
        void initialise() override
        {
            resetModuleState ("MidiFX_Test");
            // Clearing first lets initialise run again without listing each id twice.
            parameterIds.clear();
            parameterIds.add ("fx_test_onoff");
            parameterIds.add ("fx_test_value");
        }

        // The index is the id's position in parameterIds, so "fx_test_value" arrives as 1.
        void parameterChangedAt (int index, float value) override
        {
            ++calls;
            lastIndex = index;
            lastValue = value;
        }

        int calls = 0;
        // Neither a valid position nor the usual -1 for not found, so a stray call would show.
        int lastIndex = -2;
        float lastValue = 0.0f;
    };
}

TEST (MidiFxDataModelBase, StartsEnabledWithoutIdsOrState)
{
    RecordingModel m;
    EXPECT_TRUE (m.enabled.load());
    EXPECT_TRUE (m.parameterIds.isEmpty());
    EXPECT_FALSE (m.moduleState.isValid());
    EXPECT_FALSE (m.handlesParameter ("fx_test_onoff", 1.0f));
    EXPECT_EQ (m.calls, 0);

    // The base writeToState writes nothing and must not create a tree.
    m.writeToState();
    EXPECT_FALSE (m.moduleState.isValid());
}

TEST (MidiFxDataModelBase, InitialiseGivesAnEmptyTreeOfTheStateType)
{
    RecordingModel m;
    m.initialise();
    ASSERT_TRUE (m.moduleState.isValid());
    EXPECT_EQ (m.moduleState.getType().toString(), "MidiFX_Test");
    EXPECT_EQ (m.moduleState.getNumProperties(), 0);
    EXPECT_EQ (m.moduleState.getNumChildren(), 0);
    EXPECT_TRUE (m.enabled.load());

    // A second initialise replaces the tree and does not duplicate ids.
    m.moduleState.setProperty ("x", 1, nullptr);
    m.initialise();
    EXPECT_EQ (m.moduleState.getNumProperties(), 0);
    EXPECT_EQ (m.parameterIds.size(), 2);
}

TEST (MidiFxDataModelBase, HandlesOnlyItsOwnIdsExactly)
{
    RecordingModel m;
    m.initialise();

    EXPECT_TRUE (m.handlesParameter ("fx_test_value", 0.25f));
    EXPECT_EQ (m.calls, 1);
    EXPECT_EQ (m.lastIndex, 1);
    EXPECT_FLOAT_EQ (m.lastValue, 0.25f);

    // Near misses in case, length and trailing space, plus an empty id: the match is exact.
    for (auto* id : { "FX_TEST_VALUE", "fx_test_valu", "fx_test_value ", "", "fx_oct" })
        EXPECT_FALSE (m.handlesParameter (id, 1.0f)) << id;

    // Rejected ids must not reach parameterChangedAt at all.
    EXPECT_EQ (m.calls, 1);
    m.updateModulationFlags (0, 0);   // no-op in the base
    EXPECT_EQ (m.calls, 1);
}
