/*
 * Hosts the main panel in a scaled window and connects it to the processor. The panel and its
 * background are laid out at a fixed design size, and resized() scales them with one transform.
 * Most deferred work runs through timers that timerCallback() treats as one-shot, so a repeated
 * request restarts its wait instead of piling up. Menu choices arrive at handleMenuCommand() as
 * numbers, and preset loading and saving go through a PresetFileHandler whose outcome decides the
 * message shown. Settings live in the processor and are saved from here when they change.
 */
#include "gui/editor/TorvinAudioProcessorEditor.h"

#include "core/PresetFileHandler.h"
#include "core/TorvinAudioProcessor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/presets/VxMeessageWndw.h"
#include "gui/presets/VxMessageWindow.h"
#include "gui/presets/VxOverWritePresetWndw2.h"
#include "gui/presets/VxSaveAsWndw.h"

#include <functional>

namespace
{
// The range of timer ids the destructor stops; a timer with an id outside it would not be stopped
// there.
constexpr int firstTimer = 0, lastTimer = 10;

// The editors open in this process (message thread only): the last one to
// close gives the default look back.
int openEditors = 0;
}

TorvinAudioProcessorEditor::TorvinAudioProcessorEditor (TorvinAudioProcessor& processorIn)
    : juce::AudioProcessorEditor (processorIn), torvin (processorIn)
{
    backgroundComponent.fillColour = 0xff787878;
    backgroundComponent.setOpaque (true);

    presetInfoTree = torvin.presetInfoTree;

    ++openEditors;
    // The look becomes the default before the panel is built, so components that fall back on the
    // default find it and its colours from the start.
    juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
    applyBaseLookColours (*baseLook);
    // Fonts resolved before the base look became the default would keep their old faces.
    juce::Typeface::clearTypefaceCache();

    addAndMakeVisible (backgroundComponent);
    backgroundComponent.toBack();

    mainPanel = std::make_unique<Torvin_MainPanel> (torvin, torvin.presetLocation.toString());
    addAndMakeVisible (*mainPanel);
    // The stored skin number is clamped to the known skins, then set before applyColourTheme(),
    // which is what puts it into effect.
    mainPanel->themeIndex = juce::jlimit (0, PluginSettingState::numSkins - 1, torvin.skinMode);
    mainPanel->applyColourTheme();

    const auto size = sizeForScale (juce::jmax (torvin.windowScale, minScale));
    // Calls resized() at once, so the main panel has to exist by now to be laid out. A stored
    // scale below minScale is raised to it.
    setSize (size.x, size.y);

    // Each of these fires once, as timerCallback() stops the timer it is called for. They bring
    // the window and panels in line with the stored settings shortly after opening.
    startTimer (resizeRulesTimer, 10);
    startTimer (displayRefreshTimer, 500);
    startTimer (valuePopupTimer, 600);
    startTimer (valueDisplayTimer, 600);
    startTimer (modPanelPositionTimer, 1000);

    torvin.startTimer (TorvinAudioProcessor::timerRefreshCounter, 100);
}

TorvinAudioProcessorEditor::~TorvinAudioProcessorEditor()
{
    // Pending updates and timers go first, because their handlers work on the main panel that is
    // destroyed below.
    cancelPendingUpdate();
    for (int id = firstTimer; id <= lastTimer; ++id)
        stopTimer (id);

    if (torvin.resizeRightCorner)
        storeWindowSize();

    // The dialogs and the panel are released while the shared look is still the default.
    saveAsChooser.reset();
    messageWindow.reset();
    removeChildComponent (&backgroundComponent);
    mainPanel.reset();

    // The count drops on each close, since it stands left of the &&. The default look is given
    // back only by the last editor, and only if it is still this one; a look installed by someone
    // else in the meantime stays.
    if (--openEditors == 0 && &juce::LookAndFeel::getDefaultLookAndFeel() == &baseLook.get())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }
}

void TorvinAudioProcessorEditor::pollModulatorDisplays()
{
    // Passes on the second, fourth, sixth call and so on, which halves the rate of the caller.
    if (++displayPollTicks % 2 == 0)
        torvin.pollEditorDisplays();
}

juce::Point<int> TorvinAudioProcessorEditor::sizeForScale (float scale)
{
    // Float products, truncated: 0.7 gives 842 x 525, 1.3 gives 1565 x 974.
    const float w = (float) designWidth * scale;
    const float h = (float) designHeight * scale;
    return { (int) w, (int) h };
}

