/*
 * Tests the delay units, types 10 to 14, and the way rack edits reach the engine. The panel tests
 * change a value by button, parameter or loaded tree and check that visibility, enablement and
 * texts follow. The last test runs real audio blocks through the processor and compares the
 * engine's chain with the edits made in the panel.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "gui/fxrack/VxRackFx_DelayPanel.h"
#include "gui/fxrack/VxRackFx_GrainDelayPanel.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/support/LookPainting.h"

namespace
{
using torvin_test::RackFxFixture;

struct RackDelayPanels : public RackFxFixture
{
    VxRackFx_DelayPanel& delay (int type) { return *dynamic_cast<VxRackFx_DelayPanel*> (content().getUnit (type)); }
};

TEST_F (RackDelayPanels, InitialiseShowsDottedEighthAndTheSyncSelectorFollowsItsParameter)
{
    for (int type = 10; type <= 14; ++type)
    {
        auto& d = delay (type);
        d.initialiseUnit();
        EXPECT_EQ (d.syncTypeBox.getSelectedItemIndex(), 3) << type;
        EXPECT_EQ (d.timeBox.mainKnob.getTextFromValue (d.timeBox.mainKnob.getValue()), "1/8D") << type;

        // The host switches to Free: the box and its text follow.
        setParameter (d.getIdPrefix() + "sync", 0.0f);
        torvin_test::deliverPending();
        EXPECT_EQ (d.syncTypeBox.getSelectedItemIndex(), 0) << type;
        EXPECT_EQ (d.timeBox.mainKnob.getTextFromValue (d.timeBox.mainKnob.getValue()), "223.11 ms") << type;
    }
}

TEST_F (RackDelayPanels, PingPongHidesCrossFeedbackAlsoAfterARestore)
{
    auto& d = delay (12);
    d.pingPongButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (d.crossFeedbackButton.isVisible());
    // The cross-feedback button has to follow ping-pong by each of three routes: the click above,
    // this parameter change and the tree loaded below.
    setParameter ("fx_moddelay_ppong", 0.0f);
    torvin_test::deliverPending();
    EXPECT_TRUE (d.crossFeedbackButton.isVisible());

    juce::ValueTree tree ("AudioFX_ModDelay");
    tree.setProperty ("fx_moddelay_ppong", 1, nullptr);
    d.loadUnitState (tree);
    EXPECT_FALSE (d.crossFeedbackButton.isVisible());
}

TEST_F (RackDelayPanels, SyncComboStaysUsableWhileTheUnitIsOff)
{
    auto& d = delay (14);
    d.powerButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (d.syncTypeBox.isEnabled());
    EXPECT_FALSE (d.timeBox.isEnabled());
    EXPECT_FALSE (d.pingPongButton.isEnabled());
    EXPECT_EQ (value ("fx_lofidelay_onoff"), 0.0f);
}

// The read-out shows title and texts while the unit is on, only the plain box
// while it is off.
TEST_F (RackDelayPanels, ReadoutIsEmptyWhilePoweredOff)
{
    juce::SharedResourcePointer<VxCLAF_Base> look;
    content().insertUnit (10, 0);
    auto& d = delay (10);
    // Lays the rack out after the insertion, so that the unit has a size and its read-out an image
    // to render.
    panel->resized();
    d.timerCallback (0);
    ASSERT_TRUE (d.readoutImage.isValid());
    const auto text = juce::Colour (0xffc0c0c0);
    // Text is drawn with smoothed edges, so pixels near the text colour are counted with a
    // tolerance instead of being matched exactly.
    EXPECT_GT (lookpaint::countNear (d.readoutImage, text, 30), 10);

    d.powerButton.setToggleState (false, juce::sendNotificationSync);
    d.timerCallback (0);
    EXPECT_EQ (lookpaint::countNear (d.readoutImage, text, 30), 0);
}

TEST_F (RackDelayPanels, MinimisedUnitDrawsNoBodyAndKeepsItsControls)
{
    content().insertUnit (13, 0);
    auto& d = delay (13);
    panel->resized();
    const auto before = d.timeBox.getBounds();
    EXPECT_FALSE (d.bodyShape.isEmpty());
    d.minimiseButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (d.bodyShape.isEmpty());
    // Minimising must leave the box bounds as they were; what disappears is the body shape.
    EXPECT_EQ (d.timeBox.getBounds(), before);
    EXPECT_EQ (storedOrder(), "FxChain:131");
}

// What the panel does reaches the audio rack as the engine plays it.
TEST_F (RackDelayPanels, RackEditsReachTheEngineChain)
{
    processor->prepareToPlay (48000.0, 256);
    processor->timerCallback (TorvinAudioProcessor::timerReady);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    auto chainTypes = [&]
    {
        // Forty blocks of 256 samples are about 213 ms at 48 kHz, which gives the engine time to
        // take over an edit before its chain is read.
        for (int i = 0; i < 40; ++i)
        {
            // processBlock writes its output into the same buffer, so it is cleared to keep one
            // block from feeding the next.
            buffer.clear();
            processor->processBlock (buffer, midi);
        }
        std::vector<int> types;
        for (int i = 0; i < processor->fxRack.getNumEngines(); ++i)
            types.push_back (processor->fxRack.getEngine (i)->getRackType());
        return types;
    };

    content().insertUnit (10, 0);
    content().insertUnit (32, 1);
    // Inserting at position 0 pushes the earlier units back, which gives 18, 10, 32.
    content().insertUnit (18, 0);
    EXPECT_EQ (chainTypes(), (std::vector<int> { 18, 10, 32 }));
    // swapUnits and removeUnit take rack types, not positions.
    content().swapUnits (18, 32);
    EXPECT_EQ (chainTypes(), (std::vector<int> { 32, 10, 18 }));
    content().removeUnit (10);
    EXPECT_EQ (chainTypes(), (std::vector<int> { 32, 18 }));
    processor->releaseResources();
}
} // namespace
