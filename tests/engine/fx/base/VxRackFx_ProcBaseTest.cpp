#include <gtest/gtest.h>

#include "engine/fx/FxEngineRig.h"
#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "engine/fx/models/FxDelayData.h"

#include <cmath>

namespace
{
// An engine whose core silences the block, so that its output shows the
// crossfade's dry share alone; it counts its resets.
struct SilencingEngine : public VxRackFx_ProcBase
{
    explicit SilencingEngine (FxDataModelBase& m) : model (m) {}

    // Only the crossfade ramps are prepared, as this engine has no state of its own.
    void prepare (const juce::dsp::ProcessSpec& s) override { prepareRamps (s); }
    void reset() override { ++resets; }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        // When the base reports nothing to do, returning leaves the buffer as it is, so the input
        // passes unchanged.
        if (! beginBlock (model))
            return;
        const auto& block = context.getOutputBlock();
        // The copy must be taken before the block is cleared, or there would be no dry signal left
        // to mix.
        captureDry (block, scratch1.getSubBlock (0, block.getNumSamples()));
        block.clear();
        mixDry (block, scratch1);
    }

    using VxRackFx_ProcBase::modSources;
    using VxRackFx_ProcBase::modScalars;

    FxDataModelBase& model;
    int resets = 0;
};

// Member order matters: the engine is built with a reference to the model, so the model is
// declared before it.
struct BaseRig
{
    BaseRig() : engine (model)
    {
        model.initialise();
        rig.attach (engine);
    }

    // Runs a constant 1 through the engine and returns the output of channel ch.
    std::vector<float> run (int samples, int ch = 0)
    {
        juce::AudioBuffer<float> b (2, samples);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), 1.0f, samples);
        rig.run (engine, b);
        // Two pointers select the vector's range constructor, so this copies the whole channel out
        // of the local buffer.
        return { b.getReadPointer (ch), b.getReadPointer (ch) + samples };
    }

    FxEngineRig rig { 48000.0, 256 };
    FxDelayData model;
    SilencingEngine engine;
};

TEST (VxRackFx_ProcBaseTest, SwitchingOnCrossfadesFromTheInputOverFiftyMilliseconds)
{
    BaseRig r;
    r.model.handlesParameter ("fx_delay_onoff", 0.0f);
    // The fade takes 0.05 x 48000 = 2400 samples. Sample 2900 lies in the last block, which starts
    // at 2816, well after its end.
    EXPECT_EQ (r.run (2400 + 512)[2900], 1.0f) << "after the fade-out the input passes";
    EXPECT_EQ (r.engine.resets, 1) << "one reset after the fade-out";

    r.model.handlesParameter ("fx_delay_onoff", 1.0f);
    const auto left = r.run (2560, 0);
    // run returns one channel and moves the ramps on, so a second rig repeats the same history to
    // show the other channel.
    BaseRig other;
    other.model.handlesParameter ("fx_delay_onoff", 0.0f);
    other.run (2400 + 512);
    other.model.handlesParameter ("fx_delay_onoff", 1.0f);
    const auto right = other.run (2560, 1);

    EXPECT_NEAR (left[0], 1.0f, 1.0e-3f) << "starts at the input";
    // Sample 1199 is the 1200th step of 2400, hence one half.
    EXPECT_NEAR (left[1199], 0.5f, 1.0e-3f);
    EXPECT_NEAR (left[2399], 0.0f, 1.0e-6f) << "floor (0.05 x 48000) samples later only the processed signal";
    EXPECT_EQ (left[2500], 0.0f);
    for (int i = 0; i < 2560; ++i)
        ASSERT_FLOAT_EQ (left[(size_t) i], right[(size_t) i]) << "both channels share the gains";
}

