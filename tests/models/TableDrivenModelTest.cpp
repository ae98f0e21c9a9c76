// The storing each base derives from a model's field table, on small models
// with one row of every kind.
#include "models/FxDataModelBase.h"
#include "models/MidiFxDataModelBase.h"
#include "models/VxDataModelBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// NaN fails every ordered comparison, so what a row stores for it depends on how its range check
// is built. The tests below pin that outcome for each kind of row.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

struct SynthModel : VxDataModelBase
{
    void initialise() override
    {
        // Ids follow the rows in order, but a modulated row takes five: value, source 1, depth 1,
        // source 2, depth 2. So s_cut covers ids 3 to 7, s_custom is 8 and s_on is 9. Inserting a
        // row shifts every id after it in the tests.
        bindFields ({ ModelField::number ("s_level", level).clampedTo (0.1f, 0.9f).mirroredTo (shown),
                      ModelField::number ("s_oct", octave).mapped (1.0f, -2.0f),
                      ModelField::choice ("s_src", source).updatingFlags (3, 1),
                      ModelField::modulated ("s_cut", cutoff, 7, 2),
                      ModelField::custom ("s_custom", storeCustom, 5),
                      ModelField::toggle ("s_on", on).raising (changed) });
    }

    void updateModulationFlags (int group, int unit) override { flagCalls.add ({ group, unit }); }

    // Being static, it has no this: the model arrives as a void pointer, which must really point
    // to a SynthModel for the cast to hold. It keeps the row's unit as well, so the test can tell
    // that the right row was passed.
    static void storeCustom (void* model, const ModelField& row, float value)
    {
        auto& self = *static_cast<SynthModel*> (model);
        self.customUnit = row.unit;
        self.customValue = value;
    }

    std::atomic<float> level { 0.5f }, shown { 0.0f }, octave { 0.0f };
    std::atomic<int32_t> source { 0 };
    std::atomic<bool> on { false }, changed { false };
    vxdsp::ModulatableParam cutoff;
    int customUnit = -1;
    float customValue = 0.0f;
    juce::Array<std::pair<int, int>> flagCalls;
};

struct EffectModel : FxDataModelBase
{
    void initialise() override
    {
        // The five ids of e_mix run from 1 to 5, which puts e_mode at 6 and e_inv at 7.
        bindFields ("AudioFX_Test", { ModelField::onOff ("e_onoff").raisingOnOff (needsReset),
                                      ModelField::modulated ("e_mix", mix, 0),
                                      ModelField::choice ("e_mode", mode).savedFirst(),
                                      ModelField::toggle ("e_inv", invert).savedAs (ModelField::Saved::asInt) });
    }

    vxdsp::ModulatableParam mix;
    std::atomic<int32_t> mode { 0 };
    std::atomic<bool> invert { false };
};

struct NoteModel : MidiFxDataModelBase
{
    void initialise() override
    {
        // The slots of n_shift take four ids after its value, so it covers 1 to 5, with n_size at
        // 6 and n_step at 7.
        bindFields ("MidiFX_Test", { ModelField::onOff ("n_onoff"),
                                     ModelField::number ("n_shift", shift).within (-12.0f, 12.0f, 3.0f).withSlots().raising (changed, true),
                                     ModelField::choice ("n_size", size).within (1, 31, 15).mapped (1.0f, 1.0f).savedAt (1),
                                     ModelField::toggle ("n_step", step).withFallback (true).raising (other) });
    }

    std::atomic<float> shift { 0.0f };
    std::atomic<int32_t> size { 16 };
    std::atomic<bool> step { false }, changed { false }, other { false };
};

// Gives the tree as one line without the XML header, so that a test can compare it with a literal,
// attribute order included. The tree must be valid, because createXml returns a null pointer for
// an invalid one.
juce::String stateText (const juce::ValueTree& tree)
{
    return tree.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
}