void TorvinAudioProcessorEditor::applyBaseLookColours (VxCLAF_Base& look)
{
    auto scheme = look.getCurrentColourScheme();
    scheme.setUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground, juce::Colour (0xff2f3032));
    // Must come before the loop: setting a colour scheme in LookAndFeel_V4 resets the standard
    // colours and would undo those set below.
    look.setColourScheme (scheme);

    const std::pair<int, juce::uint32> colours[] = {
        { juce::PopupMenu::backgroundColourId, 0xff2f3032 },
        { juce::PopupMenu::textColourId, 0xffc5c5c5 },
        { juce::PopupMenu::highlightedTextColourId, 0xff101010 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffa5a5a5 },
        { juce::ScrollBar::thumbColourId, 0xffcccccc },
        { juce::FileBrowserComponent::currentPathBoxBackgroundColourId, 0xff78283d },
        { juce::FileBrowserComponent::currentPathBoxTextColourId, 0xffe5e5e5 },
        { juce::FileBrowserComponent::currentPathBoxArrowColourId, 0xffe5e5e5 },
        { juce::FileBrowserComponent::filenameBoxBackgroundColourId, 0xff78283d },
        { juce::FileBrowserComponent::filenameBoxTextColourId, 0xffe5e5e5 },
        { juce::AlertWindow::backgroundColourId, 0xffc14163 },
        { juce::AlertWindow::textColourId, 0xffe5e5e5 },
        { juce::TextButton::buttonColourId, 0xff78283d },
        { juce::TextButton::buttonOnColourId, 0xffde9bac },
        { juce::TextButton::textColourOffId, 0xffe5e5e5 },
        { juce::TextButton::textColourOnId, 0xff787878 },
        { juce::DirectoryContentsDisplayComponent::textColourId, 0xffe5e5e5 },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xff4d1a27 },
        { juce::ListBox::backgroundColourId, 0xff78283d },
    };

    for (const auto& [id, argb] : colours)
        look.setColour (id, juce::Colour (argb));
}

void TorvinAudioProcessorEditor::setCallOutColours (juce::Component& box)
{
    // The same two colours that showCallOutMessage() gives its boxes.
    box.setColour (0x1000af0, juce::Colour (0xff303030));
    box.setColour (0x1000af1, juce::Colour (0xffaaaaaa));
}

bool TorvinAudioProcessorEditor::isHostWithoutResizing (const juce::String& executableName)
{
    // The test is case-sensitive: the name must begin with "FL" or hold "ilbridge." somewhere. An
    // empty name matches neither and leaves resizing on.
    return executableName.startsWith ("FL") || executableName.contains ("ilbridge.");
}

//==============================================================================
void TorvinAudioProcessorEditor::resized()
{
    // Width alone sets the scale; applyResizeRules() ties the height to it. The floor of 50 keeps
    // the scale above zero, so the transform stays invertible.
    const float scale = (float) juce::jmax (getWidth(), 50) / (float) designWidth;
    // Saves only on a change, by exact comparison. Whole pixels matter here: a scale of 0.7 opens
    // 842 pixels wide, which reads back as slightly less than 0.7 and is stored as such.
    if (! std::equal_to<float>() ((float) scale, torvin.windowScale))
    {
        torvin.windowScale = scale;
        torvin.saveSettings();
    }

    // Children keep their design coordinates at each window size; only the transform changes.
    const auto transform = juce::AffineTransform::scale (scale, scale);
    backgroundComponent.setBounds (0, 0, designWidth, designHeight);
    backgroundComponent.setTransform (transform);

    if (mainPanel != nullptr)
    {
        mainPanel->setBounds (0, 0, designWidth, designHeight);
        mainPanel->setTransform (transform);
    }
}

void TorvinAudioProcessorEditor::applyResizeRules()
{
    // Has to precede setResizable(): JUCE's setResizeLimits() turns host resizing on by itself
    // when the limits differ, and the host test below must have the last word.
    setResizeLimits ((int) (designWidth * minScale), (int) (designHeight * minScale), designWidth * 8, designHeight * 8);
    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (designAspectRatio);

    const auto host = juce::File (juce::PluginHostType::getHostPath()).getFileName();
    // Only resizing by the host depends on its name; the corner handle is requested in both cases.
    setResizable (! isHostWithoutResizing (host), true);
    // The resize limits put a new corner on top: a message shown keeps covering it.
    if (messageWindow != nullptr)
        messageWindow->toFront (false);
}

