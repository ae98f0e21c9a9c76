// "Save As" in the editor's own window, as a musician uses it: the header's
// button, the form, the file dialog, and the browser afterwards.

#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/presets/VxMessageWindow.h"
#include "gui/presets/VxSaveAsWndw.h"
#include "gui/support/MessagePump.h"
#include "gui/support/SnapshotFile.h"
#include "gui/support/ActiveWindow.h"

#include <cstdlib>

namespace
{
using torvin_test::deliverPending;
using torvin_test::pumpUntil;

// Searches depth first: a child is tested before its own descendants, and those before the next
// sibling; the parent itself is not tested. Components that are not showing are passed over, so a
// null result also means "no longer on screen", which the waits below rely on. An empty `matches`
// accepts the first one of the type.
template <typename Type>
Type* findChild (juce::Component& parent, std::function<bool (Type&)> matches = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child); found != nullptr && found->isShowing() && (! matches || matches (*found)))
            return found;
        if (auto* deeper = findChild<Type> (*child, matches))
            return deeper;
    }
    return nullptr;
}

// Runs the editor as a real desktop window and feeds mouse and key events to its peer, so they go
// through JUCE's own hit testing and focus handling. SetUp therefore has to get the window active
// and focused before a test sends anything.
struct SaveAsInWindow : public ::testing::Test
{
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display (scripts/with-display)";

        // Removed before the processor is created and again in TearDown, so that settings do not
        // pass from one test to another.
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
        root = temporary.getFile().getChildFile ("Presets");
        ASSERT_TRUE (root.createDirectory().wasOk());

        processor = std::make_unique<TorvinAudioProcessor>();
        processor->presetLocation = root.getFullPathName();
        // The fixture owns this raw pointer: JUCE hands the editor to the caller, and TearDown
        // deletes it.
        editor = dynamic_cast<TorvinAudioProcessorEditor*> (processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (0, 0);
        // The peer exists only once the component is on the desktop, so `getPeer` has to come
        // after this call.
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        // The window manager takes the window in, then makes it the active one
        // (it may take the focus away and back again while it does).
        ASSERT_TRUE (pumpUntil ([this] { return torvin_test::isManagedWindow (*peer); }, 10000));
        editor->toFront (true);
        ASSERT_TRUE (pumpUntil ([this] { return torvin_test::isActiveWindow (*peer); }, 10000));
        deliverPending();
        // Focused, and the focus event handled: a call-out box dismisses itself
        // while the process is not the foreground one.
        ASSERT_TRUE (pumpUntil ([this] { return peer->isFocused() && juce::Process::isForegroundProcess(); }, 10000));
        clock = juce::Time::currentTimeMillis();
    }

    // gtest also runs this after SetUp was skipped or failed, so each step has to cope with an
    // editor and a processor that were never created.
    void TearDown() override
    {
        // A test that failed halfway can leave a modal dialog open; it is ended, and its callbacks
        // delivered, while the editor still exists.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        deliverPending();
        // The editor goes before the processor, which JUCE requires to outlive its editor.
        delete editor;
        editor = nullptr;
        deliverPending();
        processor.reset();
        // Recursive because the temporary path is used as a folder; TemporaryFile's own clean-up
        // would not remove one that still has files in it.
        temporary.getFile().deleteRecursively();
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
    }

    Torvin_MainPanel& main() { return *editor->getMainPanel(); }

