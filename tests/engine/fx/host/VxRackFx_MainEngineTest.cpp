/*
 * Checks what the rack asks of its surroundings: prepare sizes the scratch blocks and raises the
 * order's rebuild flag, and setBypass raises a reset flag that process takes down again. Both
 * tests start from a new rig, call prepare first, and clear the pending flag by hand so that the
 * next step is judged on its own.
 */
#include <gtest/gtest.h>

#include "engine/fx/host/FxRackOrder.h"
#include "engine/fx/host/VxRackFx_MainEngine.h"
#include "engine/fx/models/FxModels.h"

namespace
{
struct RackRig
{
    // The rack is built from the address of the order and from the models, and members are
    // constructed in declaration order, so it has to stay last.
    FxRackOrder order;
    FxModels models;
    VxRackFx_MainEngine rack { &order, models, nullptr };
};

TEST (VxRackFx_MainEngineTest, PrepareSizesScratchAndAsksForARebuildOnlyOnChange)
{
    RackRig rig;
    rig.rack.prepare ({ 48000.0, 256, 2 });

    EXPECT_TRUE (rig.order.pending.load());
    for (int i = 0; i < rig.rack.getNumScratchBlocks(); ++i)
    {
        const auto block = rig.rack.getScratchBlock (i);
        EXPECT_EQ (block.getNumChannels(), 2u);
        EXPECT_EQ (block.getNumSamples(), 256u);
        EXPECT_EQ (block.findMinAndMax(), juce::Range<float> (0.0f, 0.0f));
    }

    rig.order.pending = false;
    rig.rack.prepare ({ 48000.0, 256, 2 });
    EXPECT_FALSE (rig.order.pending.load()) << "same rate and block size change nothing";

    rig.rack.prepare ({ 48000.0, 512, 2 });
    EXPECT_TRUE (rig.order.pending.load());
    EXPECT_EQ (rig.rack.getScratchBlock (0).getNumSamples(), 512u);
}

TEST (VxRackFx_MainEngineTest, BypassWithAnEmptyChainLeavesTheSignalAndConsumesTheReset)
{
    RackRig rig;
    rig.rack.prepare ({ 44100.0, 64, 2 });
    rig.order.pending = false; // nothing to rebuild

    juce::AudioBuffer<float> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < 64; ++s)
            buffer.setSample (ch, s, std::sin ((float) s * 0.1f + (float) ch));
    // process works in place on the buffer, so the comparison needs a copy taken beforehand.
    juce::AudioBuffer<float> original (buffer);

    rig.rack.setBypass (true);
    ASSERT_TRUE (rig.rack.resetPending.load());

    juce::dsp::AudioBlock<float> block (buffer);
    rig.rack.process (juce::dsp::ProcessContextReplacing<float> (block));

    EXPECT_FALSE (rig.rack.resetPending.load());
    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < 64; ++s)
            ASSERT_EQ (buffer.getSample (ch, s), original.getSample (ch, s));

    // Leaving the bypass asks for no reset.
    rig.rack.setBypass (false);
    EXPECT_FALSE (rig.rack.bypassed.load());
    EXPECT_FALSE (rig.rack.resetPending.load());
}
} // namespace