void TorvinAudioProcessorEditor::storeWindowSize()
{
    // Comparing the width is enough where the aspect ratio is fixed, as the height follows from
    // it.
    if (getWidth() != torvin.windowWidth)
    {
        torvin.windowWidth = getWidth();
        torvin.windowHeight = getHeight();
    }

    const float scale = (float) juce::jmax (getWidth(), 1) / (float) juce::jmax (designWidth, 1);
    if (! std::equal_to<float>() ((float) scale, torvin.windowScale))
    {
        torvin.windowScale = scale;
        torvin.saveSettings();
    }
    torvin.saveSettings();
}

//==============================================================================
void TorvinAudioProcessorEditor::handleCommandMessage (int commandId)
{
    // JUCE delivers posted command messages on the message thread, so a sender on another thread
    // can ask for these updates without touching components. Commands 1 and 2 only start a timer,
    // so several in quick succession end in one refresh.
    switch (commandId)
    {
        case 0: showWheelPositions(); break;
        case 1: startTimer (refreshAfterLoadTimer, 30); break;
        case 2: startTimer (undoStateTimer, 20); break;
        default: break;
    }
}

void TorvinAudioProcessorEditor::showWheelPositions()
{
    if (mainPanel == nullptr)
        return;

    // The exchange clears the flag while reading it, so a reported move is drawn once. Without a
    // pending move the value becomes -1, which the test below skips.
    const bool modPending = torvin.getMidiInput().modWheelDisplayPending.exchange (false);
    const int modValue = modPending ? torvin.getMidiInput().modWheelDisplayValue.load() : -1;
    const bool pitchPending = torvin.getMidiInput().pitchWheelDisplayPending.exchange (false);
    const int pitchValue = torvin.getMidiInput().pitchWheelDisplayValue.load();

    // Scales the 14-bit MIDI range to 0..1: 8192 gives about 0.5 and 16383 gives 1.
    if (pitchPending && pitchValue >= 0)
        mainPanel->bottomPanel.setPitchWheelPosition (juce::jlimit (0.0f, 1.0f, (float) pitchValue * 6.103888e-5f));
    // The 7-bit counterpart: 64 gives about 0.504 and 127 gives 1.
    if (modValue >= 0)
        mainPanel->bottomPanel.setModWheelPosition (juce::jlimit (0.0f, 1.0f, (float) modValue * 0.00787401574f));
}

void TorvinAudioProcessorEditor::timerCallback (int timerId)
{
    // Stopping first makes each timer one-shot and still lets a handler start the same id again.
    stopTimer (timerId);

    switch (timerId)
    {
        case refreshAfterLoadTimer:
            refreshAfterPresetLoad();
            break;

        case browserRefreshTimer:
            if (mainPanel != nullptr)
                mainPanel->presetBrowser.refreshLists();
            break;

        case afterInitTimer:
            if (mainPanel != nullptr)
            {
                mainPanel->resetAfterInit();
                mainPanel->presetBrowser.selectCurrentPreset();
            }
            break;

        case rackRebuildTimer:
            if (mainPanel != nullptr)
                mainPanel->bottomPanel.rebuildRacksFromStoredOrder();
            break;

        case displayRefreshTimer:
            // Flips the Value that getDisplayRefreshValue() hands out, so its listeners are told
            // to refresh.
            torvin.getEditorBridge().toggleDisplayPulse();
            break;

        case valuePopupTimer:
            if (mainPanel != nullptr)
                mainPanel->setValuePopupEnabled (torvin.popupValueDisplay);
            break;

        case undoStateTimer:
            if (mainPanel != nullptr)
            {
                const bool undo = torvin.undoManager.canUndo();
                const bool redo = torvin.undoManager.canRedo();
                auto& header = mainPanel->header;
                // The header is touched only when one of the two states differs from what it
                // shows.
                if (undo != header.canUndo || redo != header.canRedo)
                    header.setUndoRedoEnabled (undo, redo);
            }
            break;

        case valueDisplayTimer:
            if (mainPanel != nullptr)
            {
                mainPanel->header.setValueDisplayShown (torvin.topBarValueDisplay);
                // The settings panel may not exist; the header is updated either way.
                if (auto* settings = mainPanel->bottomPanel.settingsPanel.get())
                    settings->setTopBarValueDisplay (torvin.topBarValueDisplay);
            }
            break;

        case resizeRulesTimer:
            applyResizeRules();
            break;

        case modPanelPositionTimer:
            if (mainPanel != nullptr)
            {
                if (auto* settings = mainPanel->bottomPanel.settingsPanel.get())
                    settings->setModPanelPosition (torvin.modPanelPosition);
                // Position 1 does not go with a visible bottom panel, so one that is still shown
                // is hidden.
                if (torvin.modPanelPosition == 1 && mainPanel->isBottomModPanelShown())
                    mainPanel->hideBottomModPanel();
            }
            break;

        default:
            break;
    }
}

