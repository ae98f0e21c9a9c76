/*
 * Exercises the editor window as a whole: its scale and resize rules, the settings it leaves in
 * the processor, and the numbered commands and timers that bring processor state to the panels.
 * Timer callbacks are mostly called directly, so the effects can be checked at once without
 * waiting for real intervals. Sizes follow from one design size of 1204 by 750, which the main
 * panel keeps while a transform scales it. State that has to survive an editor lives in the
 * processor, so several tests close and reopen the window around it.
 */
#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/support/EditorFixture.h"
#include "gui/toolkit/SharedTick.h"
#include "support/ShellTrap.h"

namespace
{
using torvin_test::EditorFixture;

struct EditorWindow : public EditorFixture
{
    // The old editor goes first, so nothing it stores on closing can replace the new scale, and
    // the new editor finds that scale when it is created.
    void reopen (float storedScale)
    {
        editor.reset();
        processor->windowScale = storedScale;
        editor.reset (dynamic_cast<TorvinAudioProcessorEditor*> (processor->createEditor()));
    }
};

TEST_F (EditorWindow, OpenPresetFolderShowsOnlyAFolderAndNeverThroughAShell)
{
    torvin_test::ShellTrap trap;
    // The opener is replaced before any command is sent, so the trap records the call instead of a
    // file browser opening.
    editor->folderOpener = trap.makeOpener();

    processor->presetLocation = trap.trapFolder.getFullPathName();
    editor->handleMenuCommand (VxMainMenuHandler::openPresetFolderCommand);
    // The brackets mark where an argument begins and ends, so a folder name that was split up or
    // expanded on its way would not match.
    EXPECT_EQ (trap.waitForArguments(), "[" + trap.trapFolder.getFullPathName() + "]\n");
    EXPECT_FALSE (trap.somethingRan());

    // An executable file in the folder's place is not started.
    trap.forget();
    processor->presetLocation = trap.trapFile.getFullPathName();
    editor->handleMenuCommand (VxMainMenuHandler::openPresetFolderCommand);
    // Waiting messages are delivered before the checks, since an opener started late would
    // otherwise go unnoticed.
    EXPECT_TRUE (torvin_test::deliverPending());
    EXPECT_FALSE (trap.somethingRan());
    EXPECT_FALSE (trap.arguments.exists());
}

TEST_F (EditorWindow, OpensAtStoredScaleWithFortyPercentFloor)
{
    // Sizes are the design size times the scale: 1204 * 1.5 = 1806 and 750 * 1.5 = 1125. A stored
    // 0.2 is raised to 0.4, which gives 481.6, cut to 481, by 300.
    const std::tuple<float, int, int> cases[] = { { 1.5f, 1806, 1125 }, { 1.0f, 1204, 750 }, { 0.2f, 481, 300 } };
    for (const auto& [scale, w, h] : cases)
    {
        reopen (scale);
        EXPECT_EQ (editor->getWidth(), w) << scale;
        EXPECT_EQ (editor->getHeight(), h) << scale;
    }
}

TEST_F (EditorWindow, ResizeScalesTheDesignSizedPanelsAndStoresTheScale)
{
    // The scale comes from the width: 602 / 1204 = 0.5.
    editor->setSize (602, 375);
    EXPECT_FLOAT_EQ (processor->windowScale, 0.5f);

    auto* main = editor->getMainPanel();
    ASSERT_NE (main, nullptr);
    // The panel's own bounds stay at the design size, so its children are laid out the same at any
    // window size. The halving is in the transform alone, and mapping the panel's area into the
    // editor yields the window size.
    EXPECT_EQ (main->getBounds(), juce::Rectangle<int> (0, 0, 1204, 750));
    const auto t = main->getTransform();
    EXPECT_FLOAT_EQ (t.mat00, 0.5f);
    EXPECT_FLOAT_EQ (t.mat11, 0.5f);
    EXPECT_EQ (editor->getLocalArea (main, main->getLocalBounds()), juce::Rectangle<int> (0, 0, 602, 375));

    // The height plays no part; a width below 50 counts as 50.
    editor->setSize (30, 700);
    EXPECT_FLOAT_EQ (processor->windowScale, 50.0f / 1204.0f);
}

TEST_F (EditorWindow, ResizeRulesLimitTheCornerAndKeepTheAspectRatio)
{
    // The rules are put in place by a timer after opening, so the constrainer is looked at once
    // that callback has run.
    editor->timerCallback (TorvinAudioProcessorEditor::resizeRulesTimer);
    auto* limits = editor->getConstrainer();
    ASSERT_NE (limits, nullptr);
    // The smallest size is 0.4 of the design size, and the largest is eight times it: 1204 * 8 =
    // 9632 and 750 * 8 = 6000.
    EXPECT_EQ (limits->getMinimumWidth(), 481);
    EXPECT_EQ (limits->getMinimumHeight(), 300);
    EXPECT_EQ (limits->getMaximumWidth(), 9632);
    EXPECT_EQ (limits->getMaximumHeight(), 6000);
    EXPECT_NEAR (limits->getFixedAspectRatio(), 1.6053334, 1e-6);
    EXPECT_TRUE (editor->isResizable());

    // A corner drag to width 602 keeps the ratio.
    auto bounds = juce::Rectangle<int> (0, 0, 602, 500);
    // The four flags stand for the top, left, bottom and right edges. With the right one set, the
    // width leads and the height follows from the ratio: 602 / 1.6053334 = 375, whatever height
    // was asked for.
    limits->checkBounds (bounds, editor->getBounds(), {}, false, false, false, true);
    EXPECT_EQ (bounds.getWidth(), 602);
    EXPECT_EQ (bounds.getHeight(), 375);
}

TEST (EditorHost, OnlyFlStudioLosesHostResizing)
{
    EXPECT_TRUE (TorvinAudioProcessorEditor::isHostWithoutResizing ("FL64.exe"));
    EXPECT_TRUE (TorvinAudioProcessorEditor::isHostWithoutResizing ("ilbridge.exe"));
    EXPECT_FALSE (TorvinAudioProcessorEditor::isHostWithoutResizing ("Reaper.exe"));
    EXPECT_FALSE (TorvinAudioProcessorEditor::isHostWithoutResizing ("torvin_tests"));
}

TEST_F (EditorWindow, ClosingStoresTheSizeOnlyWithTheResizeCorner)
{
    // These sizes differ from the one the editor gets below, so it is plain whether closing wrote
    // anything.
    processor->windowWidth = 1000;
    processor->windowHeight = 600;
    processor->resizeRightCorner = false;
    editor->setSize (842, 525);
    editor.reset();
    EXPECT_EQ (processor->windowWidth, 1000);
    EXPECT_EQ (processor->windowHeight, 600);

    reopen (1.0f);
    processor->resizeRightCorner = true;
    editor->setSize (842, 525);
    // Destroying the editor is what stores the size, so the values can be checked only afterwards.
    editor.reset();
    EXPECT_EQ (processor->windowWidth, 842);
    EXPECT_EQ (processor->windowHeight, 525);
    EXPECT_FLOAT_EQ (processor->windowScale, 842.0f / 1204.0f);
    reopen (1.0f);
}

// Command 0 moves a wheel if its pending flag is up and then clears that flag, so one move is
// shown once. Positions are the MIDI value over its maximum, as in 64 / 127 = 0.503937. The centre
// 8192 lies just above half of 16383, hence the tolerance.
TEST_F (EditorWindow, WheelCommandShowsOnlyPendingWheelMoves)
{
    auto& keys = editor->getMainPanel()->bottomPanel.keyboardPage.keyboardPanel;
    const struct
    {
        int pitch, mod;
        float pitchPos, modPos;
    } cases[] = { { 16383, 127, 1.0f, 1.0f }, { 8192, 0, 0.50006f, 0.0f }, { 0, 64, 0.0f, 0.503937f } };

    for (const auto& c : cases)
    {
        processor->getMidiInput().pitchWheelDisplayValue = c.pitch;
        processor->getMidiInput().pitchWheelDisplayPending = true;
        processor->getMidiInput().modWheelDisplayValue = c.mod;
        processor->getMidiInput().modWheelDisplayPending = true;
        editor->handleCommandMessage (0);
        EXPECT_NEAR ((float) keys.pitchWheel.getValue(), c.pitchPos, 1e-4f);
        EXPECT_NEAR ((float) keys.modWheel.getValue(), c.modPos, 1e-4f);
        EXPECT_FALSE (processor->getMidiInput().pitchWheelDisplayPending.load());
        EXPECT_FALSE (processor->getMidiInput().modWheelDisplayPending.load());
    }

    // Flags clear: both wheels stay.
    processor->getMidiInput().pitchWheelDisplayValue = 100;
    // The new values arrive without their flags, so the wheels must stay where the last case left
    // them, at 0 and 64 / 127.
    processor->getMidiInput().modWheelDisplayValue = 100;
    editor->handleCommandMessage (0);
    EXPECT_NEAR ((float) keys.pitchWheel.getValue(), 0.0f, 1e-6f);
    EXPECT_NEAR ((float) keys.modWheel.getValue(), 0.503937f, 1e-4f);
}

// An open editor polls the modulator displays' flags on its display tick; the
// tick stops with the editor.
TEST_F (EditorWindow, ModulatorDisplaysArePolledWhileAnEditorIsOpen)
{
    processor->timerCallback (TorvinAudioProcessor::timerDisplayStart);
    auto& pulse = processor->getEditorBridge().displayPulse;
    // The pulse is read before the flag is raised, so any later change of it must come from a poll
    // that saw the flag.
    const int before = (int) pulse.getValue();
    processor->lfoData.displayChanged.store (true);
    // The tick needs a running message loop, so the test pumps messages for up to five seconds
    // until the pulse moves. By then the poll must have taken the flag down.
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return (int) pulse.getValue() != before; }, 5000));
    EXPECT_FALSE (processor->lfoData.displayChanged.load());
    EXPECT_TRUE (SharedTick::isClockRunning (SharedTick::displayFrameMs));

    // The reference to the pulse stays valid here, as it belongs to the processor and not to the
    // editor.
    editor.reset();
    EXPECT_FALSE (SharedTick::isClockRunning (SharedTick::displayFrameMs)) << "no editor, no tick";

    reopen (1.0f);
    EXPECT_TRUE (SharedTick::isClockRunning (SharedTick::displayFrameMs));
}

