/*
 * Checks how data models take parameter changes by id: an id in a model's own list becomes its
 * index and goes to parameterChangedAt, while an unlisted id is turned down with false. A small
 * recording model shows that path directly, then eight concrete models are initialised side by
 * side to see where their id lists overlap. The last test drives an envelope model through ids
 * alone and reads the atomic flags that follow. The id list starts empty, so initialise has to run
 * before a model can accept anything.
 */
#include "models/EnvData.h"
#include "models/FilterData.h"
#include "models/MacroData.h"
#include "models/MathData.h"
#include "models/OscData.h"
#include "models/SahData.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // A model that records what reaches parameterChangedAt.
    struct RecordingModel : VxDataModelBase
    {
        // Clearing first means a second call does not list the ids twice.
        void initialise() override
        {
            parameterIds.clearQuick();
            parameterIds.add ("rec_a");
            parameterIds.add ("rec_b");
        }

        void parameterChangedAt (int index, float value) override
        {
            lastIndex = index;
            lastValue = value;
            ++calls;
        }

        // -2 is neither a row nor the usual -1 for not found, so an untouched index stays
        // recognisable.
        int lastIndex = -2;
        float lastValue = 0;
        int calls = 0;
    };
}

TEST (VxDataModelBase, HandlesOnlyItsOwnIds)
{
    RecordingModel model;
    EXPECT_TRUE (model.enabled.load());
    EXPECT_TRUE (model.parameterIds.isEmpty());
    model.initialise();

    EXPECT_TRUE (model.handlesParameter ("rec_b", 0.25f));
    EXPECT_EQ (model.lastIndex, 1);
    EXPECT_FLOAT_EQ (model.lastValue, 0.25f);

    // Matching is case-sensitive, and a refused id must not reach parameterChangedAt, so the count
    // stays at 1.
    EXPECT_FALSE (model.handlesParameter ("REC_B", 1.0f));
    EXPECT_FALSE (model.handlesParameter ("rec_c", 1.0f));
    EXPECT_EQ (model.calls, 1);

    // Base operations without an override do nothing.
    model.updateModulationFlags (0, 0);
    model.writeToState();
    EXPECT_EQ (model.calls, 1);
}

TEST (VxDataModelBase, Conversions)
{
    // The fraction is cut towards zero: -1.7 gives -1, where rounding or flooring would give -2.
    EXPECT_EQ (VxDataModelBase::toChoice (2.9f), 2);
    EXPECT_EQ (VxDataModelBase::toChoice (-1.7f), -1);
    // NaN and infinity become 0, whereas finite values too large for an int keep their sign and
    // land near its limits.
    EXPECT_EQ (VxDataModelBase::toChoice (std::nanf ("")), 0);
    EXPECT_EQ (VxDataModelBase::toChoice (std::numeric_limits<float>::infinity()), 0);
    EXPECT_GT (VxDataModelBase::toChoice (1.0e20f), 2000000000);
    EXPECT_LT (VxDataModelBase::toChoice (-1.0e20f), -2000000000);

    // The threshold itself is off; only values above 0.5 switch on, and NaN fails that comparison.
    EXPECT_FALSE (VxDataModelBase::toSwitch (0.5f));
    EXPECT_TRUE (VxDataModelBase::toSwitch (0.500001f));
    EXPECT_FALSE (VxDataModelBase::toSwitch (std::nanf ("")));
}

TEST (VxDataModelBase, EveryIdBelongsToOneModelInProcessorOrder)
{
    SynthGlobalData global;
    OscData osc;
    FilterData filter;
    EnvData env;
    StepSeqData steps;
    SahData sah;
    MathData math;
    MacroData macro;
    VxDataModelBase* models[] = { &global, &osc, &filter, &env, &steps, &sah, &math, &macro };

    for (auto* m : models)
    {
        m->initialise();
        EXPECT_TRUE (m->enabled.load());
    }

    juce::StringArray seen;
    int duplicates = 0;

    for (auto* m : models)
    {
        for (auto& id : m->parameterIds)
        {
            if (seen.contains (id))
                ++duplicates;

            seen.add (id);
        }
    }

    // Only the three step-sequencer mode ids are listed twice; the global
    // model comes first and takes them.
    EXPECT_EQ (duplicates, 3);

    // An id no model holds passes every model and changes nothing.
    for (auto* m : models)
        EXPECT_FALSE (m->handlesParameter ("no_such_param", 1.0f));
}

TEST (VxDataModelBase, ModulationFlagRule)
{
    EnvData model;
    model.initialise();
    auto& attack = model.envelopes[0].attack;

    // A depth alone does not modulate while the slot's source is still 0.
    model.handlesParameter ("synth_ampenv_atk_moddep1", 0.5f);
    EXPECT_FALSE (attack.modulated.load());   // source 0

    model.handlesParameter ("synth_ampenv_atk_modsrc1", 3.0f);
    model.handlesParameter ("synth_ampenv_atk_moddep1", -0.01f);
    EXPECT_TRUE (attack.modulated.load());

    model.handlesParameter ("synth_ampenv_atk_moddep1", std::nanf (""));
    EXPECT_TRUE (attack.modulated.load());    // not a number counts as non-zero

    model.handlesParameter ("synth_ampenv_atk_moddep1", 0.0f);
    EXPECT_FALSE (attack.modulated.load());
    EXPECT_EQ (attack.slotMask.load(), 0);

    model.handlesParameter ("synth_ampenv_atk_modsrc2", 23.0f);
    model.handlesParameter ("synth_ampenv_atk_moddep2", 1.0f);
    // Slot k sets bit k - 1, so slot 2 alone gives 2. Slot 1 still has source 3, so giving it a
    // depth again adds bit 0 and makes 3.
    EXPECT_EQ (attack.slotMask.load(), 2);
    model.handlesParameter ("synth_ampenv_atk_moddep1", 0.2f);
    EXPECT_EQ (attack.slotMask.load(), 3);
}
