/*
 * Checks the editor's main menu in two stages: first the menu object with its items, ticks, ids
 * and size options, then what the editor does when it is handed such an id. The ids form blocks,
 * with zoom steps from 100000019 to 100000034 and themes from 100000035 on. The command tests call
 * handleMenuCommand() directly, without opening a menu, and then look at the processor, the
 * editor's size, its timers and its child windows.
 */
#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/presets/VxMessageWindow.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/LookPainting.h"
#include "gui/support/SnapshotFile.h"

namespace
{
using torvin_test::EditorFixture;

// Gives the menu builder a handler without an editor; a command is collected instead of carried
// out.
struct Recorder : public VxMainMenuHandler
{
    void handleMenuCommand (int id) override { ids.add (id); }
    juce::Array<int> ids;
};

// Searches submenus too and returns the first item with this text, or nullptr. The pointer leads
// into the menu itself, so it is valid only while that menu lives unchanged.
juce::PopupMenu::Item* findItem (juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

TEST (MainMenu, BuildsTheItemsWithTheCurrentThemeTicked)
{
    Recorder handler;
    auto menu = handler.buildMainMenu (18);

    juce::StringArray top;
    // This iterator does not enter submenus, so Color Mode and Resize count as one entry each.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        top.add (it.getItem().isSeparator ? "-" : it.getItem().text);
    EXPECT_EQ (top.joinIntoString ("|"),
               "Initialize All Param Values|-|Set Preset Folder Location|Open Preset Folder|-|Color Mode|-|Resize|-|"
               "Reset Window Size|-|Visit Vastrel|Go to Manual Page|Bug Report|-|About");

    int ticked = 0;
    for (int t = 0; t < VxMainMenuHandler::numThemes; ++t)
    {
        auto* item = findItem (menu, VxMainMenuHandler::themeNames[t]);
        ASSERT_NE (item, nullptr) << t;
        EXPECT_EQ (item->itemID, 100000035 + t);
        ticked += item->isTicked ? 1 : 0;
    }
    EXPECT_EQ (ticked, 1);
    EXPECT_TRUE (findItem (menu, "Black")->isTicked);

    // Sixteen zoom steps of 10 % fill the ids from 50 % at 100000019 to 200 % at 100000034, right
    // before the themes.
    EXPECT_EQ (findItem (menu, "50%")->itemID, 100000019);
    EXPECT_EQ (findItem (menu, "200%")->itemID, 100000034);
    EXPECT_FALSE (findItem (menu, "200%")->isTicked);
}

TEST (MainMenu, OptionsScaleWithTheEditorArea)
{
    juce::Component target, parent;
    const auto o = VxMainMenuHandler::mainMenuOptions ({ 0, 0, 1204, 750 }, &target, &parent);
    EXPECT_EQ (o.getMinimumWidth(), 276);
    EXPECT_EQ (o.getStandardItemHeight(), 26);
    EXPECT_EQ (o.getMaximumNumColumns(), 16);
    EXPECT_EQ (o.getParentComponent(), &parent);

    const auto p = VxMainMenuHandler::presetMenuOptions ({ 0, 0, 1204, 750 }, &target);
    EXPECT_EQ (p.getMinimumWidth(), 36);
    EXPECT_EQ (p.getStandardItemHeight(), 18);
    EXPECT_EQ (p.getMaximumNumColumns(), 8);
    EXPECT_EQ (p.getParentComponent(), nullptr);
}

struct MainMenuCommands : public EditorFixture
{
};

TEST_F (MainMenuCommands, ZoomStoresTheExactFactorAndTruncatesTheSize)
{
    // The size is 1204 x 750 times the factor, cut to whole pixels: 1204 * 0.7 = 842.8 gives 842.
    // The 974 follows from the same rule: 1.3f lies just below 1.3, so the product falls short of
    // 975. The factor itself is stored uncut, hence the exact comparison.
    const std::tuple<int, int, int, float> cases[] = {
        { 100000021, 842, 525, 0.7f }, { 100000027, 1565, 974, 1.3f }, { 100000019, 602, 375, 0.5f }, { 100000034, 2408, 1500, 2.0f }
    };
    for (const auto& [id, w, h, factor] : cases)
    {
        editor->handleMenuCommand (id);
        EXPECT_EQ (editor->getWidth(), w) << id;
        EXPECT_EQ (editor->getHeight(), h) << id;
        EXPECT_EQ (processor->windowScale, factor) << id;
    }

    editor->handleMenuCommand (100000024);
    editor->handleMenuCommand (100000014);
    EXPECT_EQ (editor->getBounds().getWidth(), 1204);
    EXPECT_EQ (editor->getHeight(), 750);
    EXPECT_FLOAT_EQ (processor->windowScale, 1.0f);
}

TEST_F (MainMenuCommands, ThemeCommandRethemesAndStores)
{
    // The theme index is the id minus 100000035, and it must reach the processor, the main panel
    // and the header nested in it.
    editor->handleMenuCommand (100000035 + 18);
    EXPECT_EQ (processor->skinMode, 18);
    EXPECT_EQ (editor->getMainPanel()->themeIndex, 18);
    EXPECT_EQ (editor->getMainPanel()->header.themeIndex, 18);
    // The shared look keeps the colours the editor gave it.
    EXPECT_EQ (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::PopupMenu::backgroundColourId).getARGB(),
               0xff2f3032u);
}

TEST_F (MainMenuCommands, AboutMessageCoversTheResizeCorner)
{
    editor->setVisible (true); // hit tests find only shown components
    // The corner is looked up only after this callback, which applies the resize rules and puts a
    // new corner in.
    editor->timerCallback (TorvinAudioProcessorEditor::resizeRulesTimer);
    ASSERT_NE (editor->resizableCorner, nullptr);
    auto& corner = *editor->resizableCorner;
    ASSERT_TRUE (corner.isVisible());
    ASSERT_FALSE (corner.getBounds().isEmpty());

    editor->handleMenuCommand (100000013);
    auto* message = editor->getMessageWindow();
    ASSERT_NE (message, nullptr);

    // Also after the resize rules put a new corner in (they do at start-up).
    for (int round = 0; round < 2; ++round)
    {
        // Looked up anew in each round, because the callback at the end of the round before
        // replaces the corner, and a reference kept from then would dangle.
        auto& shownCorner = *editor->resizableCorner;
        const auto area = shownCorner.getBounds();
        EXPECT_EQ (editor->getComponentAt (area.getCentre()), message) << round;
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        torvin_test::saveSnapshot (image, "about-over-resize-corner");
        const auto cornerPixels = image.getClippedImage (area);
        // The message paints this area black, so when the count of black pixels equals the whole
        // area, nothing of the corner shows through.
        EXPECT_EQ (lookpaint::count (cornerPixels, juce::Colour (0xff000000)), area.getWidth() * area.getHeight()) << round;
        editor->timerCallback (TorvinAudioProcessorEditor::resizeRulesTimer);
    }

    // A click on the corner closes the message instead of resizing.
    message->mouseDown (pressOn (*message, leftButton()));
    EXPECT_EQ (editor->getMessageWindow(), nullptr);
    EXPECT_EQ (editor->getComponentAt (editor->resizableCorner->getBounds().getCentre()), editor->resizableCorner.get());
}

TEST_F (MainMenuCommands, AboutMessageCoversTheEditorAndOneClickCloses)
{
    editor->handleMenuCommand (100000013);
    auto* first = editor->getMessageWindow();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (first->title.contains ("VST is a trademark of Steinberg Media Technologies GmbH"));
    EXPECT_TRUE (first->text.isEmpty());
    EXPECT_FLOAT_EQ (first->titleRatio, 0.15f);

    // A new message replaces the shown one.
    editor->showFolderPermissionMessage();
    ASSERT_NE (editor->getMessageWindow(), nullptr);
    EXPECT_EQ (editor->getMessageWindow()->title, "Folder permission denied.");
    EXPECT_EQ (editorChildren<VxMessageWindow>().size(), 1);

    // Fetched again, since first was replaced by the new message and must not be used any more.
    auto* window = editor->getMessageWindow();
    window->mouseDown (pressOn (*window, leftButton()));
    EXPECT_EQ (editor->getMessageWindow(), nullptr);
    EXPECT_EQ (editorChildren<VxMessageWindow>().size(), 0);
}

TEST_F (MainMenuCommands, InitialiseResetsTheSoundAndNamesIt)
{
    processor->setCurrentPresetFile ("/tmp/some.torvin");
    processor->presetInfoTree.setProperty ("preset_author", "Someone", nullptr);
    processor->uiStateTree.setProperty ("macroname1", "Wobble", nullptr);
    auto* cutoff = processor->parameters.getParameter ("synth_mastervol");
    ASSERT_NE (cutoff, nullptr);
    const float defaultValue = cutoff->getDefaultValue();
    // Moves the parameter to the end further from its default, so that a reset can be told from no
    // change: a default of 0.8 would go to 0, one of 0.3 to 1.
    cutoff->setValueNotifyingHost (defaultValue > 0.5f ? 0.0f : 1.0f);
    processor->oscData.takeBuiltWavetables();

    editor->handleMenuCommand (100000003);
    EXPECT_EQ (processor->presetName.toString(), "init*");
    // The four ramps are built (ten levels each), waiting for the audio thread.
    EXPECT_FALSE (processor->oscData.rebuildPending.load());
    for (const auto& slot : processor->oscData.userWavetables)
    {
        EXPECT_EQ (slot.handover.load(), UserWavetableSlot::handoverReady);
        EXPECT_EQ (slot.builtCount, 10);
    }
    // The empty path also matters for the save command at the end, which opens the save-as form
    // because no file is current.
    EXPECT_TRUE (processor->currentPresetFile.isEmpty());
    EXPECT_FALSE (processor->presetInfoTree.hasProperty ("preset_author"));
    EXPECT_EQ (processor->uiStateTree.getProperty ("macroname1").toString(), "-----");
    EXPECT_FLOAT_EQ (cutoff->getValue(), defaultValue);
    EXPECT_EQ (editor->getTimerInterval (TorvinAudioProcessorEditor::afterInitTimer), 30);
    // The header hears of the new name through the shared Value (delivered now).
    auto& header = editor->getMainPanel()->header;
    header.presetNameValue.getValueSource().sendChangeMessage (true);
    EXPECT_EQ (header.presetButton.getButtonText(), "init*");

    // Save with no current file opens the save-as form.
    editor->handleMenuCommand (100000001);
    EXPECT_EQ (editorChildren<juce::CallOutBox>().size(), 1);
}

TEST_F (MainMenuCommands, IdsOutsideTheTableDoNothing)
{
    const auto before = editor->getBounds();
    // These ids come before 5000 because that one starts the refresh timer, which must still be
    // idle here.
    for (int id : { 0, -5, 100000004, 100000015 })
    {
        editor->handleMenuCommand (id);
        EXPECT_EQ (editor->getBounds(), before);
        EXPECT_FALSE (editor->isTimerRunning (TorvinAudioProcessorEditor::refreshAfterLoadTimer));
    }

    // A preset id beyond the list loads nothing but still refreshes.
    editor->handleMenuCommand (5000);
    EXPECT_EQ (processor->getPendingState(), nullptr);
    EXPECT_EQ (editor->getTimerInterval (TorvinAudioProcessorEditor::refreshAfterLoadTimer), 15);
}
} // namespace