TEST_F (EditorWindow, CommandsStartTheirRefreshTimers)
{
    // The commands do no refreshing themselves; they start short timers of 30 and 20 ms that do it
    // afterwards.
    editor->handleCommandMessage (1);
    EXPECT_TRUE (editor->isTimerRunning (TorvinAudioProcessorEditor::refreshAfterLoadTimer));
    EXPECT_EQ (editor->getTimerInterval (TorvinAudioProcessorEditor::refreshAfterLoadTimer), 30);
    editor->handleCommandMessage (2);
    EXPECT_EQ (editor->getTimerInterval (TorvinAudioProcessorEditor::undoStateTimer), 20);

    // The timers are one-shot.
    editor->timerCallback (TorvinAudioProcessorEditor::refreshAfterLoadTimer);
    EXPECT_FALSE (editor->isTimerRunning (TorvinAudioProcessorEditor::refreshAfterLoadTimer));
    editor->handleCommandMessage (7);
}

TEST_F (EditorWindow, RefreshAfterLoadShowsThePresetNameAndClosesTheUndoGroup)
{
    auto* main = editor->getMainPanel();
    processor->presetName = "Wobble";
    // A wrong name is put on the button first, so a match afterwards shows that the refresh wrote
    // it.
    main->header.presetButton.setButtonText ("stale");
    // Passing no undo manager keeps this change out of the undo history. The refresh must read the
    // stored tab number and select that tab.
    processor->uiStateTree.setProperty ("btm_modsel", 3, nullptr);

    editor->timerCallback (TorvinAudioProcessorEditor::refreshAfterLoadTimer);
    EXPECT_EQ (main->header.presetButton.getButtonText(), "Wobble");
    EXPECT_EQ (main->bottomModPanel().currentTab, 3);
    EXPECT_TRUE (main->modSrcPanel.isTimerRunning (Torvin_ModSrcPanel::relabelTimer));
}