TEST (TableDrivenModel, SynthRowsStoreAsTheirRowSays)
{
    SynthModel m;
    m.initialise();

    // A clamped row has no separate fallback: NaN ends at the lower bound, just as minus infinity
    // does.
    const struct { float value; float level; } levels[] = { { 0.5f, 0.5f }, { 2.0f, 0.9f }, { -infinity, 0.1f }, { notANumber, 0.1f } };
    for (const auto& c : levels)
    {
        m.parameterChangedAt (0, c.value);
        EXPECT_EQ (m.level.load(), c.level) << c.value;
        EXPECT_EQ (m.shown.load(), c.level) << c.value;
    }

    // The mapping is factor then offset: 3 * 1 - 2 = 1.
    m.parameterChangedAt (1, 3.0f);
    EXPECT_EQ (m.octave.load(), 1.0f);

    // A choice drops the fraction, so 4.7 is stored as 4, and the row then reports its own pair
    // (3, 1).
    m.parameterChangedAt (2, 4.7f);
    EXPECT_EQ (m.source.load(), 4);
    ASSERT_EQ (m.flagCalls.size(), 1);
    EXPECT_EQ (m.flagCalls[0], std::make_pair (3, 1));

    // The value of a modulatable row changes no flags; each slot does.
    m.parameterChangedAt (3, 0.25f);
    m.parameterChangedAt (4, 2.0f);
    m.parameterChangedAt (7, 0.5f);
    EXPECT_EQ (m.cutoff.value.load(), 0.25f);
    EXPECT_EQ (m.cutoff.source1.load(), 2);
    EXPECT_EQ (m.cutoff.depth2.load(), 0.5f);
    ASSERT_EQ (m.flagCalls.size(), 3);
    EXPECT_EQ (m.flagCalls[2], std::make_pair (7, 2));

    m.parameterChangedAt (8, 0.75f);
    EXPECT_EQ (m.customUnit, 5);
    EXPECT_EQ (m.customValue, 0.75f);

    EXPECT_FALSE (m.changed.load());
    m.parameterChangedAt (9, 1.0f);
    EXPECT_TRUE (m.on.load());
    EXPECT_TRUE (m.changed.load());

    // Outside the list nothing changes.
    m.changed = false;
    // The six rows take ids 0 to 9, so 10 is the first id past the end.
    m.parameterChangedAt (10, 1.0f);
    m.parameterChangedAt (-1, 1.0f);
    EXPECT_FALSE (m.changed.load());
}

TEST (TableDrivenModel, EffectRowsDropNonNumbersAndWriteTheirState)
{
    EffectModel m;
    m.initialise();

    m.parameterChangedAt (0, 0.0f);
    EXPECT_FALSE (m.isOn.load());
    EXPECT_TRUE (m.onOffChanged.load());
    EXPECT_TRUE (m.needsReset.load());

    m.parameterChangedAt (1, 0.3f);
    // An effect row ignores NaN, so the 0.3 stored just before must survive.
    m.parameterChangedAt (1, notANumber);
    m.parameterChangedAt (2, 40.0f);   // not a source number: none
    m.parameterChangedAt (6, 2.9f);
    m.parameterChangedAt (7, 1.0f);
    EXPECT_EQ (m.mix.value.load(), 0.3f);
    EXPECT_EQ (m.mix.source1.load(), 0);
    EXPECT_EQ (m.mode.load(), 2);

    // e_mode comes first because of savedFirst, although its row is third. The on/off row leaves
    // no attribute, and 0.3f appears with the digits it has once widened to double.
    m.writeToState();
    EXPECT_EQ (stateText (m.moduleState),
               "<AudioFX_Test e_mode=\"2\" e_mix=\"0.300000011920929\" e_mix_modsrc1=\"0\" e_mix_moddep1=\"0.0\" "
               "e_mix_modsrc2=\"0\" e_mix_moddep2=\"0.0\" e_inv=\"1\"/>");
    EXPECT_TRUE (m.moduleState.getProperty ("e_inv").isInt());
}

TEST (TableDrivenModel, NoteRowsKeepRangesFallbacksAndFlags)
{
    NoteModel m;
    m.initialise();

    // Finite values are clamped, so 20 becomes 12, but NaN and minus infinity both take the
    // fallback 3 rather than a bound.
    const struct { float value; float shift; } shifts[] = { { -0.0f, -0.0f }, { 20.0f, 12.0f }, { notANumber, 3.0f }, { -infinity, 3.0f } };
    for (const auto& c : shifts)
    {
        m.parameterChangedAt (1, c.value);
        EXPECT_EQ (m.shift.load(), c.shift) << c.value;
        // -0.0f equals 0.0f, so the comparison above cannot see a lost sign; signbit can.
        EXPECT_EQ (std::signbit (m.shift.load()), std::signbit (c.shift)) << c.value;
    }

    // A slot id changes no value but raises the flag its row asks for.
    m.changed = false;
    m.parameterChangedAt (2, 5.0f);
    EXPECT_TRUE (m.changed.load());
    EXPECT_EQ (m.shift.load(), 3.0f);

    // The range applies before the mapping: 40 is cut to 31, then 31 * 1 + 1 = 32. NaN takes the
    // fallback 15 and becomes 16 in the same way.
    m.parameterChangedAt (6, 40.0f);
    EXPECT_EQ (m.size.load(), 32);
    m.parameterChangedAt (6, notANumber);
    EXPECT_EQ (m.size.load(), 16);

    m.parameterChangedAt (7, notANumber);
    EXPECT_TRUE (m.step.load());
    EXPECT_TRUE (m.other.load());

    m.parameterChangedAt (0, notANumber);
    EXPECT_TRUE (m.enabled.load());

    // n_size is written after n_step although its row comes before it, and its mapped value 16 is
    // what gets saved.
    m.writeToState();
    EXPECT_EQ (stateText (m.moduleState), "<MidiFX_Test n_shift=\"3.0\" n_step=\"1\" n_size=\"16\"/>");
}