// Brings the panels back in line with the processor after a load. It is reached through
// refreshAfterLoadTimer, not from the load itself, so loads close together share one refresh.
void TorvinAudioProcessorEditor::refreshAfterPresetLoad()
{
    if (mainPanel == nullptr)
        return;

    mainPanel->bottomPanel.refreshAfterPresetLoad();
    mainPanel->upperPanel.refreshFromState();
    mainPanel->modSrcPanel.reloadFloatingEnvelopes();
    mainPanel->modSrcPanel.refreshMacroPanel();
    mainPanel->modSrcPanel.startTimer (Torvin_ModSrcPanel::relabelTimer, 100);
    mainPanel->header.presetButton.setButtonText (torvin.presetName.toString());
    mainPanel->bottomModPanel().restoreFromState();
    mainPanel->presetBrowser.selectCurrentPreset();
    // Closes the current undo step, so the user's next edit is not merged with changes made up to
    // here.
    torvin.undoManager.beginNewTransaction();
}

void TorvinAudioProcessorEditor::handleAsyncUpdate()
{
    // JUCE's async updater merges several triggers into one call on the message thread, so the
    // lists are reread once for the lot.
    if (mainPanel != nullptr)
        mainPanel->presetBrowser.refreshLists();
}

//==============================================================================
void TorvinAudioProcessorEditor::showMainMenu (juce::Button& menuButton)
{
    VxMainMenuHandler::showMainMenu (getLocalBounds(), &menuButton, torvin.skinMode, this);
    // Draws the button as released, since the menu takes over the mouse from here.
    menuButton.setState (juce::Button::buttonNormal);
}

// Sorts a menu number by range: zoom steps first, then themes, then the named commands, and what
// is left up to maxPresetId is a position in the preset list. The ranges must not overlap, because
// the first match wins. Zero, which JUCE menus return when dismissed, and negative numbers do
// nothing.
void TorvinAudioProcessorEditor::handleMenuCommand (int id)
{
    if (id <= 0)
        return;

    if (id >= firstZoomCommand && id < firstZoomCommand + numZoomSteps)
    {
        // Steps of 0.1 from 0.5: the third zoom entry, offset 2, gives 0.7.
        const float factor = (float) (id - firstZoomCommand) * 0.1f + 0.5f;
        const auto size = sizeForScale (factor);
        setSize (size.x, size.y);
        // setSize() has already run resized(), which stored the scale measured from whole pixels.
        // This puts the exact factor back, so repeated zooming starts from the chosen step.
        if (! std::equal_to<float>() ((float) torvin.windowScale, factor))
        {
            torvin.windowScale = factor;
            torvin.saveSettings();
        }
        return;
    }

    if (id >= firstThemeCommand && id < firstThemeCommand + numThemes)
    {
        if (mainPanel == nullptr)
            return;
        // The index goes in before the recolouring that uses it. Without a panel the choice is not
        // stored either.
        mainPanel->themeIndex = id - firstThemeCommand;
        mainPanel->applyColourTheme();
        torvin.skinMode = id - firstThemeCommand;
        torvin.saveSettings();
        return;
    }

    switch (id)
    {
        case savePresetCommand: savePreset (0); return;
        case saveAsCommand: savePreset (1); return;
        case initialiseCommand: initialiseSound(); return;
        case setPresetFolderCommand: torvin.choosePresetFolder(); return;

        case openPresetFolderCommand:
            // Only an existing folder is shown; anything else does nothing.
            if (mainPanel != nullptr)
                folderOpener.open (torvin.presetLocation.toString());
            return;

        case visitMakerCommand: webLinks[0].getURL().launchInDefaultBrowser(); return;
        case manualCommand: webLinks[1].getURL().launchInDefaultBrowser(); return;
        case bugReportCommand: webLinks[2].getURL().launchInDefaultBrowser(); return;

        case aboutCommand:
            showMessage ("TORVIN by Vastrel\n \nVST is a trademark of Steinberg Media Technologies GmbH\n"
                         "Audio Units is a trademark of Apple Inc",
                         {}, 0.15f);
            return;

        // resized() then stores the scale of 1 that belongs to the design size.
        case resetWindowSizeCommand: setSize (designWidth, designHeight); return;

        default: break;
    }

    if (id <= maxPresetId)
    {
        loadPresetByIndex (id);
        // The path overload of loadPresetFile() used here starts no refresh of its own, unlike the
        // overload that takes a File, so the timer is started by the caller.
        startTimer (refreshAfterLoadTimer, 15);
    }
}

