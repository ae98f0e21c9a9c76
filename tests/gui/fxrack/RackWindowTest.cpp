// The audio-effect rack in the editor's real top-level window, driven by
// mouse events sent through the window's peer: the insert menu plugs units,
// a drag on a unit's handle reorders the rack as the engine plays it, the
// oscilloscope shows the running output, and the window closes cleanly.

#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/fxrack/TriggeredScope.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/fxrack/VxRackFx_OscilloPanel.h"
#include "gui/support/MessagePump.h"

namespace
{
using torvin_test::deliverPending;
using torvin_test::pumpUntil;

// The processor belongs to the fixture, while the editor is a plain pointer the test must delete
// itself. A test that closes the editor early has to null the pointer, because TearDown deletes
// whatever it still holds.
struct AudioFxRackOnDesktop : public ::testing::Test
{
    std::unique_ptr<TorvinAudioProcessor> processor;
    TorvinAudioProcessorEditor* editor = nullptr;
    juce::AudioBuffer<float> buffer { 2, 256 };
    juce::int64 clock = 0;

    void SetUp() override
    {
        // The settings file is deleted before the processor is constructed and again after it is
        // destroyed, so nothing saved by one test reaches the next.
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
        processor = std::make_unique<TorvinAudioProcessor>();
        processor->prepareToPlay (48000.0, 256);
        processor->timerCallback (TorvinAudioProcessor::timerReady);
        // The caller owns the editor returned here. If an assertion below fails, gtest skips the
        // test body but still runs TearDown, where deleting a null editor does nothing.
        editor = dynamic_cast<TorvinAudioProcessorEditor*> (processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton);
        editor->setVisible (true);
        ASSERT_NE (editor->getPeer(), nullptr);
        clock = juce::Time::currentTimeMillis();
        ASSERT_TRUE (pumpUntil ([this] { return editor->isShowing(); }, 10000));
        deliverPending();
    }

    void TearDown() override
    {
        // Open menus close first, then the editor goes, then the processor it refers to; messages
        // left by the deletion are delivered while the processor still exists.
        juce::PopupMenu::dismissAllActiveMenus();
        delete editor;
        editor = nullptr;
        deliverPending();
        processor->releaseResources();
        processor.reset();
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
    }

    VxRackFx_MainPanel& rack() { return editor->getMainPanel()->bottomPanel.audioFxRack; }
    VxRackFX_RackContentPanel& content() { return *rack().content; }

    juce::Point<float> editorPoint (juce::Component& c, juce::Point<float> local)
    {
        return editor->getLocalPoint (&c, local);
    }

    // Takes a position in editor coordinates, which are also the window's because the editor
    // itself is on the desktop. A button flag that appears in mods is a press, one that stays is a
    // drag, one that goes is a release.
    void send (juce::Point<float> where, juce::ModifierKeys mods, int advanceMs = 40)
    {
        clock += advanceMs;
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, mods,
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, clock);
    }

    // The first event carries no button and brings the pointer over the component; the other two
    // press and release at the same spot.
    void click (juce::Component& c)
    {
        const auto where = editorPoint (c, c.getLocalBounds().getCentre().toFloat());
        send (where, {});
        send (where, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (where, {});
    }

    // The menu item of that title among the editor's open menus.
    juce::AccessibilityHandler* findMenuItem (const juce::String& title)
    {
        juce::AccessibilityHandler* found = nullptr;
        // A std::function, since the lambda has to call itself. The walk covers the editor's own
        // children, so a menu is found only when it lives inside the editor; of several matches
        // the last visited wins.
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
        {
            if (auto* h = c.getAccessibilityHandler();
                h != nullptr && h->getRole() == juce::AccessibilityRole::menuItem && h->getTitle() == title)
                found = h;
            for (auto* child : c.getChildren())
                walk (*child);
        };
        walk (*editor);
        return found;
    }

    // Opens a slot's insert menu by a click and chooses group, then item.
    void insertThroughMenu (AddComp& slot, const juce::String& group, const juce::String& item)
    {
        // Counted before the click, so that the wait further down sees the rise. A failed ASSERT
        // leaves only this helper, not the test, so callers check the result themselves.
        const int plugged = content().getNumPlugged();
        click (slot);
        juce::AccessibilityHandler* groupItem = nullptr;
        ASSERT_TRUE (pumpUntil ([&] { return (groupItem = findMenuItem (group)) != nullptr; }, 10000));
        EXPECT_TRUE (groupItem->getActions().invoke (juce::AccessibilityActionType::press));
        juce::AccessibilityHandler* entry = nullptr;
        ASSERT_TRUE (pumpUntil ([&] { return (entry = findMenuItem (item)) != nullptr; }, 10000));
        EXPECT_TRUE (entry->getActions().invoke (juce::AccessibilityActionType::press));
        EXPECT_TRUE (pumpUntil ([&] { return content().getNumPlugged() > plugged; }, 10000)) << item;
        juce::PopupMenu::dismissAllActiveMenus();
        deliverPending();
    }

    // The rack types in the order the engine runs them, after some blocks.
    std::vector<int> playedOrder()
    {
        juce::MidiBuffer midi;
        // Twenty blocks of 256 samples are 5120 samples, about 107 ms at 48 kHz, in which the
        // engine can take up a changed order before it is read. The buffer is cleared each time
        // because processBlock works in place and would otherwise take its last output as input.
        for (int i = 0; i < 20; ++i)
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
        }
        std::vector<int> types;
        for (int i = 0; i < processor->fxRack.getNumEngines(); ++i)
            types.push_back (processor->fxRack.getEngine (i)->getRackType());
        return types;
    }
};

