/*
 * Runs a rack page's header and its menu: lock, bypass, scroll position and preset files. Menu
 * choices arrive in handleRackMenuResult, which acts on the rack content or passes saving and
 * loading to presetFlow; the flow calls back through the hooks for XML, questions and messages.
 * The scroll position is stored after the bar has come to rest. The rack content can be absent, so
 * its users check for nullptr. Answers from asynchronous menus and the folder chooser go through a
 * SafePointer, because the page may be gone by then.
 */
#include "gui/toolkit/RackMainPanelBase.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/EditorServices.h"

// The hooks are built while the page is still under construction. This only stores lambdas holding
// this, and none of them may run before the page is complete.
RackMainPanelBase::RackMainPanelBase (juce::ValueTree tree, const PresetRules& rules, const HeaderRules& headerRules)
    : stateTree (tree), header (headerRules), extension (rules.extension), scanRules (rules.scan),
      saveStartsInLastFolder (rules.saveStartsInLastFolder),
      presetFlow ({ false, true, false }, makePresetHooks(), currentPresetPath, pendingOverwrite, chooser, extension)
{
}

RackMainPanelBase::~RackMainPanelBase()
{
    // Repeats two steps of releaseRackPage, which does no harm if that has already run; resetting
    // the chooser also closes a dialog still open.
    stopTimer (0);
    chooser.reset();
}

void RackMainPanelBase::setupLockBypassAndViewport (juce::AudioProcessorValueTreeState& state,
                                                    juce::LookAndFeel& lockLook)
{
    for (auto* b : { &lockButton, &bypassButton })
    {
        b->setLookAndFeel (&lockLook);
        b->setClickingTogglesState (true);
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff414141));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    }
    lockButton.setTooltip (header.lockTooltip);
    VxStyleProperties::writeNumber (lockButton, "reduce", 0.13);
    // Set silently, as the state comes from the tree and need not be written back.
    lockButton.setToggleState (isLocked(), juce::dontSendNotification);
    lockButton.onClick = [this]
    {
        // Stored as 1 or 0, which isLocked reads back. The null undo manager keeps locking out of
        // any undo history.
        if (stateTree.isValid())
            stateTree.setProperty (header.lockKey, lockButton.getToggleState() ? 1 : 0, nullptr);
    };

    bypassButton.setTooltip (header.bypassTooltip);
    VxStyleProperties::writeNumber (bypassButton, "reduce", 0.01);
    // Without the parameter there is nothing to attach to, and the button then only switches the
    // viewport.
    if (state.getParameter (header.bypassParameterId) != nullptr)
        bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, header.bypassParameterId, bypassButton);
    // Also follows automation of the parameter, which reaches the button
    // through its attachment.
    bypassButton.onStateChange = [this] { updateViewportEnablement(); };

    addAndMakeVisible (viewport);
    auto& bar = viewport.getHorizontalScrollBar();
    // Paired with removeListener in releaseRackPage.
    bar.addListener (this);
    // Only the horizontal bar is shown, and it stays visible even when the whole row fits.
    viewport.setScrollBarsShown (false, true, false, false);
    bar.setAutoHide (false);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffcccccc));
}

void RackMainPanelBase::updateViewportEnablement()
{
    viewport.setEnabled (! bypassButton.getToggleState());
}

// Takes the page apart in order: the listener goes before the content, because removing the
// content can move the scroll bar, and scrollBarMoved would then start the timer again.
void RackMainPanelBase::releaseRackPage()
{
    stopTimer (0);
    viewport.getHorizontalScrollBar().removeListener (this);
    chooser.reset();
    bypassAttachment.reset();
    viewport.setViewedComponent (nullptr, false);
}

bool RackMainPanelBase::isLocked() const
{
    // Read through text, so a number 1 and a text "1" both count as locked. A missing property
    // gives empty text, hence 0 and unlocked.
    return stateTree.getProperty (header.lockKey).toString().getIntValue() > 0;
}

// Honours the lock, unlike the menu's delete item, which calls removeAllUnits directly.
void RackMainPanelBase::clearRackUnlessLocked()
{
    if (auto* content = getRackContent())
        if (! isLocked())
            content->removeAllUnits();
}

