#include "gui/fxrack/VxRackFx_MainPanel.h"

#include "core/InputFileReader.h"
#include "core/PluginStateFormat.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/presets/VxMeessageWndw.h"
#include "gui/toolkit/EditorServices.h"
#include "gui/toolkit/RackPresetFiles.h"

VxRackFx_MainPanel::VxRackFx_MainPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager,
                                        FxRackOrder& rackOrder, FxModels& models, ScopeData* scopeData,
                                        juce::TimeSliceThread* scopeThread, juce::ValueTree rackTree)
    : stateTree (rackTree)
{
    setupHeaderButton (menuButton);
    VxStyleProperties::writeText (menuButton, "svgname", "menu");
    VxStyleProperties::writeNumber (menuButton, "scale", 0.8);
    menuButton.setTooltip ("Audio FX rack menu");
    menuButton.onClick = [this] { showRackMenu (&menuButton); };

    for (auto* b : { &lockButton, &bypassButton })
    {
        setupHeaderButton (*b);
        b->setLookAndFeel (&lockLook.get());
        b->setClickingTogglesState (true);
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff414141));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    }
    lockButton.setTooltip ("If lock is active, all plugged audio effects will ignore any main preset change");
    VxStyleProperties::writeNumber (lockButton, "reduce", 0.13);
    lockButton.setToggleState (isLocked(), juce::dontSendNotification);
    lockButton.onClick = [this]
    {
        if (stateTree.isValid())
            stateTree.setProperty ("audiofx_lock", lockButton.getToggleState() ? 1 : 0, nullptr);
    };

    bypassButton.setTooltip ("Audio FX Bypass switch");
    VxStyleProperties::writeNumber (bypassButton, "reduce", 0.01);
    if (state.getParameter ("byp_audiofx") != nullptr)
        bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "byp_audiofx",
                                                                                                   bypassButton);
    bypassButton.onStateChange = [this] { updateViewportEnablement(); };

    addAndMakeVisible (viewport);
    viewport.getHorizontalScrollBar().addListener (this);
    viewport.setScrollBarsShown (false, true, false, false);
    viewport.getHorizontalScrollBar().setAutoHide (false);
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffcccccc));

    content = std::make_unique<VxRackFX_RackContentPanel> (state, undoManager, rackOrder, models, scopeData, scopeThread, stateTree);
    viewport.setViewedComponent (content.get(), false);
    updateViewportEnablement();
}

VxRackFx_MainPanel::~VxRackFx_MainPanel()
{
    storeScrollPosition();
    stopTimer (0);
    viewport.getHorizontalScrollBar().removeListener (this);
    chooser.reset();
    bypassAttachment.reset();
    viewport.setViewedComponent (nullptr, false);
    content.reset();
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
        b->setLookAndFeel (nullptr);
}

void VxRackFx_MainPanel::setupHeaderButton (juce::TextButton& button)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&menuLook.get());
    button.setColour (juce::TextButton::buttonColourId, themeColour (29));
}

void VxRackFx_MainPanel::updateViewportEnablement()
{
    viewport.setEnabled (! bypassButton.getToggleState());
}