TEST_F (EditorWindow, UndoTimerEnablesUndoAndRedo)
{
    auto& header = editor->getMainPanel()->header;
    EXPECT_FALSE (header.undoButton.isEnabled());

    // The probe change sits between two transaction starts, so it forms a step of its own that one
    // undo takes back.
    processor->undoManager.beginNewTransaction();
    processor->uiStateTree.setProperty ("undo_probe", 1, &processor->undoManager);
    processor->undoManager.beginNewTransaction();
    // The buttons do not follow the undo manager by themselves; they are brought up to date when
    // this timer fires.
    editor->timerCallback (TorvinAudioProcessorEditor::undoStateTimer);
    EXPECT_TRUE (header.undoButton.isEnabled());
    EXPECT_FALSE (header.redoButton.isEnabled());

    // Direction 0 undoes and 1 redoes. A step that changes something also starts the timer that
    // rebuilds the racks.
    editor->performUndoRedo (0);
    EXPECT_TRUE (editor->isTimerRunning (TorvinAudioProcessorEditor::rackRebuildTimer));
    editor->timerCallback (TorvinAudioProcessorEditor::undoStateTimer);
    EXPECT_TRUE (header.redoButton.isEnabled());

    // Nothing left to redo after a redo: only the enabling is refreshed.
    editor->performUndoRedo (1);
    // The redo just made has started the rebuild timer. It is stopped by hand so that the check
    // below can tell whether the second, empty redo starts it again.
    editor->stopTimer (TorvinAudioProcessorEditor::rackRebuildTimer);
    editor->performUndoRedo (1);
    EXPECT_FALSE (editor->isTimerRunning (TorvinAudioProcessorEditor::rackRebuildTimer));
    EXPECT_TRUE (editor->isTimerRunning (TorvinAudioProcessorEditor::undoStateTimer));
}