RackPresetFlow::Hooks RackMainPanelBase::makePresetHooks()
{
    RackPresetFlow::Hooks hooks;
    hooks.createXml = [this] (const juce::String& name) { return createRackPresetXml (name); };
    hooks.readXml = [this] (const juce::File& file) -> std::unique_ptr<juce::XmlElement>
    {
        auto* content = getRackContent();
        return content != nullptr ? content->readPresetXml (file) : nullptr;
    };
    hooks.askOverwrite = [this] (const juce::File& file)
    {
        // A handler set in overwriteQuestion replaces the dialog. Otherwise the dialog's answer
        // comes back through the content's handleSaveChoice to answerSaveChoice.
        if (overwriteQuestion)
            overwriteQuestion (file);
        else if (auto* content = getRackContent())
            content->showOverwriteDialog (&menuButton);
    };
    hooks.folderNotFound = [this] { showPresetFolderNotFound(); };
    hooks.permissionDenied = [this] { showFolderPermissionMessage(); };
    hooks.writeFailed = [this] { showMessage ("Preset could not be saved"); };
    hooks.readFailed = [this] { showMessage ("Preset file could not be read"); };
    hooks.invalidName = [this] { showMessage ("Not a valid preset name"); };
    // Remembers the folder for saveRackPresetAs, which can start the next save there.
    hooks.chosenFileWritten = [this] (const juce::File& file)
    { lastSaveFolder = file.getParentDirectory().getFullPathName(); };
    return hooks;
}

//==============================================================================
void RackMainPanelBase::scrollBarMoved (juce::ScrollBar*, double)
{
    // Each movement restarts the 300 ms, so a long drag leads to one store after it ends instead
    // of one per step.
    startTimer (0, 300);
}

void RackMainPanelBase::timerCallback (int timerId)
{
    if (timerId != 0)
        return;
    // Makes the repeating timer fire once per rest.
    stopTimer (0);
    storeScrollPosition();
}

//==============================================================================
juce::String RackMainPanelBase::refreshedFolder()
{
    // Without an editor the setting cannot be read and the last known folder stays. With one, the
    // result is taken over even if it is empty.
    bool haveEditor = false;
    const auto folder = readFolderSetting (haveEditor);
    if (haveEditor)
        presetFolder = folder;
    return presetFolder;
}

void RackMainPanelBase::showRackMenu (juce::Button* button)
{
    auto* services = findEditorServices();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    // The menu options are derived from the editor, so one without a size shows no menu.
    if (editor.getWidth() <= 0 || editor.getHeight() <= 0)
        return;

    juce::PopupMenu menu;
    buildRackMenu (menu);
    menu.showMenuAsync (RackPresetFiles::rackMenuOptions (editor, button),
                        [safeThis = juce::Component::SafePointer<RackMainPanelBase> (this)] (int result)
                        {
                            // A result of 0 means the menu was dismissed.
                            if (safeThis != nullptr && result > 0)
                                safeThis->handleRackMenuResult (result);
                        });
    // The menu has taken over the mouse, so the button could otherwise stay drawn as pressed.
    if (button != nullptr)
        button->setState (juce::Button::buttonNormal);
}

void RackMainPanelBase::buildRackMenu (juce::PopupMenu& menu)
{
    const auto folder = refreshedFolder();
    // With no folder set there is no "Preset" submenu, while the other items remain.
    if (folder.isNotEmpty())
    {
        juce::PopupMenu presets;
        scanPresetFolder (presets, folder);
        menu.addSubMenu ("Preset", presets, true);
    }
    RackPresetFiles::addRackMenuItems (menu, { saveItemId, saveAsItemId, openFolderItemId, setFolderItemId,
                                               deleteAllItemId, minimiseAllItemId, maximiseAllItemId });
}

// Lists the presets under ids counted from firstPresetItemId and collects their paths in
// presetFiles, so an id leads back to its path. The callback picks out the entry that is the
// current preset.
void RackMainPanelBase::scanPresetFolder (juce::PopupMenu& menu, const juce::String& folderText)
{
    RackPresetFiles::scanFolder (menu, folderText, extension, scanRules, firstPresetItemId, presetFiles,
                                 [this] (const juce::String& path) { return path == currentPresetPath; });
}