//==============================================================================
void VxRackFx_MainPanel::resized()
{
    if (content == nullptr)
        return;
    const float W = (float) getWidth(), H = (float) getHeight();
    auto area = juce::Rectangle<float> (0.0f, 0.0f, W, H)
                    .reduced (0.04f * H, juce::jlimit (1.0f, 10.0f, 0.065f * H));
    const float strip = juce::jmin (area.getWidth(), 0.1f * area.getHeight());
    area.removeFromRight (strip);
    rackArea = area;
    const float s = juce::jmax (2.0f, 0.045f * area.getHeight());

    const auto rounded = area.toNearestInt();
    const int required = content->layoutRow (rounded.withHeight (juce::jmax (0, rounded.getHeight() - (int) s)));
    viewport.setBounds (rounded);
    viewport.setScrollBarThickness ((int) s);
    if (required > rounded.getWidth())
        content->setBounds (rounded.getX(), rounded.getY(), required,
                            rounded.getHeight() - juce::jmin (rounded.getHeight(), (int) s));
    else
        content->setBounds (rounded.getX(), rounded.getY(), rounded.getWidth(), rounded.getHeight());

    backgroundPath.clear();
    backgroundPath.addRoundedRectangle (area.getX() - 4.0f, area.getY(), area.getWidth() + 8.0f, area.getHeight(), 3.0f,
                                        3.0f, true, false, true, true);
    tabArea = { area.getRight() + 4.0f, area.getY(), 0.102529f * area.getHeight(), 0.48f * area.getHeight() };
    backgroundPath.addRoundedRectangle (tabArea.getX(), tabArea.getY(), tabArea.getWidth(), tabArea.getHeight(), 3.0f,
                                        3.0f, false, true, false, true);

    const auto D = tabArea.reduced (1.0f).toNearestInt();
    const int n = juce::jmax (0, juce::jmin (D.getHeight(), (int) (0.66 * D.getHeight())));
    const int e = juce::jmax (0, (int) (0.095 * n));
    const int half = juce::jmax (0, juce::jmin (n, (int) (0.5 * n)));
    menuButton.setBounds (D.getX(), D.getY() + e, D.getWidth(), juce::jmax (0, D.getHeight() - n - 2 * e));
    lockButton.setBounds (D.getX(), D.getY() + D.getHeight() - n + e, D.getWidth(), juce::jmax (0, n - half - 2 * e));
    bypassButton.setBounds (D.getX(), D.getY() + D.getHeight() - half + e, D.getWidth(), juce::jmax (0, half - 2 * e));

    const double factor = stateTree.getProperty ("viewposfactorx").toString().getDoubleValue();
    const double safeFactor = std::isfinite (factor) ? juce::jlimit (0.0, 1.0, factor) : 0.0;
    viewport.setViewPosition ((int) (content->getWidth() * safeFactor), 0);
}

void VxRackFx_MainPanel::paint (juce::Graphics& g)
{
    g.setColour (themeColour (29));
    g.fillPath (backgroundPath);
}

void VxRackFx_MainPanel::applyColourTheme()
{
    if (content != nullptr)
    {
        content->themeIndex = themeIndex;
        content->applyColourTheme();
    }
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffcccccc));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::backgroundColourId, themeColour (51).brighter (0.12f));
    menuButton.setColour (juce::TextButton::buttonColourId, themeColour (29));
    menuButton.setColour (juce::TextButton::buttonOnColourId, themeColour (32).darker (1.0f));
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (32).brighter (2.0f));
    menuButton.setColour (juce::TextButton::textColourOnId, themeColour (32).darker (1.0f));
    for (auto* b : { &lockButton, &bypassButton })
    {
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff414141));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
        b->setColour (juce::TextButton::buttonColourId, themeColour (29));
    }
    repaint();
}

//==============================================================================
void VxRackFx_MainPanel::storeScrollPosition()
{
    const double x = content != nullptr && content->getWidth() > 0
                         ? (double) viewport.getViewPositionX() / (double) content->getWidth()
                         : 0.0;
    if (stateTree.isValid())
        stateTree.setProperty ("viewposfactorx", x, nullptr);
}

void VxRackFx_MainPanel::scrollBarMoved (juce::ScrollBar*, double)
{
    startTimer (0, 300);
}

void VxRackFx_MainPanel::timerCallback (int timerId)
{
    if (timerId != 0)
        return;
    stopTimer (0);
    storeScrollPosition();
}

void VxRackFx_MainPanel::itemDragMove (const SourceDetails& details)
{
    viewport.autoScroll (details.localPosition.x, details.localPosition.y, juce::jmax (10, (int) (0.08 * getWidth())),
                         5);
}

//==============================================================================
void VxRackFx_MainPanel::clearRackUnlessLocked()
{
    if (! isLocked() && content != nullptr)
        content->removeAllUnits();
}

void VxRackFx_MainPanel::refreshFromState()
{
    rebuildRack();
    updateViewportEnablement();
    lockButton.setToggleState (isLocked(), juce::dontSendNotification);
}

void VxRackFx_MainPanel::rebuildRack()
{
    if (content == nullptr)
        return;
    content->rebuildFromStoredOrder();
    content->setEnabled (false);
    content->setEnabled (true);
}

//==============================================================================
void VxRackFx_MainPanel::showRackMenu (juce::Button* button)
{
    auto* services = findEditorServices();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    if (editor.getWidth() <= 0 || editor.getHeight() <= 0)
        return;

    juce::PopupMenu menu;
    buildRackMenu (menu);
    menu.showMenuAsync (RackPresetFiles::rackMenuOptions (editor, button),
                        [safeThis = juce::Component::SafePointer<VxRackFx_MainPanel> (this)] (int result)
                        {
                            if (safeThis != nullptr && result > 0)
                                safeThis->handleRackMenuResult (result);
                        });
    if (button != nullptr)
        button->setState (juce::Button::buttonNormal);
}

