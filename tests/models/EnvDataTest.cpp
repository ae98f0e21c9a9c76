/*
 * Checks how EnvData turns parameter ids and float values into the fields of its four envelope
 * records, where record 0 belongs to "ampenv" and records 1 to 3 to "modenv1" to "modenv3". The
 * fixture calls initialise() before a test body runs, and changes then go in through
 * handlesParameter(). Results are read straight from the public atomics, so renaming or reordering
 * a field or id shows up here.
 */
#include "models/EnvData.h"

#include "ModelTestSupport.h"

namespace
{
    struct EnvDataTest : ::testing::Test
    {
        EnvData model;
        void SetUp() override { model.initialise(); }
    };
}

TEST_F (EnvDataTest, IdListOrder)
{
    // The 92 ids are four blocks of 23, one per envelope, so a position is 23 times the envelope
    // plus an offset. For example, the decay of modenv1 is 23 + 5 = 28, because attack fills
    // offsets 0 to 4 with its value, two sources and two depths.
    ASSERT_EQ (model.parameterIds.size(), 92);
    modeltest::expectIdAt (model, 0, "synth_ampenv_atk");
    modeltest::expectIdAt (model, 1, "synth_ampenv_atk_modsrc1");
    modeltest::expectIdAt (model, 4, "synth_ampenv_atk_moddep2");
    modeltest::expectIdAt (model, 15, "synth_ampenv_rel");
    modeltest::expectIdAt (model, 20, "synth_ampenv_vel");
    modeltest::expectIdAt (model, 22, "synth_ampenv_drshape");
    modeltest::expectIdAt (model, 28, "synth_modenv1_dec");
    modeltest::expectIdAt (model, 56, "synth_modenv2_sus");
    modeltest::expectIdAt (model, 91, "synth_modenv3_drshape");
}

TEST_F (EnvDataTest, StartValues)
{
    for (auto& e : model.envelopes)
    {
        EXPECT_FLOAT_EQ (e.attackShape.load(), 0.5f);
        EXPECT_FLOAT_EQ (e.sustain.value.load(), 0.0f);
    }

    modeltest::offer (model, { { "synth_ampenv_dec", 0.5f }, { "synth_ampenv_sus", 1.0f }, { "synth_ampenv_rel", 0.2f } });

    for (const char* unit : { "modenv1", "modenv2", "modenv3" })
    {
        const juce::String prefix = juce::String ("synth_") + unit;
        EXPECT_TRUE (model.handlesParameter (prefix + "_dec", 0.35f));
        EXPECT_TRUE (model.handlesParameter (prefix + "_sus", 0.35f));
        EXPECT_TRUE (model.handlesParameter (prefix + "_rel", 0.2f));
    }

    EXPECT_FLOAT_EQ (model.envelopes[0].sustain.value.load(), 1.0f);
    EXPECT_FLOAT_EQ (model.envelopes[0].decay.value.load(), 0.5f);

    for (int e = 1; e < 4; ++e)
    {
        EXPECT_FLOAT_EQ (model.envelopes[e].decay.value.load(), 0.35f);
        EXPECT_FLOAT_EQ (model.envelopes[e].sustain.value.load(), 0.35f);
    }
}

TEST_F (EnvDataTest, ChangesLandInTheirFields)
{
    struct Case { const char* id; float value; int envelope; int field; };
    // field: 0..3 stage values, 4 velocity, 5 attack shape, 6 decay/release shape
    const Case cases[] = {
        { "synth_ampenv_atk", 0.1f, 0, 0 },
        { "synth_modenv1_dec", 0.2f, 1, 1 },
        { "synth_modenv2_sus", 0.3f, 2, 2 },
        { "synth_modenv3_rel", 0.4f, 3, 3 },
        { "synth_ampenv_vel", 0.5f, 0, 4 },
        { "synth_modenv2_ashape", 0.6f, 2, 5 },
        { "synth_modenv3_drshape", 0.7f, 3, 6 },
    };

    for (const auto& c : cases)
    {
        // A new model per case keeps an earlier case's value from being mistaken for a stray
        // write, since the loop below checks all seven fields of all four envelopes.
        EnvData fresh;
        fresh.initialise();
        ASSERT_TRUE (fresh.handlesParameter (c.id, c.value));

        for (int e = 0; e < 4; ++e)
        {
            auto& env = fresh.envelopes[e];
            const float values[] = { env.attack.value, env.decay.value, env.sustain.value, env.release.value,
                                     env.velocity, env.attackShape, env.decayReleaseShape };
            // Both shapes start at 0.5 and the other fields at 0, so a change that lands in a
            // wrong field or envelope breaks one of the 28 comparisons.
            const float untouched[] = { 0, 0, 0, 0, 0, 0.5f, 0.5f };

            for (int f = 0; f < 7; ++f)
                EXPECT_FLOAT_EQ (values[f], (e == c.envelope && f == c.field) ? c.value : untouched[f]) << c.id << " field " << f;
        }
    }
}

TEST_F (EnvDataTest, ModulationFlags)
{
    model.handlesParameter ("synth_modenv3_rel_modsrc2", 7.0f);
    model.handlesParameter ("synth_modenv3_rel_moddep2", 0.5f);
    EXPECT_TRUE (model.envelopes[3].release.modulated.load());
    EXPECT_FALSE (model.envelopes[3].sustain.modulated.load());
    EXPECT_FALSE (model.envelopes[2].release.modulated.load());

    // A slot counts as modulating only while its source and depth are both non-zero. Setting the
    // source to 0 clears the flag but must keep the depth of 0.5.
    model.handlesParameter ("synth_modenv3_rel_modsrc2", 0.0f);
    EXPECT_FALSE (model.envelopes[3].release.modulated.load());
    EXPECT_FLOAT_EQ (model.envelopes[3].release.depth2.load(), 0.5f);

    // Sources arrive as floats and are truncated, not rounded: 12.9 selects source 12.
    model.handlesParameter ("synth_ampenv_atk_modsrc1", 12.9f);
    EXPECT_EQ (model.envelopes[0].attack.source1.load(), 12);
}