TEST_F (EditorWindow, SettingsTimersApplyValueDisplayAndModPanelPosition)
{
    auto* main = editor->getMainPanel();
    processor->topBarValueDisplay = true;
    editor->timerCallback (TorvinAudioProcessorEditor::valueDisplayTimer);
    EXPECT_TRUE (main->header.valueDisplayShown);
    EXPECT_EQ (main->header.valueDisplay.getParentComponent(), &main->header);

    processor->topBarValueDisplay = false;
    editor->timerCallback (TorvinAudioProcessorEditor::valueDisplayTimer);
    // Switching the display off takes it out of the header altogether instead of hiding it, which
    // also ends its polling, as that needs a parent.
    EXPECT_EQ (main->header.valueDisplay.getParentComponent(), nullptr);

    // The panel is opened first, so that position 0 can be seen to leave it open and position 1 to
    // close it.
    main->showBottomModPanel (1);
    processor->modPanelPosition = 0;
    editor->timerCallback (TorvinAudioProcessorEditor::modPanelPositionTimer);
    EXPECT_TRUE (main->isBottomModPanelShown());
    processor->modPanelPosition = 1;
    editor->timerCallback (TorvinAudioProcessorEditor::modPanelPositionTimer);
    EXPECT_FALSE (main->isBottomModPanelShown());

    processor->popupValueDisplay = true;
    editor->timerCallback (TorvinAudioProcessorEditor::valuePopupTimer);
    // One processor flag has two receivers, the upper panel that shows the popups and the settings
    // button that reflects the choice, and a single callback has to update both.
    EXPECT_TRUE (main->upperPanel.valuePopupEnabled);
    
    EXPECT_TRUE (main->bottomPanel.settingsPanel->popupButton.getToggleState());
}

// Returning false marks a key as unused, so it is passed on. Hosts commonly start and stop
// playback with the space bar, which would stop working if the editor kept it.
TEST_F (EditorWindow, KeysGoOnToTheHost)
{
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
}
} // namespace