void TorvinAudioProcessorEditor::initialiseSound()
{
    torvin.resetMacroNames();
    torvin.resetPresetInfo();
    torvin.oscData.resetUserWavetables();
    torvin.rebuildDirtyWavetables();
    torvin.setPresetName ("init*");
    // With no current file, the next plain save opens the save-as form instead of overwriting the
    // preset that was loaded before.
    torvin.setCurrentPresetFile ({});

    if (mainPanel != nullptr)
    {
        mainPanel->bottomPanel.showFirstPage();
        mainPanel->bottomPanel.clearRacksUnlessLocked();

        // Runs after this call has returned. The panel is tested again inside, because it may have
        // been destroyed by then.
        refreshFiltersLater.start (100, [this]
                                   {
                                       if (mainPanel != nullptr)
                                           mainPanel->upperPanel.refreshFilterUnits();
                                   });
    }

    // The rest of the reset, including the browser's selection, follows in timerCallback().
    startTimer (afterInitTimer, 30);
}

//==============================================================================
void TorvinAudioProcessorEditor::showPresetFolderMenu (juce::Button& presetButton)
{
    const auto root = torvin.presetLocation.toString();
    // Without a preset folder no menu opens, but the button is still released below.
    if (root.isNotEmpty())
        VxMainMenuHandler::showPresetFolderMenu (getLocalBounds(), &presetButton, root, torvin.currentPresetFile, this);

    presetButton.setState (juce::Button::buttonNormal);
    repaint();
}

// Moves to another preset in the list and loads it by its number, as if it had been picked from
// the menu.
void TorvinAudioProcessorEditor::stepPreset (int direction)
{
    const auto current = torvin.currentPresetFile;
    // Must run before the target is worked out: stepTarget() and the size test rely on the list,
    // and building it afresh takes in files added or removed since the last step.
    buildPresetFolderMenu (torvin.presetLocation.toString(), current);

    const int target = stepTarget (current, direction);
    // List numbers start at 1 and double as menu commands. A target outside the list changes
    // nothing.
    if (target >= 1 && target <= (int) presetFileList.size())
        handleMenuCommand (target);
}

//==============================================================================
juce::Rectangle<int> TorvinAudioProcessorEditor::saveAsButtonArea() const
{
    if (mainPanel == nullptr)
        return getLocalBounds().withSizeKeepingCentre (1, 1);

    auto& button = mainPanel->header.saveAsButton;
    // Converts through the panel's scale transform, giving the button's place in real window
    // coordinates.
    return getLocalArea (&button, button.getLocalBounds());
}

// Writes over the current preset, or opens the save-as form when saveAs is 1 or the current path
// is empty or not absolute. The path test matters because juce::File expects an absolute path.
void TorvinAudioProcessorEditor::savePreset (int saveAs)
{
    const auto current = torvin.currentPresetFile;

    if (saveAs == 1 || current.isEmpty() || ! juce::File::isAbsolutePath (current))
    {
        auto form = std::make_unique<VxSaveAsWndw> (this, presetInfoTree, torvin.defaultPresetAuthor.toString(),
                                                    juce::Colour (0xff303030), juce::Colour (0xffdddddd),
                                                    juce::Colour (0xff303030), juce::Colour (0xffdddddd),
                                                    juce::Colour (0xffdddddd), juce::Colour (0xff303030));
        form->setSize ((int) (0.2f * (float) getWidth()), (int) (0.45f * (float) getHeight()));
        // The call-out box owns the form and deletes itself when dismissed, so the reference is
        // used only to set its colours and is not kept.
        auto& box = juce::CallOutBox::launchAsynchronously (std::move (form), saveAsButtonArea(), this);
        setCallOutColours (box);
        return;
    }

    const auto target = juce::File (current).withFileExtension (presetFileExtension);
    // Checked up front, so a locked folder gets the message about permissions and not one about a
    // failed write.
    if (! target.getParentDirectory().hasWriteAccess())
    {
        showFolderPermissionMessage();
        return;
    }

    PresetFileHandler handler (torvin, presetFileOpener);
    const auto outcome = handler.writePreset (target);
    // Only a failed write carries details worth describing; other failures are shown as a folder
    // problem, and success stays silent.
    if (outcome.result == PresetFileHandler::Result::writeFailed)
        showPresetWriteFailure (outcome.write);
    else if (outcome.result != PresetFileHandler::Result::saved)
        showFolderPermissionMessage();
}