void VxRackFx_MainPanel::buildRackMenu (juce::PopupMenu& menu)
{
    if (auto* services = findEditorServices())
        presetFolder = services->getAudioFxPresetFolder();

    if (presetFolder.isNotEmpty())
    {
        juce::PopupMenu presets;
        scanPresetFolder (presets, presetFolder);
        menu.addSubMenu ("Preset", presets, true);
    }
    RackPresetFiles::addRackMenuItems (menu, { saveItemId, saveAsItemId, openFolderItemId, setFolderItemId,
                                               deleteAllItemId, minimiseAllItemId, maximiseAllItemId });
}

void VxRackFx_MainPanel::scanPresetFolder (juce::PopupMenu& menu, const juce::String& folderText)
{
    RackPresetFiles::ScanRules rules;
    rules.subfolderTypes = juce::File::findDirectories;
    rules.subfolderFileTypes = juce::File::findFiles | juce::File::ignoreHiddenFiles;
    RackPresetFiles::scanFolder (menu, folderText, presetExtension, rules, firstPresetItemId, presetFiles,
                                 [this] (const juce::String& path) { return path == currentPresetPath; });
}

void VxRackFx_MainPanel::handleRackMenuResult (int id)
{
    switch (id)
    {
        case saveItemId:
            if (currentPresetPath.isNotEmpty() && presetFiles.contains (currentPresetPath))
            {
                pendingOverwrite = juce::File();
                if (content != nullptr)
                    content->showOverwriteDialog (&menuButton);
            }
            else
            {
                saveRackPresetAs (saveAsItemId);
            }
            return;
        case saveAsItemId: saveRackPresetAs (saveAsItemId); return;
        case openFolderItemId:
            if (presetFolder.isEmpty() || ! folderOpener.open (presetFolder))
                showPresetFolderNotFound();
            return;
        case setFolderItemId:
            RackPresetFiles::launchFolderChooser (chooser, presetExtension,
                                                  [safeThis = juce::Component::SafePointer<VxRackFx_MainPanel> (this)] (
                                                      const juce::Array<juce::File>& chosen)
                                                  {
                                                      if (safeThis != nullptr)
                                                          safeThis->onPresetFolderChosen (chosen);
                                                  });
            return;
        case deleteAllItemId:
            if (content != nullptr)
                content->removeAllUnits();
            currentPresetPath.clear();
            return;
        case minimiseAllItemId:
        case maximiseAllItemId:
            if (content != nullptr)
                content->setAllMinimised (id == minimiseAllItemId);
            return;
        default:
            if (juce::isPositiveAndBelow (id - firstPresetItemId, presetFiles.size()))
                loadRackPresetFile (id - firstPresetItemId);
            return;
    }
}

//==============================================================================
void VxRackFx_MainPanel::loadRackPresetFile (int index)
{
    if (! juce::isPositiveAndBelow (index, presetFiles.size()) || content == nullptr)
        return;
    const juce::File file (presetFiles[index]);
    if (! file.exists())
        return;

    // A file that does not parse completely never becomes the current preset.
    auto xml = InputFileReader::readXml (file, nullptr, PluginStateFormat::maxStateTextBytes);
    if (xml == nullptr)
    {
        showMessage ("Preset file could not be read");
        return;
    }
    currentPresetPath = file.getFullPathName();
    content->loadRackPreset (juce::ValueTree::fromXml (*xml));
}

void VxRackFx_MainPanel::saveRackPresetAs (int mode)
{
    if (mode == saveItemId && currentPresetPath.isNotEmpty())
    {
        const juce::File file (currentPresetPath);
        if (! file.getParentDirectory().isDirectory())
        {
            showFolderPermissionMessage();
            return;
        }
        writeRackPreset (file);
        return;
    }

    if (presetFolder.isEmpty() || ! juce::File (presetFolder).isDirectory())
    {
        showPresetFolderNotFound();
        return;
    }

    auto onChosen = [safeThis = juce::Component::SafePointer<VxRackFx_MainPanel> (this)] (const juce::File& chosen)
    {
        if (safeThis != nullptr)
            safeThis->onSaveFileChosen (chosen);
    };
    RackPresetFiles::launchSaveChooser (chooser, presetFolder, presetExtension, std::move (onChosen));
}