    void send (juce::Point<float> where, juce::ModifierKeys mods)
    {
        // Event times come from this counter, not the real clock, so a press and its release are
        // 40 ms apart however slowly the test runs.
        clock += 40;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clock);
    }

    void click (juce::Component& c)
    {
        // The peer takes positions relative to the window's component, which is the editor, so the
        // centre of `c` is converted to the editor's coordinates.
        const auto where = editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        // The move without a button puts the mouse over the component before the press; the last
        // event, again without a button, is the release.
        send (where, {});
        send (where, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (where, {});
        deliverPending();
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
        {
            // Keys go to whichever component has the focus, so the field has to be clicked first.
            // The third argument is the character a text editor inserts.
            peer->handleKeyPress (juce::KeyPress (c, {}, c));
            deliverPending();
        }
    }

    void replaceText (juce::TextEditor& field, const juce::String& text)
    {
        click (field);
        // The first typed character replaces the selection. An empty `text` types nothing and so
        // leaves the old content in place.
        field.selectAll();
        type (text);
    }

    VxSaveAsWndw* form() { return findChild<VxSaveAsWndw> (*editor); }
    juce::FileBrowserComponent* fileDialog() { return findChild<juce::FileBrowserComponent> (*editor); }

    // The header's "Save As", the form with `name`, its "Save as" button.
    juce::FileBrowserComponent* openFileDialog (const juce::String& name)
    {
        // Gives null when a stage does not appear in time, since gtest's ASSERT macros cannot be
        // used in a function that returns a value; the callers assert on the result.
        click (main().header.saveAsButton);
        if (! pumpUntil ([this] { return form() != nullptr; }))
            return nullptr;
        replaceText (form()->nameEditor, name);
        click (form()->saveButton);
        if (! pumpUntil ([this] { return fileDialog() != nullptr; }))
            return nullptr;
        // A user takes longer to pick a name than any browser refresh the
        // editor scheduled when it opened the dialog: that refresh runs first.
        if (! pumpUntil ([this] { return ! editor->isTimerRunning (TorvinAudioProcessorEditor::browserRefreshTimer); }))
            return nullptr;
        return fileDialog();
    }

    // Types `typed` as the dialog's file name (unless it is null) and presses its "Save".
    void saveInDialog (juce::FileBrowserComponent& dialog, const char* typed)
    {
        if (typed != nullptr)
            if (auto* nameBox = findChild<juce::TextEditor> (dialog))
                replaceText (*nameBox, typed);
        // The "Save" button belongs to the dialog box around the browser component, so the search
        // starts from that parent and picks the button by its caption.
        auto* box = dialog.findParentComponentOfClass<juce::FileChooserDialogBox>();
        ASSERT_NE (box, nullptr);
        auto* save = findChild<juce::TextButton> (*box, [] (juce::TextButton& b) { return b.getButtonText() == "Save"; });
        ASSERT_NE (save, nullptr);
        click (*save);
        // The result is not checked here: the tests judge by the files and messages that follow.
        // `dialog` may be gone after this, so callers must not use it again.
        pumpUntil ([this] { return fileDialog() == nullptr; });
    }

    juce::StringArray listedNames()
    {
        // Keeps the order of the model's items, so an index in this list can be compared with a
        // row number.
        juce::StringArray names;
        for (const auto& item : main().presetBrowser.getModel (VxPresetManager2::presetColumn).presetItems)
            names.add (item.name);
        return names;
    }

    juce::Array<juce::File> presetFiles() const
    {
        return root.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true, "*", juce::File::FollowSymlinks::no);
    }

    juce::TemporaryFile temporary { "presets" };
    juce::File root;
    std::unique_ptr<TorvinAudioProcessor> processor;
    TorvinAudioProcessorEditor* editor = nullptr;
    juce::ComponentPeer* peer = nullptr;
    juce::int64 clock = 0;
};
} // namespace

