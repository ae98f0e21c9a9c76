/*
 * Drives the editor's preset commands against real files in a temporary folder: save, save as,
 * load and step. Saving is checked through the name stored in the written XML and the processor's
 * current file and name. Loading does not apply a preset at once: the parsed state is left pending
 * in the processor for a timer, so the tests inspect that pending state. Questions and errors are
 * found as call-out boxes or the message window on the editor.
 */
#include <gtest/gtest.h>

#include "gui/presets/VxMessageWindow.h"
#include "gui/presets/VxOverWritePresetWndw2.h"
#include "gui/presets/VxSaveAsWndw.h"
#include "gui/support/EditorFixture.h"
#include "support/HostileFiles.h"

#include <cerrno>
#include <cstring>

namespace
{
using torvin_test::EditorFixture;

struct EditorPresets : public EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        // TemporaryFile only picks a free path, so the folder has to be created before a test
        // writes into it.
        folder.getFile().createDirectory();
    }

    juce::File file (const juce::String& relative) const { return folder.getFile().getChildFile (relative); }

    // The stored name is set independently of the file name, which lets a test tell which of the
    // two a load uses.
    juce::File writeState (const juce::String& relative, const juce::String& storedName)
    {
        auto state = processor->createStateXml();
        state.setAttribute ("presetName", storedName);
        auto f = file (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (state.toString());
        return f;
    }

    static juce::String storedName (const juce::File& f)
    {
        auto xml = juce::parseXML (f);
        return xml != nullptr && xml->hasTagName ("TORVIN") ? xml->getStringAttribute ("presetName") : juce::String ("<none>");
    }

    template <typename Content>
    Content* openBoxContent()
    {
        // Gives null unless exactly one box is open and its content has the requested type. A
        // leftover box therefore makes the lookup fail, and tests that open several have to close
        // the earlier ones.
        auto boxes = editorChildren<juce::CallOutBox>();
        if (boxes.size() != 1)
            return nullptr;
        return dynamic_cast<Content*> (boxes[0]->getChildComponent (0));
    }

    juce::TemporaryFile folder;
};

TEST_F (EditorPresets, SaveOverwritesTheCurrentFileUnderItsName)
{
    auto target = file ("Bass/Wobble.torvin");
    target.getParentDirectory().createDirectory();
    // The folder and file exist beforehand, so this is a plain overwrite, which must raise neither
    // a question nor a message.
    target.replaceWithText ("old");
    processor->setCurrentPresetFile (target.getFullPathName());

    editor->savePreset (0);
    EXPECT_EQ (storedName (target), "Wobble");
    EXPECT_EQ (processor->presetName.toString(), "Wobble");
    EXPECT_EQ (editor->getMessageWindow(), nullptr);
    EXPECT_TRUE (editorChildren<juce::CallOutBox>().isEmpty());
}

TEST_F (EditorPresets, UnwritableFolderIsReportedAndNothingChanges)
{
    // A regular file stands where a parent folder is needed. That fails with ENOTDIR whatever
    // rights the test runs with, which withdrawn write permission would not guarantee.
    auto blocker = file ("plainfile");
    blocker.replaceWithText ("x");
    const auto target = blocker.getChildFile ("sub/Lead.torvin");
    processor->setCurrentPresetFile (target.getFullPathName());
    processor->presetName = "Before";

    // A file in the way of the folder: the system's own words for it.
    editor->savePreset (0);
    ASSERT_NE (editor->getMessageWindow(), nullptr);
    EXPECT_EQ (editor->getMessageWindow()->title, "The preset could not be written.");
    EXPECT_EQ (editor->getMessageWindow()->text, juce::String (std::strerror (ENOTDIR)) + ".");
    EXPECT_FALSE (target.exists());
    EXPECT_EQ (processor->presetName.toString(), "Before");

    // With the first message gone, the next non-null check can only be met by a window the second
    // attempt opened.
    editor->closeMessageWindow();
    editor->handleSaveAsResult (target);
    EXPECT_NE (editor->getMessageWindow(), nullptr);
    EXPECT_FALSE (target.exists());
}