juce::File VxRackFx_MainPanel::finalPresetFile (const juce::File& chosen)
{
    return RackPresetFiles::completedFile (chosen, presetExtension);
}

void VxRackFx_MainPanel::onSaveFileChosen (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    if (! chosen.getParentDirectory().isDirectory())
    {
        showFolderPermissionMessage();
        return;
    }
    const auto target = finalPresetFile (chosen);
    if (target == juce::File() || target.isDirectory())
    {
        showMessage ("Not a valid preset name");
        return;
    }
    if (target.exists())
    {
        pendingOverwrite = target;
        if (overwriteQuestion)
            overwriteQuestion (target);
        else if (content != nullptr)
            content->showOverwriteDialog (&menuButton);
        return;
    }
    writeRackPreset (target);
}

void VxRackFx_MainPanel::answerSaveChoice (int choice)
{
    const auto pending = pendingOverwrite;
    pendingOverwrite = juce::File();

    if (pending != juce::File())
    {
        if (choice == 0)
            writeRackPreset (pending);
        else if (choice == 1)
            saveRackPresetAs (saveAsItemId);
        return;
    }
    if (choice == 0)
        saveRackPresetAs (saveItemId);
    else if (choice == 1)
        saveRackPresetAs (saveAsItemId);
}

std::unique_ptr<juce::XmlElement> VxRackFx_MainPanel::createRackPresetXml (const juce::String& name)
{
    juce::ValueTree tree ("AudioFxRack");
    if (content != nullptr)
    {
        for (auto* unit : content->plugged)
            unit->saveUnitState (tree);
        content->storeUnitOrder();
    }
    tree.setProperty ("fx_order", stateTree.getProperty ("fx_order"), nullptr);
    auto xml = tree.createXml();
    // The order goes first among the root's attributes.
    xml->removeAttribute ("fx_order");
    auto ordered = std::make_unique<juce::XmlElement> ("AudioFxRack");
    ordered->setAttribute ("fx_order", stateTree.getProperty ("fx_order").toString());
    ordered->setAttribute ("presetname", name);
    while (auto* child = xml->getFirstChildElement())
    {
        xml->removeChildElement (child, false);
        ordered->addChildElement (child);
    }
    return ordered;
}

bool VxRackFx_MainPanel::writeRackPreset (const juce::File& file)
{
    auto xml = createRackPresetXml (file.getFileNameWithoutExtension());
    const bool ok = xml != nullptr && RackPresetFiles::writeReplacing (*xml, file);
    if (! ok)
    {
        showMessage ("Preset could not be saved");
        return false;
    }
    currentPresetPath = file.getFullPathName();
    return true;
}

void VxRackFx_MainPanel::onPresetFolderChosen (const juce::Array<juce::File>& chosen)
{
    if (chosen.isEmpty() || chosen.getFirst() == juce::File())
        return;
    setPresetFolder (chosen.getFirst().getFullPathName());
}

void VxRackFx_MainPanel::setPresetFolder (const juce::String& folder)
{
    presetFolder = folder;
    if (auto* services = findEditorServices())
        services->setAudioFxPresetFolder (folder);
}

//==============================================================================
void VxRackFx_MainPanel::showPresetFolderNotFound()
{
    showMessage ("Preset folder not found");
}

void VxRackFx_MainPanel::showMessage (const juce::String& text)
{
    if (messageSink)
    {
        messageSink (text);
        return;
    }
    auto* services = findEditorServices();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    auto message = std::make_unique<VxMeessageWndw> (text, juce::Colour (0xff303030), juce::Colour (0xffdddddd));
    message->setSize ((int) (0.25 * editor.getHeight()), (int) (0.07 * editor.getHeight()));
    const auto area = editor.getLocalArea (&menuButton, menuButton.getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (message), area, &editor);
    box.setColour (VxCLAF_Base::callOutFillColourId, juce::Colour (0xff303030));
    box.setColour (VxCLAF_Base::callOutOutlineColourId, juce::Colour (0xffaaaaaa));
}

void VxRackFx_MainPanel::showFolderPermissionMessage()
{
    if (messageSink)
        messageSink ("Folder permission denied.");
    else if (auto* services = findEditorServices())
        services->showFolderPermissionMessage();
}