// After 1200 samples the fade-in is half done and the dry share is 0.5. Switching off does not
// carry on from there: the first output is 1/2400. The second reset belongs to this second
// completed fade-out.
TEST (VxRackFx_ProcBaseTest, SwitchingOffDuringAFadeInRestartsTheFade)
{
    BaseRig r;
    r.model.handlesParameter ("fx_delay_onoff", 0.0f);
    r.run (2400 + 512);
    r.model.handlesParameter ("fx_delay_onoff", 1.0f);
    r.run (1200);
    EXPECT_EQ (r.engine.getWetRamp (0).getTargetValue(), 1.0f);

    r.model.handlesParameter ("fx_delay_onoff", 0.0f);
    const auto out = r.run (2400 + 512);
    EXPECT_NEAR (out[0], 1.0f / 2400.0f, 1.0e-4f) << "the dry share starts again from 0";
    EXPECT_NEAR (out[2399], 1.0f, 1.0e-6f);
    EXPECT_EQ (r.engine.resets, 2);
    EXPECT_FALSE (r.engine.isActive());
}

TEST (VxRackFx_ProcBaseTest, ModulationAmounts)
{
    BaseRig r;
    auto& e = r.engine;
    r.rig.modScalars.setSample (0, 1, 1.0f);     // mod wheel fully up
    r.rig.modScalars.setSample (0, 0, -0.5f);    // pitch bend
    auto lfo = r.rig.modSources.getSingleChannelBlock (0);
    lfo.clear();
    lfo.setSample (0, 100, 0.8f);                // LFO1 peaks once in the block

    // Two slots of source and depth, then the expected sum. As the values set above show, source 1
    // reads the pitch bend, 2 the mod wheel, 8 the first LFO, and 0 is an empty slot.
    struct Case { int s1; float d1; int s2; float d2; float expected; };
    const Case cases[] = {
        { 0, 1.0f, 0, 0.0f, 0.0f },
        { 2, 0.0f, 0, 1.0f, 0.0f },
        { 2, 1.0f, 0, 0.0f, 0.999999f },                                   // curve (1) x 1, clamped
        { 8, 1.0f, 0, 0.0f, 0.8f },                                        // the block's peak
        { 1, 1.0f, 2, -0.5f, -0.5f - vxdsp::SharedSCurveTables::evaluate (0, 0.5f) },
    };
    // The base value is 0, so the result is the modulation alone. In the last case the bend gives
    // -0.5 and the wheel's negative depth subtracts the curve's value at 0.5.
    for (const auto& c : cases)
        EXPECT_NEAR (e.addBlockModulation (0.0f, c.s1, c.d1, c.s2, c.d2, 0), c.expected, 0.01f) << c.s1 << " " << c.s2;

    EXPECT_EQ (e.modDepthCurve (0.0f, 2), 0.0f);
    // A negative depth mirrors the curve of the positive one, and curve number 17 falls back to
    // curve 0.
    EXPECT_NEAR (e.modDepthCurve (-0.5f, 4), -vxdsp::SharedSCurveTables::evaluate (4, 0.5f), 0.01f);
    EXPECT_NEAR (e.modDepthCurve (0.5f, 17), vxdsp::SharedSCurveTables::evaluate (0, 0.5f), 0.01f);

    auto block = r.rig.scratch[4];
    // A slot counts as empty with source 0 whatever its depth, and with depth 0 whatever its
    // source.
    e.buildModBlock (block, 0, 1.0f, 5, 0.0f, 256, 0);
    EXPECT_EQ (block.getSingleChannelBlock (0).findMinAndMax(), juce::Range<float> (0.0f, 0.0f)) << "both slots empty";

    e.buildModBlock (block, 8, 1.0f, 2, 1.0f, 256, 0);
    EXPECT_FLOAT_EQ (block.getSample (0, 0), 1.0f) << "wheel 1 + LFO 0, clipped at 1";
    EXPECT_FLOAT_EQ (block.getSample (0, 100), 1.0f);
    // The bend is -0.5 throughout; at sample 100 the LFO adds 0.8, which gives 0.3.
    e.buildModBlock (block, 8, 1.0f, 1, 1.0f, 256, 0);
    EXPECT_FLOAT_EQ (block.getSample (0, 0), -0.5f);
    EXPECT_NEAR (block.getSample (0, 100), 0.3f, 1.0e-6f) << "per sample, not the peak";
    // Both slots read the bend, so the sum is -1, just past the lower limit.
    e.buildModBlock (block, 1, 1.0f, 1, 1.0f, 256, 0);
    EXPECT_FLOAT_EQ (block.getSample (0, 5), -0.9999999f) << "clipped below -1";
}
} // namespace