TEST_F (EditorPresets, SaveAsFormOpensAtTheSaveAsButton)
{
    editor->setSize (602, 375);
    editor->savePreset (1);
    auto* form = openBoxContent<VxSaveAsWndw>();
    ASSERT_NE (form, nullptr);
    // The form scales with the editor and the sizes are cut to whole pixels: 0.2 * 602 = 120.4
    // gives 120, and 0.45 * 375 = 168.75 gives 168.
    EXPECT_EQ (form->getWidth(), (int) (0.2f * 602));
    EXPECT_EQ (form->getHeight(), (int) (0.45f * 375));
    EXPECT_EQ (editorChildren<juce::CallOutBox>()[0]->findColour (0x1000af1).getARGB(), 0xffaaaaaau);

    // Cancel only schedules the browser refresh.
    form->finish (1);
    EXPECT_EQ (editor->getTimerInterval (TorvinAudioProcessorEditor::browserRefreshTimer), 30);
    EXPECT_EQ (editor->saveAsChooser, nullptr);
}

TEST_F (EditorPresets, SaveAsWritesNewFilesWithTheExtension)
{
    // The extension is matched without regard to case: "Wobble" gains ".torvin", while
    // "Wobble.TORVIN" stays as typed. In both cases the preset name drops it.
    const std::pair<const char*, const char*> cases[] = { { "Wobble", "Wobble.torvin" }, { "Wobble.TORVIN", "Wobble.TORVIN" } };
    for (const auto& [typed, written] : cases)
    {
        // A folder per case keeps the results apart, so the count of one file below also rules out
        // a stray second file with a doubled extension.
        auto sub = file (juce::String ("case_") + written);
        sub.createDirectory();
        editor->handleSaveAsResult (sub.getChildFile (typed));
        const auto out = sub.getChildFile (written);
        ASSERT_TRUE (out.existsAsFile()) << typed;
        EXPECT_EQ (processor->currentPresetFile, out.getFullPathName());
        EXPECT_EQ (processor->currentPresetFolder, sub.getFullPathName());
        EXPECT_EQ (processor->presetName.toString(), "Wobble");
        EXPECT_EQ (storedName (out), "Wobble");
        EXPECT_EQ (sub.getNumberOfChildFiles (juce::File::findFiles), 1);
    }
}

TEST_F (EditorPresets, SaveAsOntoAnExistingFileAsksFirst)
{
    auto existing = file ("Pad.torvin");
    existing.replaceWithText ("keep");

    editor->handleSaveAsResult (existing);
    EXPECT_EQ (existing.loadFileAsString(), "keep");
    // The path is parked here until the question is answered; nothing is written before that, as
    // the untouched "keep" shows.
    EXPECT_EQ (editor->pendingSavePath, existing.getFullPathName());
    auto* question = openBoxContent<VxOverWritePresetWndw2>();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->message, "Pad.torvin already exists.");
    // Both sides derive from the editor's width, here 1204: 0.25 * 1204 = 301, and 0.09 * 1204 =
    // 108.36, cut to 108.
    EXPECT_EQ (question->getWidth(), (int) (0.25f * 1204));
    EXPECT_EQ (question->getHeight(), (int) (0.09f * 1204));

    question->choose (0);
    EXPECT_EQ (storedName (existing), "Pad");
    EXPECT_EQ (processor->currentPresetFile, existing.getFullPathName());
    // The answered question must be gone, because openBoxContent() accepts only a single open box.
    closeCallOutBoxes();

    // "Save as new" goes back to the form.
    editor->handleSaveAsResult (existing);
    openBoxContent<VxOverWritePresetWndw2>()->choose (1);
    // The question's box may still be there beside the form's, so the last box is examined instead
    // of going through openBoxContent().
    const auto boxes = editorChildren<juce::CallOutBox>();
    ASSERT_FALSE (boxes.isEmpty());
    EXPECT_NE (dynamic_cast<VxSaveAsWndw*> (boxes.getLast()->getChildComponent (0)), nullptr);
}