// One scenario whose stages build on each other: the rack goes from empty to 32, then 32 27, then
// 27 32 after the drag, then 27 32 34 with the oscilloscope.
TEST_F (AudioFxRackOnDesktop, InsertMenuDragReorderScopeAndClose)
{
    auto& bottom = editor->getMainPanel()->bottomPanel;
    click (*bottom.selector.segments[2]);
    ASSERT_TRUE (pumpUntil ([&] { return rack().isShowing(); }));

    // The insert menu plugs a unit where its slot is.
    ASSERT_EQ (content().getNumPlugged(), 0);
    insertThroughMenu (*content().getSlot (0), "Reverb", "Reverb");
    ASSERT_EQ (content().getNumPlugged(), 1);
    EXPECT_EQ (content().getRackTypeAt (0), 32);
    insertThroughMenu (*content().getSlot (1), "Nonlinear", "Clipper");
    ASSERT_EQ (content().getNumPlugged(), 2);
    EXPECT_EQ (playedOrder(), (std::vector<int> { 32, 27 }));

    // Dragging the clipper by its handle onto the reverb swaps them.
    auto* clipper = content().getUnit (27);
    auto* reverb = content().getUnit (32);
    ASSERT_TRUE (clipper->isShowing() && reverb->isShowing());
    // The handle: a point of the header that the unit itself receives.
    juce::Point<float> handle;
    // Steps down the middle of the header two pixels at a time and stops at the first point where
    // the unit itself, not a child on top of it, is hit. The origin stands for nothing found yet.
    for (float y = clipper->headerArea.getY(); y < clipper->headerArea.getBottom() && handle.isOrigin(); y += 2.0f)
    {
        const auto p = editorPoint (*clipper, { clipper->headerArea.getCentreX(), y });
        if (editor->getComponentAt (p.roundToInt()) == clipper)
            handle = p;
    }
    ASSERT_FALSE (handle.isOrigin());
    const auto target = editorPoint (*reverb, reverb->getLocalBounds().getCentre().toFloat());
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    send (handle, {});
    send (handle, left);
    send (handle + juce::Point<float> (1.0f, 1.0f), left, 60); // held on the handle: the drag starts
    // Ten moves cover the way in tenths; i starts at 1 because the pointer is already at the
    // handle, and the last move lands on the target, where the release drops the unit.
    for (int i = 1; i <= 10; ++i)
        send (handle + (target - handle) * ((float) i / 10.0f), left, 60);
    send (target, {}, 60);
    ASSERT_TRUE (pumpUntil ([&] { return ! editor->isDragAndDropActive(); }, 10000));
    EXPECT_EQ (content().getRackTypeAt (0), 27);
    EXPECT_EQ (playedOrder(), (std::vector<int> { 27, 32 }));

    // The oscilloscope shows the output of a held note, and keeps moving.
    insertThroughMenu (*content().getSlot (2), "Util", "Oscillo");
    auto* scopePanel = dynamic_cast<VxRackFx_OscilloPanel*> (content().getUnit (34));
    ASSERT_NE (scopePanel, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return scopePanel->scope->isShowing() && scopePanel->scope->isActive(); }, 10000));
    // Each try renders blocks itself, so waiting also drives the engine until it has taken in the
    // third unit.
    ASSERT_TRUE (pumpUntil ([&] { return playedOrder() == std::vector<int> { 27, 32, 34 }; }, 10000));
    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
    buffer.clear();
    processor->processBlock (buffer, noteOn);
    auto played = [this]
    {
        juce::MidiBuffer none;
        for (int i = 0; i < 8; ++i)
        {
            buffer.clear();
            processor->processBlock (buffer, none);
        }
    };
    played();
    const int firstPosition = processor->scope.getWritePosition (0);
    ASSERT_TRUE (pumpUntil ([&] { return processor->scope.getWritePosition (0) != firstPosition; }, 10000));
    const bool signalShown = pumpUntil ([&]
    {
        played();
        const int end = processor->scope.getWritePosition (0);
        // Looks back over at most 200 pixels; jmax stops the start going negative, so a write
        // position of 50 gives 0 to 49 and one of 500 gives 300 to 499. One pixel with some extent
        // is enough.
        for (int i = juce::jmax (0, end - 200); i < end; ++i)
            if (processor->scope.getPixel (0, i).getLength() > 0.01f)
                return true;
        return false;
    }, 10000);
    EXPECT_TRUE (signalShown) << "the scope's pixels hold the running signal";
    const int later = processor->scope.getWritePosition (0);
    played();
    EXPECT_TRUE (pumpUntil ([&] { return processor->scope.getWritePosition (0) != later; }, 10000)) << "still running";

    // Closing as a host does leaves no editor behind.
    delete editor;
    // Nulled so that TearDown's delete does nothing; the blocks played at the end run the
    // processor without an editor.
    editor = nullptr;
    deliverPending();
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
    played();
}
} // namespace
