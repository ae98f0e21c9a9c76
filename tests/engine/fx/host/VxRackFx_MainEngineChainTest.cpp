/*
 * Drives the whole effect rack through order texts and checks the chain it builds. A changed list
 * sets a pending flag; the rack then fades its input out over 100 ms, rebuilds the chain at the
 * next block and fades in again, so a test has to render through both fades before it looks at the
 * new chain. Engines whose type stays in the list are kept with their state, and those left out
 * are dropped. The tests also cover bypass, clearing, a changed spec, long blocks and the
 * modulation channels the rack asks for.
 */
#include <gtest/gtest.h>

#include "engine/fx/host/ChainRig.h"
#include "engine/fx/host/FxTypeTable.h"

#include <algorithm>

#include <cmath>
#include <vector>

namespace
{
TEST (VxRackFx_MainEngineChainTest, OrderTextsGiveTheChain)
{
    struct Case { const char* text; std::vector<int> chain; };
    // Each number is ten times a rack type plus a last digit that does not count: 321 gives type
    // 32. Numbers outside the known types and words that are not numbers are skipped.
    const Case cases[] = {
        { "", {} },
        { "FxChain:", {} },
        { "FxChain:100", { 10 } },
        { "FxChain: 100", { 10 } },
        { "FxChain:320 100", { 32, 10 } },
        { "FxChain:50 320 100", { 32, 10 } },
        { "FxChain:200 200 100", { 20, 10 } },               // a repeated type runs once
        { "FxChain:100 100 120 321 340", { 10, 12, 32, 34 } },
        { "FxChain:999 -100 abc 100\t\t120", { 10, 12 } },
        { "Garbage", {} },
    };

    for (const auto& c : cases)
    {
        ChainRig rig;
        rig.order.setOrderText (c.text);
        // At blocks of 480 this renders 2 x 4800 / 480 + 3 = 23 blocks: ten for each fade and
        // three to spare.
        rig.settle();
        EXPECT_EQ (rig.chainTypes(), c.chain) << '"' << c.text << '"';
        EXPECT_TRUE (rig.rack.isRunning());
        EXPECT_FALSE (rig.order.pending.load());
    }
}

TEST (VxRackFx_MainEngineChainTest, RebuildFadesTheInputOutAndIn)
{
    ChainRig rig (480);
    // Preparing for a new spec marks a rebuild. Clearing the mark here makes the first block
    // steady, so the fade measured below has a known start.
    rig.order.pending = false;
    EXPECT_EQ (rig.rack.getRampSamples(), 4800);
    EXPECT_EQ (rig.render (1)[100], 1.0f) << "steady: the input passes";

    rig.order.setOrderText ("FxChain:");
    ASSERT_FALSE (rig.order.pending.load()) << "the empty text lists nothing new";
    // Type 34 leaves the constant input unchanged, so the output shows the fade gain alone.
    rig.order.setOrderText ("FxChain:340");
    ASSERT_TRUE (rig.order.pending.load());

    // 25 blocks are 12000 samples: 4800 of fade-out, 4800 of fade-in and 2400 at full level. The
    // gain falls by 1/4800 a sample from the first one on, so index 2399, after 2400 steps, is at
    // 0.5.
    const auto out = rig.render (25);
    EXPECT_NEAR (out[0], 1.0f - 1.0f / 4800.0f, 1.0e-5f);
    EXPECT_NEAR (out[2399], 0.5f, 1.0e-3f);
    EXPECT_EQ (out[4799], 0.0f) << "the fade-out takes 100 ms";
    EXPECT_FALSE (rig.order.pending.load()) << "rebuilt at the next block";
    EXPECT_NEAR (out[4800 + 2400], 0.5f, 1.0e-3f) << "and faded in";
    EXPECT_EQ (out[4800 + 4800], 1.0f);
    EXPECT_EQ (out[11999], 1.0f);
}

TEST (VxRackFx_MainEngineChainTest, ChangeDuringAFadeInFadesOutFromTheGainReached)
{
    ChainRig rig (480);
    rig.order.setOrderText ("FxChain:340");
    rig.render (10 + 5);       // fade-out, rebuild, half the fade-in
    // Five of the fade-in's ten blocks have run, so the gain is near 0.5. The bounds only make
    // sure that the next change really lands inside the fade.
    const float reached = rig.rack.getCurrentGain();
    ASSERT_GT (reached, 0.3f);
    ASSERT_LT (reached, 0.7f);
    rig.order.setOrderText ("FxChain:");
    const auto out = rig.render (1);
    // The new fade starts at the reached gain and takes the full 4800 samples from there, so its
    // step is about 0.5 / 4800. Starting again from 1 would make the output jump.
    EXPECT_NEAR (out[0], reached - reached / 4800.0f, 1.0e-4f);
}

TEST (VxRackFx_MainEngineChainTest, MinimisedDigitsAndSameListsChangeNothing)
{
    ChainRig rig;
    rig.order.setOrderText ("FxChain:100 320");
    rig.settle();
    auto* delayEngine = rig.rack.getEngine (0);

    rig.order.setOrderText ("FxChain:101 321");
    EXPECT_FALSE (rig.order.pending.load());
    rig.render (1);
    EXPECT_EQ (rig.rack.getCurrentGain(), 1.0f) << "no fade";
    // The same address means the engine was not made again.
    EXPECT_EQ (rig.rack.getEngine (0), delayEngine);
}

TEST (VxRackFx_MainEngineChainTest, ReorderKeepsTheEnginesAndTheirState)
{
    ChainRig rig;
    rig.models.delay.handlesParameter ("fx_delay_sync", 0.0f);
    rig.models.delay.handlesParameter ("fx_delay_time", 1.0f); // 1 s
    rig.models.delay.handlesParameter ("fx_delay_mix", 1.0f);
    rig.order.setOrderText ("FxChain:100 320");
    rig.settle();
    auto* delayEngine = rig.rack.findEngine (10);
    auto* reverbEngine = rig.rack.findEngine (32);
    // Without these two checks, a null before and a null after the reorder would compare as equal.
    ASSERT_NE (delayEngine, nullptr);
    ASSERT_NE (reverbEngine, nullptr);

    // 100 ms of input at a delay of 1 s. The reorder takes 230 ms, so the echo falls within the
    // second rendered afterwards.
    rig.render (10, 0.5f); // something goes into the delay line
    rig.order.setOrderText ("FxChain:320 100");
    rig.settle();

    EXPECT_EQ (rig.chainTypes(), (std::vector<int> { 32, 10 }));
    EXPECT_EQ (rig.rack.findEngine (10), delayEngine);
    EXPECT_EQ (rig.rack.findEngine (32), reverbEngine);
    // The delay's line kept what went in a second ago: its echo still arrives.
    const auto out = rig.render (100, 0.0f);
    float late = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
        late = juce::jmax (late, std::abs (out[i]));
    EXPECT_GT (late, 0.05f);
}

TEST (VxRackFx_MainEngineChainTest, RemovingAnEngineStopsItsRepeats)
{
    ChainRig rig;
    rig.models.delay.handlesParameter ("fx_delay_sync", 0.0f);
    rig.models.delay.handlesParameter ("fx_delay_time", 0.3f);
    // High feedback keeps the repeats going long after the input ends, so silence below can only
    // come from the engine being gone.
    rig.models.delay.handlesParameter ("fx_delay_fb", 0.9f);
    rig.order.setOrderText ("FxChain:100");
    rig.settle();
    rig.render (5, 0.5f);
    rig.order.setOrderText ("");
    rig.settle();
    EXPECT_EQ (rig.rack.getNumEngines(), 0);
    const auto out = rig.render (100, 0.0f);
    EXPECT_EQ (*std::max_element (out.begin(), out.end()), 0.0f);
}

TEST (VxRackFx_MainEngineChainTest, PrepareKeepsTheChainUnlessTheSpecChanges)
{
    ChainRig rig;
    rig.order.setOrderText ("FxChain:100");
    rig.settle();
    auto* engine = rig.rack.getEngine (0);

    rig.rack.prepare ({ 48000.0, 480, 2 });
    EXPECT_EQ (rig.rack.getEngine (0), engine);
    EXPECT_FALSE (rig.order.pending.load());

    // A new sample rate drops the engines at once and marks the order as pending; they come back
    // through the usual fades.
    rig.rack.prepare ({ 96000.0, 480, 2 });
    EXPECT_EQ (rig.rack.getNumEngines(), 0);
    EXPECT_TRUE (rig.order.pending.load());
    // Spelled out because settle() counts on 48 kHz: at 96 kHz a 100 ms fade is 9600 samples,
    // which makes 43 blocks here.
    rig.render (2 * 9600 / 480 + 3, 0.0f);
    ASSERT_EQ (rig.chainTypes(), (std::vector<int> { 10 }));
    EXPECT_EQ (rig.rack.getEngine (0)->getSpec().sampleRate, 96000.0);
}

TEST (VxRackFx_MainEngineChainTest, BypassResetsOnceAndPassesTheBlock)
{
    ChainRig rig;
    rig.models.delay.handlesParameter ("fx_delay_sync", 0.0f);
    rig.models.delay.handlesParameter ("fx_delay_time", 0.2f);
    rig.models.delay.handlesParameter ("fx_delay_mix", 1.0f);
    rig.order.setOrderText ("FxChain:100");
    rig.settle();
    rig.render (2, 0.5f);

    rig.rack.setBypass (true);
    const auto bypassed = rig.render (40, 0.25f);
    EXPECT_EQ (bypassed.front(), 0.25f);
    EXPECT_EQ (bypassed.back(), 0.25f);

    // An order change while bypassed is still applied; the engines stay idle.
    rig.order.setOrderText ("FxChain:320 100");
    rig.settle();
    EXPECT_EQ (rig.chainTypes(), (std::vector<int> { 32, 10 }));
    EXPECT_EQ (rig.render (1, 0.25f)[10], 0.25f);

    // Back from the bypass: the delay starts from its reset line, so the
    // input of before the bypass never comes out.
    rig.rack.setBypass (false);
    const auto out = rig.render (30, 0.0f);
    EXPECT_EQ (*std::max_element (out.begin(), out.end()), 0.0f);
    // Both extremes are checked, since a leftover echo could have either sign.
    EXPECT_EQ (*std::min_element (out.begin(), out.end()), 0.0f);
}

TEST (VxRackFx_MainEngineChainTest, ClearBuffersEmptiesEveryEngine)
{
    ChainRig rig;
    rig.models.delay.handlesParameter ("fx_delay_sync", 0.0f);
    rig.models.delay.handlesParameter ("fx_delay_time", 0.2f);
    rig.models.modDelay.handlesParameter ("fx_moddelay_sync", 0.0f);
    rig.models.modDelay.handlesParameter ("fx_moddelay_time", 0.2f);
    rig.order.setOrderText ("FxChain:100 120 320");
    rig.settle();
    rig.render (5, 0.5f);
    // Acts at once and without a fade; the engines stay in the chain, so whatever is heard next
    // would come from their buffers.
    rig.rack.clearBuffers();
    const auto out = rig.render (100, 0.0f);
    EXPECT_EQ (*std::max_element (out.begin(), out.end()), 0.0f);
    EXPECT_EQ (*std::min_element (out.begin(), out.end()), 0.0f);
}

TEST (VxRackFx_MainEngineChainTest, FactoryMakesAnEngineForEveryRackType)
{
    ChainRig rig;
    for (int type = -1; type < 40; ++type)
    {
        // 25 types, 10 to 34, the same range the order text accepts. Any other number must give a
        // null pointer.
        const bool built = type >= 10 && type <= 34;
        EXPECT_EQ (rig.rack.makeEngine (type) != nullptr, built) << type;
    }
}

TEST (VxRackFx_MainEngineChainTest, LongBlocksRunInPieces)
{
    ChainRig rig (64);
    rig.models.reverb.handlesParameter ("fx_reverb_pre", 0.0f);
    rig.order.setOrderText ("FxChain:100 120 320");
    rig.settle();
    // The rack is prepared for 64 samples, so 1000 have to be run as 15 full pieces and one of 40.
    juce::AudioBuffer<float> buffer (2, 1000);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    juce::dsp::AudioBlock<float> view (buffer);
    rig.rack.process (juce::dsp::ProcessContextReplacing<float> (view));
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    EXPECT_GT (buffer.getMagnitude (0, 300, 700), 0.0f) << "the reverb's reflections reach past the first piece";
}
// The voices learn from the rack which modulation channels its chain may read:
// the signal sources that the modulation rows of the chain's units pick, every
// channel while a new order waits, nothing of a unit outside the chain.
TEST (VxRackFx_MainEngineChainTest, TheChainsUnitsMarkTheChannelsTheirRowsPick)
{
    int rows = 0;

    for (const auto& entry : FxTypeTable::entries())
    {
        ChainRig rig;
        auto* model = entry.model != nullptr ? entry.model (rig.models) : nullptr;
        rig.order.setOrderText ("FxChain:" + juce::String (entry.rackType * 10));
        // Checked before anything is rendered: the chain to come is not built yet, so the rack has
        // to ask for every channel.
        EXPECT_EQ (rig.rack.readModChannels(), VxRackFx_MainEngine::allModChannels) << entry.name << ": the order waits";
        rig.settle();
        ASSERT_EQ (rig.chainTypes(), std::vector<int> { entry.rackType }) << entry.name;
        EXPECT_EQ (rig.rack.readModChannels(), 0u) << entry.name << ": nothing routed";

        // An entry may have no model; such a unit has no modulation rows to test.
        if (model == nullptr)
            continue;

        juce::String routed;
        for (const auto& id : model->parameterIds)
        {
            if (! id.contains ("_modsrc"))
                continue;

            ++rows;
            routed = id;
            for (int s = 0; s <= 23; ++s)
            {
                model->handlesParameter (id, (float) s);
                // Sources 8 to 23 are the 16 signal channels, bits 0 to 15: source 12 gives 1 <<
                // 4. Lower numbers need no channel and leave the mask at 0.
                EXPECT_EQ (rig.rack.readModChannels(), s >= 8 ? 1u << (s - 8) : 0u) << id << " = " << s;
            }
            // Back to no source, so that the next row's mask holds its own bit alone.
            model->handlesParameter (id, 0.0f);
        }

        if (routed.isEmpty())
            continue;

        // The routing stays set in the model while the unit leaves the chain, so a mask of 0 shows
        // that the chain decides and not the model.
        model->handlesParameter (routed, 12.0f);
        rig.order.setOrderText ("FxChain:");
        rig.settle();
        ASSERT_TRUE (rig.chainTypes().empty()) << entry.name;
        EXPECT_EQ (rig.rack.readModChannels(), 0u) << entry.name << ": out of the chain";
    }

    // Guards against the loops passing without having tested anything, for instance if the
    // parameter names no longer matched.
    EXPECT_GT (rows, 100);
}
} // namespace