TEST_F (EditorPresets, LoadHandsTheFileToTheDeferredRestoreUnderItsFileName)
{
    // Two dots and a different stored name: only the last extension is removed, giving "Deep.Pad".
    // The new name goes into the pending state, while the file on disk keeps "Old".
    auto deep = writeState ("Deep.Pad.torvin", "Old");
    editor->loadPresetFile (deep.getFullPathName());
    ASSERT_NE (processor->getPendingState(), nullptr);
    EXPECT_EQ (processor->getPendingState()->getStringAttribute ("presetName"), "Deep.Pad");
    EXPECT_EQ (processor->currentPresetFile, deep.getFullPathName());
    EXPECT_EQ (storedName (deep), "Old");
    EXPECT_TRUE (processor->isTimerRunning (TorvinAudioProcessor::timerDeferredRestore));

    // A second load within the delay replaces the first.
    auto lead = writeState ("Lead.torvin", "Lead");
    editor->loadPresetFile (lead.getFullPathName());
    EXPECT_EQ (processor->getPendingState()->getStringAttribute ("presetName"), "Lead");
}

// Loading a FIFO or a link to a device named like a preset neither waits nor
// reads: the user is told why, and the current preset stays.
TEST_F (EditorPresets, LoadingAFifoOrADeviceIsReportedAndChangesNothing)
{
    const auto fifo = file ("Pipe.torvin");
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never
    // reaches an end, so the file type has to be checked before any read.
    ASSERT_TRUE (torvin_test::makeFifo (fifo));
    ASSERT_TRUE (torvin_test::linkTo (file ("Zero.torvin"), "/dev/zero"));
    const auto current = writeState ("Current.torvin", "Current").getFullPathName();
    processor->setCurrentPresetFile (current);

    for (const auto* name : { "Pipe.torvin", "Zero.torvin" })
    {
        // Clears the previous round's message, so the window found below belongs to this file.
        editor->closeMessageWindow();
        EXPECT_TRUE (torvin_test::returnsWithoutWriter (fifo, [&] { editor->loadPresetFile (file (name).getFullPathName()); }))
            << name;
        ASSERT_NE (editor->getMessageWindow(), nullptr) << name;
        EXPECT_EQ (editor->getMessageWindow()->title, "The preset could not be loaded.") << name;
        EXPECT_EQ (editor->getMessageWindow()->text, "The file is not a regular file.") << name;
        EXPECT_EQ (processor->getPendingState(), nullptr) << name;
        EXPECT_EQ (processor->currentPresetFile, current) << name;
    }
}

TEST_F (EditorPresets, SteppingLoadsTheNeighbourAndRefreshes)
{
    auto a = writeState ("P/a.torvin", "a");
    writeState ("P/b.torvin", "b");
    processor->presetLocation = folder.getFile().getFullPathName();
    processor->setCurrentPresetFile (a.getFullPathName());

    // Loading b also makes it the current file, so the second step starts from b and, with no
    // third preset, wraps round to a.
    editor->stepPreset (1);
    ASSERT_NE (processor->getPendingState(), nullptr);
    EXPECT_EQ (processor->getPendingState()->getStringAttribute ("presetName"), "b");
    EXPECT_EQ (editor->getTimerInterval (TorvinAudioProcessorEditor::refreshAfterLoadTimer), 15);

    editor->stepPreset (1);
    EXPECT_EQ (processor->getPendingState()->getStringAttribute ("presetName"), "a");
}

TEST_F (EditorPresets, EmptyPresetLocationMakesSteppingDoNothing)
{
    // A preset does exist on disk, so the missing pending state cannot be put down to there being
    // nothing to load.
    writeState ("P/a.torvin", "a");
    processor->presetLocation = juce::String();
    editor->stepPreset (1);
    EXPECT_EQ (processor->getPendingState(), nullptr);
    EXPECT_FALSE (editor->isTimerRunning (TorvinAudioProcessorEditor::refreshAfterLoadTimer));
}
} // namespace