// Choice 0 opens the file browser; other choices only refresh the preset list.
void TorvinAudioProcessorEditor::launchSaveAsFileChooser (int choice)
{
    if (choice == 0)
    {
        // The start folder is the last one used, else the preset location, else the user's
        // documents folder if the path found is not absolute.
        auto startPath = torvin.currentPresetFolder;
        if (startPath.isEmpty())
            startPath = torvin.presetLocation.toString();

        const auto start = VxSaveAsWndw::folderForNewPreset (
            juce::File::isAbsolutePath (startPath) ? juce::File (startPath)
                                                   : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
            torvin.presetLocation.toString());
        // A typed preset name stays a file inside the start folder.
        auto initial = PluginSettingState::presetFileInFolder (start, presetInfoTree.getProperty ("preset_name").toString(),
                                                               presetFileExtension);
        // An empty File means the name gave no usable file, so the dialog opens on the folder
        // alone.
        if (initial == juce::File())
            initial = start;

        // Held in a member because the chooser must outlive this call: launchAsync() returns while
        // the dialog is still open.
        saveAsChooser = std::make_unique<juce::FileChooser> ("Save preset as...", initial, "*" + presetFileExtension,
                                                             false, false, this);
        // The editor can be closed before the dialog answers, so the callback must check that it
        // still exists.
        juce::Component::SafePointer<TorvinAudioProcessorEditor> safeThis (this);
        saveAsChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                        | juce::FileBrowserComponent::warnAboutOverwriting,
                                    [safeThis] (const juce::FileChooser& chooser)
                                    {
                                        if (safeThis == nullptr)
                                            return;
                                        // The typed name is read before the watcher stops, then
                                        // judged together with the dialog's result.
                                        const auto typed = safeThis->saveAsNameWatcher.typedName();
                                        safeThis->saveAsNameWatcher.stop();
                                        safeThis->handleSaveAsResult (chooser.getResult(), typed);
                                    });
        saveAsNameWatcher.watch (*this);
        return; // the browser refreshes once the preset is written
    }

    startTimer (browserRefreshTimer, 30);
}

void TorvinAudioProcessorEditor::handleSaveAsResult (const juce::File& chosen, std::optional<juce::String> typedName)
{
    // A cancelled dialog returns an empty File.
    if (chosen == juce::File())
        return;

    // A refused name writes nothing.
    if (const auto refusal = PresetFileHandler::refuseTypedName (typedName.value_or (chosen.getFileName())))
    {
        showPresetMessage (refusal->title, refusal->text);
        return;
    }

    // The name typed in the dialog stays a file name inside the chosen folder.
    const auto file = PluginSettingState::presetFileInFolder (chosen.getParentDirectory(), chosen.getFileName(),
                                                              presetFileExtension);
    if (file == juce::File())
        return;

    PresetFileHandler handler (torvin, presetFileOpener);
    // Does not overwrite silently: an existing file comes back as alreadyExists and leads to the
    // question below.
    const auto outcome = handler.saveAsChosen (file.getFullPathName());

    switch (outcome.result)
    {
        case PresetFileHandler::Result::folderNotWritable:
            showFolderPermissionMessage();
            break;

        case PresetFileHandler::Result::writeFailed:
            showPresetWriteFailure (outcome.write);
            break;

        case PresetFileHandler::Result::alreadyExists:
        {
            // Remembered for overwritePendingSavePath(), as the question is answered after this
            // method has returned.
            pendingSavePath = outcome.file.getFullPathName();
            auto question = std::make_unique<VxOverWritePresetWndw2> (
                this, outcome.file.getFileName(), juce::Colour (0xff303030), juce::Colour (0xffdddddd),
                juce::Colour (0xff303030), juce::Colour (0xffdddddd), juce::Colour (0xffdddddd), juce::Colour (0xff303030));
            question->setSize ((int) (0.25f * (float) getWidth()), (int) (0.09f * (float) getWidth()));
            auto& box = juce::CallOutBox::launchAsynchronously (std::move (question), saveAsButtonArea(), this);
            setCallOutColours (box);
            break;
        }

        case PresetFileHandler::Result::saved:
            // Only a finished save refreshes the list here; the overwrite path starts the same
            // timer itself.
            startTimer (browserRefreshTimer, 30);
            break;

        case PresetFileHandler::Result::cancelled:
        case PresetFileHandler::Result::noCurrentFile:
            break;
    }
}

void TorvinAudioProcessorEditor::overwritePendingSavePath()
{
    // Making the pending path current is what lets savePreset (0) write straight to it. An empty
    // path would open the save-as form instead.
    torvin.setCurrentPresetFile (pendingSavePath);
    savePreset (0);
    startTimer (browserRefreshTimer, 30);
}

