/*
 * Drives the envelope editor through a real window and checks that the edit reaches the engine.
 * Mouse events enter at the window's peer, JUCE routes them to the editor, and the editor later
 * passes a table to the step sequencer data and points to the state tree. The fixture owns the
 * window and pumps the message loop after each event, since the hand-over happens there. Without a
 * window peer the test is skipped.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/Torvin_StepSeqUnitPanel.h"
#include "gui/support/MessagePump.h"
#include "gui/support/ProcessorStateFixture.h"
#include "models/StepSeqData.h"

// The envelope editor in a real window: points placed and dragged with mouse
// events delivered through the window's peer reach the engine's table.
namespace
{
struct EnvelopeEditorOnDesktop : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        setParameter ("stepseqmenv1_onoff", 1.0f);
        setParameter ("stepseqmenv1_mode", 1.0f);
        page = std::make_unique<Torvin_StepSeqUnitPanel> (&processor->stepSeqData, processor->mpeEnvTree, 0);
        page->attachParameters (state());
        page->setSize (900, 300);
        page->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        page->setVisible (true);
        // Windows can appear with a delay, so this waits up to ten seconds. The test body still
        // checks the result, because a timeout isn't reported here.
        torvin_test::pumpUntil ([this] { return page->isShowing(); }, 10000);
        torvin_test::deliverPending();
    }

    void TearDown() override
    {
        // Modifier state is global in JUCE, and a held button would leak into later tests. The
        // page goes before the processor because it was built on pointers into it.
        juce::ModifierKeys::currentModifiers = {};
        page.reset();
        torvin_test::deliverPending();
        ProcessorStateFixture::TearDown();
    }

    void send (juce::Point<int> inEditor, juce::ModifierKeys mods)
    {
        auto* peer = page->getPeer();
        ASSERT_NE (peer, nullptr);
        // The page is the desktop window, so the peer expects positions relative to the page and
        // not to the editor.
        const auto pos = page->getLocalPoint (&page->envelopeEditor, inEditor).toFloat();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        torvin_test::deliverPending();
    }

    float enginePeak()
    {
        // The array starts zeroed, so if no table is copied the peak reads 0 and a polling caller
        // simply tries again.
        std::array<float, 1024> t {};
        int32_t version = 0;
        processor->stepSeqData.tryCopyEnvelopeTable (0, t.data(), version);
        return *std::max_element (t.begin(), t.end());
    }

    std::unique_ptr<Torvin_StepSeqUnitPanel> page;
};

TEST_F (EnvelopeEditorOnDesktop, PlacedAndDraggedPointsShapeTheEngineTable)
{
    if (page->getPeer() == nullptr)
        GTEST_SKIP() << "no display";
    auto& editor = page->envelopeEditor;
    ASSERT_TRUE (editor.isShowing());
    ASSERT_EQ (editor.getNumPoints(), 2);
    EXPECT_EQ (enginePeak(), 0.0f);

    const auto area = editor.getArea();
    const juce::Point<int> at (area.getCentreX(), area.getBottom() - area.getHeight() / 4);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // The pointer moves there first, then presses and releases the right button. The new point
    // lies between the two end points and so gets index 1.
    send (at, {});
    send (at, right);
    send (at, {});
    ASSERT_EQ (editor.getNumPoints(), 3);

    // Drag the new point up to near the top edge.
    send (at, left);
    // Six moves of a ninth of the height climb two thirds, from three quarters down to about a
    // twelfth below the top. Small y means a high level, so yFactor falls while the engine's peak
    // rises.
    for (int i = 1; i <= 6; ++i)
        send (at.translated (0, -i * (area.getHeight() / 9)), left);
    const auto dropped = at.translated (0, -6 * (area.getHeight() / 9));
    send (dropped, {});

    auto& point = editor.getPoint (1);
    EXPECT_NEAR (point.getBounds().getCentreY(), dropped.y, 3);
    EXPECT_LT (point.yFactor, 0.5f);

    // The editor hands its table to the engine after a pause.
    const auto unit = processor->mpeEnvTree.getChildWithName ("mpenv_unit1");
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return enginePeak() > 0.5f && unit.getNumChildren() == 3; }, 10000));
    EXPECT_GT (enginePeak(), 0.5f);
    EXPECT_EQ (unit.getNumChildren(), 3);
}
} // namespace
