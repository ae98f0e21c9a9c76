#include "PresetBrowserFixture.h"

#include "gui/presets/VxPresetEditWndw.h"
#include "gui/support/ActiveWindow.h"
#include "gui/support/MessagePump.h"

#include <cstdlib>

using namespace torvin_test;

namespace
{
// The browser in a real window on the display: mouse and keys arrive through
// the window's peer, as the user's do.
struct PresetBrowserWindow : public PresetBrowserFixture
{
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display (scripts/with-display)";

        PresetBrowserFixture::SetUp();
        for (const char* name : { "a", "b", "c" })
            files.add (write ("F/" + juce::String (name) + ".torvin"));
        open();
        editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor.setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return editor.isShowing(); }, 10000));
        peer = editor.getPeer();
        ASSERT_NE (peer, nullptr);

        // The keys go to the focused window, and a call-out box closes when
        // the process loses the focus: wait until the window manager has made
        // this window the active one (a window of the test before may still
        // hold the focus, and the manager may take it away and back again
        // while it carries out the request).
        ASSERT_TRUE (pumpUntil ([this] { return isManagedWindow (*peer); }, 10000));
        editor.toFront (true);
        ASSERT_TRUE (pumpUntil ([this] { return isActiveWindow (*peer); }, 10000));
        deliverPending();
        // Focused, and the focus event handled: a call-out box dismisses itself
        // while the process is not the foreground one.
        ASSERT_TRUE (pumpUntil ([this] { return peer->isFocused() && juce::Process::isForegroundProcess(); }, 10000));
    }

    void TearDown() override
    {
        PresetBrowserFixture::TearDown();
        if (editor.isOnDesktop())
            editor.removeFromDesktop();
    }

    void clickAt (juce::Point<int> position)
    {
        const auto p = position.toFloat();
        auto time = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {}, 0.0f, 0.0f, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                                juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, time + 1);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {}, 0.0f, 0.0f, time + 2);
        deliverPending();
    }

    void clickOn (juce::Component& c) { clickAt (editor.getLocalArea (&c, c.getLocalBounds()).getCentre()); }

    void press (const juce::KeyPress& key)
    {
        peer->handleKeyPress (key);
        deliverPending();
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            press (juce::KeyPress (c, {}, c));
    }

    juce::Point<int> presetRow (int row) const
    {
        const auto& list = browser->presetList;
        return { list.getX() + 40, list.getY() + row * list.getRowHeight() + list.getRowHeight() / 2 };
    }

    // Closed, deleted and no longer holding the input.
    bool boxGone() { return callOutBoxes().isEmpty() && juce::Component::getCurrentlyModalComponent() == nullptr; }

    // A call-out box ignores dismissals in its first 200 ms.
    static void waitOutTheOpeningPause (juce::uint32 openedAt)
    {
        pumpUntil ([openedAt] { return juce::Time::getMillisecondCounter() - openedAt > 250; }, 10000);
    }

    juce::Array<juce::File> files;
    juce::ComponentPeer* peer = nullptr;
};
} // namespace

TEST_F (PresetBrowserWindow, ClicksAndArrowKeysLoadPresets)
{
    clickAt (presetRow (1));
    ASSERT_EQ (editor.loaded.size(), 1);
    EXPECT_EQ (editor.loaded.getLast(), files[1]);
    EXPECT_TRUE (browser->presetList.hasKeyboardFocus (true));

    const std::pair<int, int> steps[] = {
        { juce::KeyPress::downKey, 2 }, { juce::KeyPress::downKey, 2 }, { juce::KeyPress::upKey, 1 },
        { juce::KeyPress::homeKey, 0 }, { juce::KeyPress::endKey, 2 },
    };
    for (const auto& [key, expected] : steps)
    {
        press (juce::KeyPress (key));
        EXPECT_EQ (editor.loaded.getLast(), files[expected]) << key;
    }
}

TEST_F (PresetBrowserWindow, EditFormClosesOnEscapeAndOutsideClicks)
{
    clickAt (presetRow (0));
    ASSERT_TRUE (browser->editButton.isShowing());

    clickOn (browser->editButton);
    auto openedAt = juce::Time::getMillisecondCounter();
    ASSERT_NE (openWindow<VxPresetEditWndw>(), nullptr);
    waitOutTheOpeningPause (openedAt);
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpUntil ([this] { return boxGone(); }, 10000));
    EXPECT_FALSE (presetInfo.hasProperty ("preset_name_new"));

    clickOn (browser->editButton);
    openedAt = juce::Time::getMillisecondCounter();
    ASSERT_NE (openWindow<VxPresetEditWndw>(), nullptr);
    waitOutTheOpeningPause (openedAt);
    const int loadsBefore = editor.loaded.size();
    clickAt (presetRow (2)); // outside the box: closes it and loads nothing
    EXPECT_TRUE (pumpUntil ([this] { return boxGone(); }, 10000));
    EXPECT_EQ (editor.loaded.size(), loadsBefore);
}

TEST_F (PresetBrowserWindow, ANameTypedAsAPathIsRefusedAsSaveAsRefusesIt)
{
    clickAt (presetRow (0));
    clickOn (browser->editButton);
    auto* form = openWindow<VxPresetEditWndw>();
    ASSERT_NE (form, nullptr);
    EXPECT_TRUE (form->updateButton.isEnabled());

    clickOn (form->nameEditor);
    ASSERT_TRUE (form->nameEditor.hasKeyboardFocus (true));
    press (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0)); // select all, typing replaces it
    type ("../x");
    EXPECT_EQ (form->nameEditor.getText(), "../x");
    EXPECT_TRUE (form->updateButton.isEnabled());

    clickOn (form->updateButton);
    EXPECT_TRUE (pumpUntil ([this] { return boxGone(); }, 10000));
    EXPECT_EQ (editor.messages, juce::StringArray ("A preset name cannot hold a folder."));
    EXPECT_FALSE (presetInfo.hasProperty ("preset_name_new"));
    EXPECT_TRUE (files[0].existsAsFile());
    EXPECT_EQ (root.getChildFile ("F").findChildFiles (juce::File::findFiles, false).size(), 3);
    EXPECT_EQ (editor.currentFile, files[0].getFullPathName());
}

TEST_F (PresetBrowserWindow, RenameWhoseFileNameLosesCharactersLeavesNoRowSelected)
{
    clickAt (presetRow (0));
    clickOn (browser->editButton);
    auto* form = openWindow<VxPresetEditWndw>();
    ASSERT_NE (form, nullptr);

    clickOn (form->nameEditor);
    press (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
    type ("Lead #1");
    clickOn (form->updateButton);

    // The file is "Lead 1", the preset "Lead #1": no row stands for it.
    ASSERT_TRUE (pumpUntil ([this] { return names().contains ("Lead 1"); }));
    EXPECT_EQ (presetInfo["preset_name"].toString(), "Lead #1");
    EXPECT_EQ (editor.currentFile, root.getChildFile ("F/Lead 1.torvin").getFullPathName());
    EXPECT_EQ (selectedPresetRow(), -1);
    EXPECT_FALSE (browser->editButton.isVisible());
    EXPECT_FALSE (browser->trashButton.isVisible());
}