void TorvinAudioProcessorEditor::showPresetWriteFailure (const PresetFileWriter::Result& write)
{
    const auto message = PresetFileWriter::describe (write);
    showPresetMessage (message.title, message.text);
}

void TorvinAudioProcessorEditor::loadPresetFile (const juce::String& path)
{
    // Relative and empty paths are dropped without a message, as juce::File needs an absolute one.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    PresetFileHandler handler (torvin);
    juce::String failure;
    if (! handler.loadPresetFile (juce::File (path), &failure))
        showLoadFailure (failure);
}

void TorvinAudioProcessorEditor::loadPresetFile (const juce::File& file, int refreshDelayMs)
{
    PresetFileHandler handler (torvin);
    juce::String failure;
    // Refreshes the panels only after a successful load, with a delay of at least 1 ms.
    if (handler.loadPresetFile (file, &failure))
        startTimer (refreshAfterLoadTimer, juce::jmax (1, refreshDelayMs));
    else
        showLoadFailure (failure);
}

void TorvinAudioProcessorEditor::showLoadFailure (const juce::String& failure)
{
    // Empty while a restore is still running: the pick is dropped silently.
    if (failure.isNotEmpty())
        showPresetMessage ("The preset could not be loaded.", failure);
}

juce::String TorvinAudioProcessorEditor::getCurrentPresetFile() const { return torvin.currentPresetFile; }

void TorvinAudioProcessorEditor::setCurrentPresetFile (const juce::String& path) { torvin.setCurrentPresetFile (path); }

juce::String TorvinAudioProcessorEditor::getPresetLocation() const { return torvin.getPresetLocation(); }

void TorvinAudioProcessorEditor::applyPresetInfoName()
{
    const auto& info = torvin.presetInfoTree;
    // Falls back to dashes when the preset info holds no name.
    torvin.setPresetName (info.hasProperty ("preset_name") ? info["preset_name"].toString() : juce::String ("----"));
}

void TorvinAudioProcessorEditor::showPresetMessage (const juce::String& title, const juce::String& text)
{
    showMessage (title, text, 0.21f);
}

void TorvinAudioProcessorEditor::loadPresetByIndex (int id)
{
    const auto path = getPresetFileForIndex (id, torvin.presetLocation.toString());
    // The file may have been removed since the list was built, so it is looked up again and a
    // missing one is ignored.
    if (path.isNotEmpty() && juce::File (path).existsAsFile())
        loadPresetFile (path);
}

void TorvinAudioProcessorEditor::showMessage (const juce::String& title, const juce::String& text, float sizeRatio)
{
    // Replaces a message that is still open; the old window is destroyed on assignment, so one is
    // shown at a time.
    messageWindow = std::make_unique<VxMessageWindow> (title, text, sizeRatio, juce::Colour (0xff505050),
                                                       juce::Colour (0xffdddddd));
    // Above the resize corner too, which stays on top of everything else.
    messageWindow->setAlwaysOnTop (true);
    addAndMakeVisible (*messageWindow);
    messageWindow->toFront (false);
    // Covers the whole editor, so the controls beneath it do not get the clicks while it is open.
    messageWindow->setBounds (getLocalBounds());
}

void TorvinAudioProcessorEditor::showSettingsNotSavedMessage()
{
    showMessage ("Settings not saved.", "Please check the permissions of the settings folder.", 0.21f);
}

void TorvinAudioProcessorEditor::showFolderPermissionMessage()
{
    showMessage (PresetFileHandler::permissionTitle, PresetFileHandler::permissionMessage, 0.21f);
}

void TorvinAudioProcessorEditor::showCallOutMessage (const juce::String& text, juce::Colour background,
                                                     juce::Colour textColour, int width, int height,
                                                     juce::Component& target)
{
    auto message = std::make_unique<VxMeessageWndw> (text, background, textColour);
    message->setSize (width, height);
    // Gives the target's area in the editor's coordinates, as the box is placed inside the editor.
    const auto area = getLocalArea (&target, target.getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (message), area, this);
    box.setColour (VxCLAF_Base::callOutFillColourId, juce::Colour (0xff303030));
    box.setColour (VxCLAF_Base::callOutOutlineColourId, juce::Colour (0xffaaaaaa));
}