TEST_F (SaveAsInWindow, AFirstPresetGoesToTheUserFolderAndIsListedOnceWritten)
{
    click (main().header.browserButton);
    ASSERT_TRUE (pumpUntil ([this] { return main().presetBrowser.isShowing(); }));
    EXPECT_TRUE (listedNames().isEmpty());

    auto* dialog = openFileDialog ("Glass");
    ASSERT_NE (dialog, nullptr);
    const auto user = root.getChildFile ("User");
    // SetUp creates only "Presets"; with no last preset folder set, the dialog is expected to
    // start in "User", which must exist by then.
    EXPECT_EQ (dialog->getRoot(), user);
    EXPECT_TRUE (user.isDirectory());

    // Null keeps the name the dialog opened with, so "Glass" has to have come over from the form.
    saveInDialog (*dialog, nullptr);
    EXPECT_TRUE (user.getChildFile ("Glass.torvin").existsAsFile());
    ASSERT_TRUE (pumpUntil ([this] { return listedNames().contains ("Glass"); }));
    auto& browser = main().presetBrowser;
    // The wait above has made sure that "Glass" is listed; otherwise both sides could be -1 and
    // agree.
    EXPECT_EQ (browser.presetList.getSelectedRow (0), listedNames().indexOf ("Glass"));
    EXPECT_TRUE (browser.editButton.isVisible());
}

TEST_F (SaveAsInWindow, TheBrowserRereadsTheFolderAfterTheWrite)
{
    const auto folder = root.getChildFile ("Pads");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("Warm.torvin").replaceWithText ("<?xml version=\"1.0\"?>\n<TORVIN/>\n"));
    // With a last preset folder set, the dialog is expected to open there and not in "User".
    processor->setLastPresetFolder (folder.getFullPathName());
    click (main().header.browserButton);
    // "Warm" was written straight to the disk, so the lists are read again; the next check does
    // not pump, so they must be filled when this returns.
    main().presetBrowser.refreshLists();
    ASSERT_EQ (listedNames(), juce::StringArray ("Warm"));

    auto* dialog = openFileDialog ("Glass");
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getRoot(), folder);
    saveInDialog (*dialog, nullptr);
    ASSERT_TRUE (folder.getChildFile ("Glass.torvin").existsAsFile());
    EXPECT_TRUE (pumpUntil ([this] { return listedNames().contains ("Glass"); }));
}

TEST_F (SaveAsInWindow, RefusedNamesWriteNothingAndSayWhy)
{
    struct Case
    {
        const char* typed;
        const char* title;
    };
    // ".x/y" breaks two rules, the leading dot and the folder, and the message about the folder is
    // the one expected.
    const Case cases[] = {
        { "Bass/", "A preset name cannot hold a folder." },
        { "../Up", "A preset name cannot hold a folder." },
        { ".x/y", "A preset name cannot hold a folder." },
        { ".Hidden", "A preset name cannot start with a dot." },
        { "   ", "The preset name is empty." },
    };
    for (const auto& c : cases)
    {
        // The form gets a valid name in each round, so the refusal can only come from what is
        // typed in the dialog.
        auto* dialog = openFileDialog ("Glass");
        ASSERT_NE (dialog, nullptr) << c.typed;
        saveInDialog (*dialog, c.typed);
        ASSERT_TRUE (pumpUntil ([this] { return editor->getMessageWindow() != nullptr; })) << c.typed;
        EXPECT_EQ (editor->getMessageWindow()->title, c.title) << c.typed;
        // Searches from above "Presets", so a file that "../Up" put outside "User" would be found
        // as well.
        EXPECT_TRUE (temporary.getFile().findChildFiles (juce::File::findFiles, true, "*.torvin").isEmpty()) << c.typed;
        EXPECT_TRUE (processor->currentPresetFile.isEmpty()) << c.typed;
        // ".x/y" starts with a dot too, so the second character singles out ".Hidden" for the one
        // snapshot.
        if (c.typed[0] == '.' && c.typed[1] == 'H')
            torvin_test::saveSnapshot (editor->createComponentSnapshot (editor->getLocalBounds()), "save_as_refused_name");
        // Left open, this window would satisfy the next round's wait before that round's own
        // message appeared.
        editor->closeMessageWindow();
    }

    // A plain name still saves.
    auto* dialog = openFileDialog ("Glass");
    ASSERT_NE (dialog, nullptr);
    saveInDialog (*dialog, "Plain");
    EXPECT_EQ (editor->getMessageWindow(), nullptr);
    EXPECT_TRUE (root.getChildFile ("User/Plain.torvin").existsAsFile());
}