void RackMainPanelBase::handleRackMenuResult (int id)
{
    auto* content = getRackContent();
    switch (id)
    {
        case saveItemId:
            presetFlow.saveFromMenu (presetFiles, [this] (bool overCurrent)
                                     { saveRackPresetAs (overCurrent ? saveItemId : saveAsItemId); });
            return;
        case saveAsItemId: saveRackPresetAs (saveAsItemId); return;
        case openFolderItemId:
        {
            // Only an existing folder, started with the path as its own argument.
            const auto folder = refreshedFolder();
            // An empty setting and a folder that cannot be opened end in the same message.
            if (folder.isEmpty() || ! folderOpener.open (folder))
                showPresetFolderNotFound();
            return;
        }
        case setFolderItemId:
            RackPresetFiles::launchFolderChooser (chooser, extension,
                                                  [safeThis = juce::Component::SafePointer<RackMainPanelBase> (this)] (
                                                      const juce::Array<juce::File>& chosen)
                                                  {
                                                      if (safeThis != nullptr)
                                                          safeThis->onPresetFolderChosen (chosen);
                                                  });
            return;
        case deleteAllItemId:
            if (content != nullptr)
                content->removeAllUnits();
            // The emptied rack no longer stands for a preset, so no entry matches as current in
            // the next scan.
            currentPresetPath.clear();
            return;
        case minimiseAllItemId:
        case maximiseAllItemId:
            if (content != nullptr)
                content->setAllMinimised (id == minimiseAllItemId);
            return;
        default:
            // The reverse of the numbering in scanPresetFolder: firstPresetItemId + 2 loads
            // presetFiles[2]. Ids outside the list do nothing.
            if (juce::isPositiveAndBelow (id - firstPresetItemId, presetFiles.size()))
                loadRackPresetFile (id - firstPresetItemId);
            return;
    }
}

//==============================================================================
void RackMainPanelBase::loadRackPresetFile (int index)
{
    auto* content = getRackContent();
    if (! juce::isPositiveAndBelow (index, presetFiles.size()) || content == nullptr)
        return;
    // When the read yields no XML the rack is left as it is.
    if (auto xml = presetFlow.read (juce::File (presetFiles[index])))
        content->loadRackPreset (juce::ValueTree::fromXml (*xml));
}

// The mode is a menu item id: saveItemId asks the flow to save over the current preset, any other
// value to save under a new name. A remembered save folder replaces presetFolder for this page but
// is not written to the setting.
void RackMainPanelBase::saveRackPresetAs (int mode)
{
    if (saveStartsInLastFolder && lastSaveFolder.isNotEmpty())
        presetFolder = lastSaveFolder;
    else
        refreshedFolder();
    presetFlow.save (mode == saveItemId, presetFolder);
}

void RackMainPanelBase::onSaveFileChosen (const juce::File& chosen)
{
    presetFlow.onSaveFileChosen (chosen);
}

// The flow decides what the answer means; its callback leads back into saveRackPresetAs, which may
// start another save from here.
void RackMainPanelBase::answerSaveChoice (int choice)
{
    presetFlow.answerSaveChoice (choice, [this] (bool overCurrent)
                                 { saveRackPresetAs (overCurrent ? saveItemId : saveAsItemId); });
}

bool RackMainPanelBase::writeRackPreset (const juce::File& file)
{
    return presetFlow.write (file);
}

void RackMainPanelBase::onPresetFolderChosen (const juce::Array<juce::File>& chosen)
{
    // A cancelled dialog can deliver an empty list or an empty file; both leave the folder
    // unchanged.
    if (chosen.isEmpty() || chosen.getFirst() == juce::File())
        return;
    presetFolder = chosen.getFirst().getFullPathName();
    writeFolderSetting (presetFolder);
}

//==============================================================================
void RackMainPanelBase::showPresetFolderNotFound()
{
    showMessage ("Preset folder not found");
}

void RackMainPanelBase::showMessage (const juce::String& text)
{
    // A sink takes the message in place of the call-out. Without a sink or editor services the
    // message is dropped.
    if (messageSink)
    {
        messageSink (text);
        return;
    }
    if (auto* services = findEditorServices())
    {
        const int h = services->getEditorComponent().getHeight();
        // The size follows the editor's height: at 610 it is 152 and 42, both rounded down.
        services->showCallOutMessage (text, juce::Colour (0xff303030), juce::Colour (0xffdddddd), (int) (0.25 * h),
                                      (int) (0.07 * h), menuButton);
    }
}

// Takes the same route as showMessage, but leaves the wording and look to the editor services when
// there is no sink.
void RackMainPanelBase::showFolderPermissionMessage()
{
    if (messageSink)
        messageSink ("Folder permission denied.");
    else if (auto* services = findEditorServices())
        services->showFolderPermissionMessage();
}