void TorvinAudioProcessorEditor::closeMessageWindow()
{
    if (messageWindow == nullptr)
        return;

    // Detached, hidden and disabled before it is deleted, so it takes no more input on its way
    // out.
    removeChildComponent (messageWindow.get());
    messageWindow->setVisible (false);
    messageWindow->setEnabled (false);
    messageWindow->toBack();
    // The framework's mouse dispatch survives a component deleted in its own click.
    messageWindow.reset();
}

void TorvinAudioProcessorEditor::performUndoRedo (int redo)
{
    auto& undo = torvin.undoManager;
    // A value of 1 redoes, others undo. The can-tests come first, so an empty history counts as
    // nothing applied.
    const bool applied = redo == 1 ? (undo.canRedo() && undo.redo()) : (undo.canUndo() && undo.undo());

    // The racks are rebuilt only if something was applied, while the header's button states are
    // checked in both cases.
    if (applied)
        startTimer (rackRebuildTimer, 20);
    startTimer (undoStateTimer, 20);
}

//==============================================================================
juce::String TorvinAudioProcessorEditor::getMidiLearnCcText (const juce::String& parameterId) const
{
    return torvin.getMidiLearnCcText (parameterId);
}

void TorvinAudioProcessorEditor::armMidiLearn (const juce::String& parameterId)
{
    torvin.armMidiLearn (parameterId);
}

void TorvinAudioProcessorEditor::clearMidiMapEntry (const juce::String& parameterId)
{
    torvin.clearMidiMapEntry (parameterId);
}

std::atomic<float>* TorvinAudioProcessorEditor::getRawParameterValue (const juce::String& parameterId) const
{
    // The pointer is null for an unknown id, so callers must test it. It refers to the processor's
    // live value, not a copy.
    return torvin.parameters.getRawParameterValue (parameterId);
}

bool TorvinAudioProcessorEditor::isModSourceIndexBipolar (int sourceIndex) const
{
    return torvin.isModSourceIndexBipolar (sourceIndex);
}

juce::String TorvinAudioProcessorEditor::getScalerPresetFolder() const
{
    return torvin.scalePresetFolder;
}

juce::String TorvinAudioProcessorEditor::getArpPresetFolder() const
{
    return torvin.arpPresetFolder;
}

void TorvinAudioProcessorEditor::setScalerPresetFolder (const juce::String& folder)
{
    torvin.scalePresetFolder = folder;
    // Saved at once, like the other folder setters, so the choice does not depend on the editor
    // being closed normally.
    torvin.saveSettings();
}

void TorvinAudioProcessorEditor::setArpPresetFolder (const juce::String& folder)
{
    torvin.arpPresetFolder = folder;
    torvin.saveSettings();
}

juce::String TorvinAudioProcessorEditor::getShapePresetFolder() const
{
    return torvin.shapePresetFolder;
}

void TorvinAudioProcessorEditor::setShapePresetFolder (const juce::String& folder)
{
    torvin.shapePresetFolder = folder;
    torvin.saveSettings();
}

juce::Value& TorvinAudioProcessorEditor::getHighlightedSourceValue() noexcept
{
    // Returned by reference, so a listener is attached to the bridge's own Value and hears its
    // changes.
    return torvin.getEditorBridge().highlightedSource;
}

bool TorvinAudioProcessorEditor::isModSourceBipolar (const juce::String& shortName) const
{
    return torvin.isModSourceBipolar (shortName);
}

int TorvinAudioProcessorEditor::getModPanelPosition() const
{
    return torvin.modPanelPosition;
}

void TorvinAudioProcessorEditor::showBottomModPanel (int page)
{
    if (mainPanel != nullptr)
        mainPanel->showBottomModPanel (page);
}

juce::String TorvinAudioProcessorEditor::getAudioFxPresetFolder() const
{
    return torvin.audioFxPresetFolder;
}

void TorvinAudioProcessorEditor::setAudioFxPresetFolder (const juce::String& folder)
{
    torvin.audioFxPresetFolder = folder;
    torvin.saveSettings();
}

juce::String TorvinAudioProcessorEditor::getMidiFxPresetFolder() const
{
    return torvin.midiFxPresetFolder;
}

void TorvinAudioProcessorEditor::setMidiFxPresetFolder (const juce::String& folder)
{
    torvin.midiFxPresetFolder = folder;
    torvin.saveSettings();
}

juce::Value& TorvinAudioProcessorEditor::getDisplayRefreshValue() const noexcept
{
    // The same Value that displayRefreshTimer flips; what counts for listeners is that it changes,
    // not what it holds.
    return torvin.getEditorBridge().displayPulse;
}

juce::Value& TorvinAudioProcessorEditor::getSourceSwitchValue() const noexcept
{
    return torvin.getEditorBridge().refreshCounter;
}
