/*
 * Gives an effect unit its header, menu, presets and reordering by drag and drop. Header buttons
 * and mouse events start the actions, and menu results arrive later in handleUnitMenuResult, which
 * passes them on. Steps that touch the rack look for its content among the parents with
 * findRackContent and are skipped while the unit sits outside a rack. Preset actions share the
 * folder, the file list and the current file; a scan must fill the list before an entry can be
 * loaded, because preset menu ids are positions in it.
 */
#include "gui/toolkit/VxMidiFxPanelBase.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/EditorServices.h"
#include "gui/toolkit/RackPresetFiles.h"
#include "gui/toolkit/VxRackContentHost.h"
#include "gui/toolkit/VxRackMainHost.h"

namespace
{
// Sizes come from `reference` while the menu opens inside `parent`. The two can differ: an audio
// unit's menu lives in the rack content but is scaled from the editor.
juce::PopupMenu::Options menuOptions (juce::Component& reference, juce::Component* parent, juce::Component* target,
                                      int columns)
{
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) ((float) reference.getWidth() * 0.06f))
        .withStandardItemHeight ((int) ((float) reference.getHeight() * 0.033f))
        .withMaximumNumColumns (columns)
        .withTargetComponent (target)
        .withParentComponent (parent);
}
} // namespace

VxMidiFxPanelBase::VxMidiFxPanelBase()
    : presetFlow ({ true, false, true }, makePresetHooks(), currentPresetFile, pendingOverwrite, presetChooser,
                  presetExtension)
{
    // A drag id is the prefix plus a rack id. The ids are added in order, so the position in the
    // list equals the rack id, and itemDropped relies on that.
    for (int i = 0; i < 10; ++i)
        midiDragIds.add ("midifx" + juce::String (i));
    for (int i = 0; i < 35; ++i)
        audioDragIds.add ("midifx" + juce::String (i));

    addAndMakeVisible (titleLabel);
    titleLabel.setLookAndFeel (&titleLook.get());
    titleLabel.setJustificationType (juce::Justification::centred);
    // Presses on the title pass through to the panel, where they can start a drag.
    titleLabel.setInterceptsMouseClicks (false, false);

    setupPowerButton();
    setupMinimiseButton();
    setupMenuButton();
    // Starts with the audio colours; useMidiFxColours switches to the other set.
    setHeaderColours (true);
}

VxMidiFxPanelBase::~VxMidiFxPanelBase()
{
    // The chooser's callback captures this unit, so it goes first. The power attachment goes while
    // its button still exists, and the children let go of the shared looks.
    presetChooser.reset();
    powerAttachment.reset();
    titleLabel.setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    minimiseButton.setLookAndFeel (nullptr);
    menuButton.setLookAndFeel (nullptr);
}

void VxMidiFxPanelBase::setupPowerButton()
{
    addAndMakeVisible (powerButton);
    powerButton.setButtonText ("Power");
    powerButton.setLookAndFeel (&headerButtonLook.get());
    powerButton.setClickingTogglesState (true);
    powerButton.setTooltip ("FX unit on/off");
    VxStyleProperties::writeText (powerButton, "svgname", "power");
    VxStyleProperties::writeNumber (powerButton, "scale", 0.85);
    // A click flips the toggle before onClick runs, so the handler reads the new state.
    powerButton.onClick = [this] { setUnitEnabled (powerButton.getToggleState()); };
}

void VxMidiFxPanelBase::setupMinimiseButton()
{
    addAndMakeVisible (minimiseButton);
    minimiseButton.setLookAndFeel (&headerButtonLook.get());
    minimiseButton.setTooltip ("Minimize FX panel");
    minimiseButton.setClickingTogglesState (true);
    VxStyleProperties::writeText (minimiseButton, "svgname", "minimize");
    VxStyleProperties::writeNumber (minimiseButton, "scale", 0.9);
    minimiseButton.onClick = [this] { onMinimiseClicked(); };
}

void VxMidiFxPanelBase::setupMenuButton()
{
    addAndMakeVisible (menuButton);
    menuButton.setLookAndFeel (&headerButtonLook.get());
    menuButton.setTooltip ("Menu: ");
    menuButton.setClickingTogglesState (false);
    VxStyleProperties::writeText (menuButton, "svgname", "menu");
    VxStyleProperties::writeNumber (menuButton, "scale", 0.8);
    menuButton.onClick = [this] { showUnitMenu (&menuButton); };
}

//==============================================================================
void VxMidiFxPanelBase::setHeaderColours (bool audio)
{
    // The header strip is painted in b as well, so the buttons blend into it.
    const auto a = themeColour (audio ? 43 : 32);
    const auto b = themeColour (audio ? 45 : 34);
    const auto r29 = themeColour (29);

    menuButton.setColour (juce::TextButton::buttonColourId, b);
    menuButton.setColour (juce::TextButton::buttonOnColourId, a.darker (1.0f));
    menuButton.setColour (juce::TextButton::textColourOffId, a.brighter (2.0f));
    menuButton.setColour (juce::TextButton::textColourOnId, a.darker (1.0f));

    minimiseButton.setColour (juce::TextButton::buttonColourId, b);
    minimiseButton.setColour (juce::TextButton::buttonOnColourId, r29);
    minimiseButton.setColour (juce::TextButton::textColourOnId, r29.brighter (1.9f));
    minimiseButton.setColour (juce::TextButton::textColourOffId,
                              audio && themeIndex == 0 ? b.darker (0.5f) : r29.darker (0.4f));

    powerButton.setColour (juce::TextButton::buttonColourId, b);
    powerButton.setColour (juce::TextButton::buttonOnColourId, r29);
    powerButton.setColour (juce::TextButton::textColourOffId, r29.darker (0.4f));
    powerButton.setColour (juce::TextButton::textColourOnId, r29.brighter (3.5f));

    titleLabel.setColour (juce::Label::backgroundColourId, b);
    titleLabel.setColour (juce::Label::textColourId, a.brighter (1.3f));
}

void VxMidiFxPanelBase::applyHeaderColours()
{
    // The buttons and the title hold copies of the theme colours, so this has to run again after a
    // theme change. The background needs no such call, as it reads the theme at each paint.
    setHeaderColours (isAudioRack);
}

void VxMidiFxPanelBase::useMidiFxColours()
{
    isAudioRack = false;
    setHeaderColours (false);
}

//==============================================================================
void VxMidiFxPanelBase::layoutHeader()
{
    // Splits the unit into a header strip on the left, with the buttons and the turned title, and
    // a body on the right. A minimised unit is all header. It has to run again when the size or
    // the minimise toggle changes, because painting and the drag handle use the paths and areas
    // stored here.
    const int W = getWidth();
    const int H = getHeight();
    const auto h = (float) H;

    headerPath.clear();
    bodyPath.clear();
    const int e = (int) (h * 0.023f);

    int stripX = 0;
    int strip = W;
    if (! minimiseButton.getToggleState())
    {
        // The strip is 11% of the height but no wider than the unit: a height of 290 gives 31.
        strip = juce::jmin (W, (int) (h * 0.11f));
        headerPath.addRoundedRectangle (0.0f, 0.0f, (float) strip, h, 4.0f, 4.0f, true, false, true, false);
        bodyPath.addRoundedRectangle ((float) strip, 0.0f, (float) (W - strip), h, 4.0f, 4.0f, false, true, false,
                                      true);
        headerArea = { 0.0f, 0.0f, (float) strip, h };
        bodyArea = juce::Rectangle<float> ((float) strip, 0.0f, (float) (W - strip), h).toNearestInt().toFloat();
    }
    else
    {
        // The header path stays empty here, and bodyArea keeps the value of the last expanded
        // layout.
        headerArea = { 0.0f, 0.0f, (float) W, h };
        bodyPath.addRoundedRectangle (0.0f, 0.0f, (float) W, h, 4.0f);
    }

    // With a height of 290 and a strip of 31, the inset is 1, the buttons are 29 square and the
    // margin e is 6. Power sits at y = 6, minimise at 6 + 29 + 10 = 45 and menu at 290 - 29 - 6 =
    // 255. Strips narrower than 10 have no inset.
    const int inset = juce::jmin (1, (int) (0.1 * strip));
    const int side = juce::jmax (0, strip - 2 * inset);
    const int x = stripX + inset;
    powerButton.setBounds (x, e, side, side);
    minimiseButton.setBounds (x, e + side + juce::jmax ((int) (h * 0.035f), 2), side, side);
    menuButton.setBounds (x, H - side - e, side, side);

    // Turns the title a quarter counterclockwise, so it reads from bottom to top. The bounds below
    // apply before the turn, which is why their width is the unit's height and their height is
    // that of a button.
    titleLabel.setTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, h * 0.075f,
                                                              h * 0.5f));
    titleLabel.setBounds ((int) (h * -0.49f), (int) (h * 0.433f), H, side);
}

void VxMidiFxPanelBase::paintBackground (juce::Graphics& g)
{
    const auto b = themeColour (isAudioRack ? 45 : 34);
    const auto a = themeColour (isAudioRack ? 43 : 32);

    // This colour stays visible in the corners outside the rounded shapes.
    g.fillAll (themeColour (29));
    // A minimised unit is one rounded shape in the header colour, with no body.
    if (minimiseButton.getToggleState())
    {
        g.setColour (b);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 4.0f);
        return;
    }
    if (! headerPath.isEmpty())
    {
        g.setColour (b);
        g.fillPath (headerPath);
    }
    if (! bodyPath.isEmpty())
    {
        g.setColour (a);
        g.fillPath (bodyPath);
    }
}

void VxMidiFxPanelBase::paintDragHighlight (juce::Graphics& g)
{
    // Set while an accepted unit hovers over this one, and cleared when it leaves or is dropped.
    if (! dragHighlight)
        return;
    g.setColour (juce::Colour (0xe6e6e054));
    g.drawRect (getLocalBounds().toFloat(), juce::jmax ((float) getHeight() * 0.03f, 2.0f));
}

void VxMidiFxPanelBase::enablementChanged()
{
    repaint();
}

//==============================================================================
void VxMidiFxPanelBase::restoreHeaderState (const juce::ValueTree& state)
{
    // A missing property leaves its button as it is. A changed state is sent as a notification so
    // that onClick runs and the unit follows, as after a click.
    if (state.hasProperty (powerStateKey))
        powerButton.setToggleState ((int) state.getProperty (powerStateKey) != 0, juce::sendNotification);
    if (state.hasProperty (minimisedKey))
        minimiseButton.setToggleState ((int) state.getProperty (minimisedKey) != 0, juce::sendNotification);
}

void VxMidiFxPanelBase::attachPowerButton (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // The old binding goes before a new one is made. An unknown id leaves the button unattached
    // but is still stored on it.
    powerAttachment.reset();
    if (state.getParameter (id) != nullptr)
        powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, powerButton);
    powerButton.setParameterId (id);
}

std::unique_ptr<juce::XmlElement> VxMidiFxPanelBase::getUnitState (const juce::String&)
{
    return std::make_unique<juce::XmlElement> (juce::String());
}

//==============================================================================
VxRackContentHost* VxMidiFxPanelBase::findRackContent (juce::Component** contentComponent) const
{
    // A host of the other kind of rack is passed over and the climb goes on. The component is
    // handed back separately because callers need its parent and bounds, which the host interface
    // is not asked for.
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* host = dynamic_cast<VxRackContentHost*> (c))
            if (host->holdsAudioUnits() == isAudioRack)
            {
                if (contentComponent != nullptr)
                    *contentComponent = c;
                return host;
            }
    return nullptr;
}

void VxMidiFxPanelBase::relayoutRack()
{
    juce::Component* contentComponent = nullptr;
    auto* content = findRackContent (&contentComponent);
    if (content == nullptr)
        return;

    // A main host further up is preferred: its scroll position is stored before its resized lays
    // everything out again. Without one, the content lays out its units within its own bounds.
    for (auto* c = contentComponent->getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* main = dynamic_cast<VxRackMainHost*> (c))
        {
            main->storeScrollPosition();
            c->resized();
            return;
        }
    content->layoutUnits (contentComponent->getLocalBounds());
}

void VxMidiFxPanelBase::onMinimiseClicked()
{
    // Reached through the button's onClick, so a double click or a restored state that flips the
    // toggle runs this too.
    auto* content = findRackContent();
    if (content == nullptr)
        return;
    relayoutRack();
    content->storeUnitOrder();
}

void VxMidiFxPanelBase::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The notification runs onClick, which lays the rack out again.
    if (e.getNumberOfClicks() > 1)
        minimiseButton.setToggleState (! minimiseButton.getToggleState(), juce::sendNotification);
}

//==============================================================================
void VxMidiFxPanelBase::showUnitMenu (juce::Button* button)
{
    juce::Component* reference = nullptr;
    juce::Component* parent = nullptr;
    auto* services = findEditorServices();
    auto* editor = services != nullptr ? &services->getEditorComponent() : nullptr;

    // An audio unit needs its rack content as the menu's parent and falls back to it for the sizes
    // when there is no editor. The other kind needs the editor for both.
    if (isAudioRack)
    {
        juce::Component* contentComponent = nullptr;
        if (findRackContent (&contentComponent) == nullptr)
            return;
        reference = editor != nullptr ? editor : contentComponent;
        parent = contentComponent;
    }
    else
    {
        if (editor == nullptr)
            return;
        reference = editor;
        parent = editor;
    }

    // Zero sizes would give a menu without width or item height.
    if (reference->getWidth() <= 0 || reference->getHeight() <= 0)
        return;

    juce::PopupMenu menu;
    buildUnitMenu (menu);

    // The unit may be deleted while the menu is open.
    juce::Component::SafePointer<VxMidiFxPanelBase> safeThis (this);
    menu.showMenuAsync (menuOptions (*reference, parent, button, 16),
                        [safeThis] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleUnitMenuResult (result);
                        });
    if (button != nullptr)
        button->setState (juce::Button::buttonNormal);
}

void VxMidiFxPanelBase::buildUnitMenu (juce::PopupMenu& menu)
{
    // This section also scans the folder, so presetFiles matches the preset ids shown in this
    // menu.
    if (hasUnitPresets())
        addPresetSection (menu);
    menu.addItem (initialiseUnitItemId, "Initialize");
    menu.addSeparator();
    menu.addItem (deleteItemId, "Delete This FX");
}

void VxMidiFxPanelBase::handleUnitMenuResult (int id)
{
    switch (id)
    {
        case initialiseUnitItemId: initialiseUnit(); return;
        case deleteItemId: deleteUnit(); return;
        case copyArpToSecondItemId: copyArpUnit (true); return;
        case copyArpToFirstItemId: copyArpUnit (false); return;
        case saveItemId:
            // The flow tells the lambda whether to write over the current file, and the answer
            // becomes one of the two save actions.
            presetFlow.saveFromMenu (presetFiles, [this] (bool overCurrent)
                                     { saveUnitPreset (overCurrent ? saveItemId : saveAsItemId); });
            return;
        case saveAsItemId: saveUnitPreset (saveAsItemId); return;
        case openFolderItemId:
            if (FolderOpener::isOpenableFolder (presetFolder))
                folderOpener.open (presetFolder);
            else
                showFolderNotFound();
            return;
        case setFolderItemId:
            // Kept as a member because the chooser must outlive this call while its window is
            // open.
            presetChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder");
            presetChooser->launchAsync (juce::FileBrowserComponent::openMode
                                            | juce::FileBrowserComponent::canSelectDirectories,
                                        [this] (const juce::FileChooser& chooser) { onUnitPresetFolderChosen (chooser); });
            return;
        default:
            // Ids from here on are positions in presetFiles: firstPresetItemId + 3 loads entry 3.
            // The fixed ids are matched first, so one inside this range would hide a preset.
            if (id >= firstPresetItemId)
                loadUnitPreset (id - firstPresetItemId);
            return;
    }
}

void VxMidiFxPanelBase::deleteUnit()
{
    // This unit is still used after removeUnit returns, so removing it from the rack must not
    // destroy it. It is initialised even when no rack is found.
    if (auto* content = findRackContent())
        content->removeUnit (rackId());
    initialiseUnit();
}

void VxMidiFxPanelBase::showDeleteMenu()
{
    auto* services = findEditorServices();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    if (editor.getWidth() <= 0 || editor.getHeight() <= 0)
        return;

    juce::PopupMenu menu;
    menu.addItem (deleteItemId, "Delete This FX");
    juce::Component::SafePointer<VxMidiFxPanelBase> safeThis (this);
    // Opens at the minimise button and answers to the same item id as the full menu.
    menu.showMenuAsync (menuOptions (editor, &editor, &minimiseButton, 2),
                        [safeThis] (int result)
                        {
                            if (safeThis != nullptr && result == deleteItemId)
                                safeThis->deleteUnit();
                        });
}

//==============================================================================
void VxMidiFxPanelBase::mouseDown (const juce::MouseEvent& e)
{
    // A right press on a deletable unit opens the menu and starts no drag; on other units it goes
    // on to the drag check.
    if (juce::ModifierKeys::getCurrentModifiers().isRightButtonDown() && deletable)
    {
        showDeleteMenu();
        return;
    }
    startUnitDrag (e);
}

void VxMidiFxPanelBase::mouseDrag (const juce::MouseEvent& e)
{
    startUnitDrag (e);
}

void VxMidiFxPanelBase::mouseUp (const juce::MouseEvent&)
{
    // Ends the repeated drag events that startUnitDrag switched on.
    beginDragAutoRepeat (0);
}

bool VxMidiFxPanelBase::isInDragHandle (juce::Point<float> p) const
{
    // The handle is the header without the height of one button at its bottom end, where the menu
    // button sits. A header 290 high with a button of 29 can be grabbed from y = 0 up to 261.
    const float handleHeight = juce::jmax (headerArea.getHeight() - (float) menuButton.getHeight(), 0.0f);
    return p.x >= headerArea.getX() && p.x < headerArea.getRight() && p.y >= headerArea.getY()
           && p.y < headerArea.getY() + handleHeight;
}

juce::String VxMidiFxPanelBase::ownDragId() const
{
    return "midifx" + juce::String (rackId());
}

void VxMidiFxPanelBase::startUnitDrag (const juce::MouseEvent& e)
{
    // The button must be held for more than 40 ms, so a quick click does not pick the unit up. The
    // press itself comes too early, and mouseDrag tries again.
    if ((e.eventTime - e.mouseDownTime).inMilliseconds() <= 40)
        return;
    if (! isInDragHandle (e.position))
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Drag events keep coming while a unit is dragged, so a running drag must not be started
    // again.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    const int W = getWidth();
    const int H = getHeight();
    // The drag picture is 80% of the unit in each direction. A tiny unit would give an empty image
    // and is not dragged.
    const int iw = (int) (W * 0.8);
    const int ih = (int) (H * 0.8);
    if (iw <= 0 || ih <= 0)
        return;

    auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    auto image = snapshot.rescaled (iw, ih);
    image.multiplyAllAlphas (0.68f);
    // Places the picture's top left corner relative to the mouse: a unit of 400 by 100 gives (-80,
    // -50).
    const juce::Point<int> offset (-(int) (W * 0.2), -(int) (H * 0.5));

    container->startDragging (ownDragId(), this, juce::ScaledImage (image), false, &offset);
    // Drag events now repeat about every 2 ms even while the mouse rests, until mouseUp.
    beginDragAutoRepeat (2);
}

bool VxMidiFxPanelBase::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    const auto& ids = isAudioRack ? audioDragIds : midiDragIds;
    // A unit refuses its own id, so it cannot be dropped on itself.
    return ids.contains (description) && description != ownDragId();
}

void VxMidiFxPanelBase::itemDragEnter (const SourceDetails&)
{
    dragHighlight = true;
    repaint();
}

void VxMidiFxPanelBase::itemDragExit (const SourceDetails&)
{
    dragHighlight = false;
    repaint();
}

void VxMidiFxPanelBase::itemDropped (const SourceDetails& details)
{
    dragHighlight = false;
    repaint();

    const auto& ids = isAudioRack ? audioDragIds : midiDragIds;
    // The list position is the rack id of the dragged unit, or -1 for an unknown description.
    const int n = ids.indexOf (details.description.toString());
    if (n < 0 || (! isAudioRack && n > 8))
        return;

    auto* content = findRackContent();
    if (content == nullptr)
        return;

    auto& units = content->getPluggedUnits();
    if (units.size() > 1)
    {
        // Finds the dragged unit by its rack id and swaps it with this one; the others keep their
        // places. With units A, B, C, D, dropping D on B gives A, D, C, B. If either is not found,
        // the order stays as it was.
        int from = -1;
        for (int i = 0; i < units.size(); ++i)
            if (units[i] != nullptr && units[i]->rackId() == n)
                from = i;
        const int to = units.indexOf (this);
        if (from >= 0 && to >= 0)
            units.swap (from, to);
        relayoutRack();
    }
    // Comes after the swap, so the new order is the one stored.
    content->storeUnitOrder();
}

//==============================================================================
void VxMidiFxPanelBase::copyProcessorPresetFolder()
{
    // Takes the folder from the services again before each scan, as another unit may have changed
    // it. Without services the folder known so far stays in use.
    if (! hasUnitPresets())
        return;
    if (auto* services = findEditorServices())
        presetFolder = unitId == scalerUnit ? services->getScalerPresetFolder() : services->getArpPresetFolder();
}

void VxMidiFxPanelBase::addPresetSection (juce::PopupMenu& menu)
{
    copyProcessorPresetFolder();

    if (presetFolder.isNotEmpty())
    {
        juce::PopupMenu presets;
        // Fills presetFiles along with the submenu.
        scanUnitPresets (presets, presetFolder);
        menu.addSubMenu ("Preset", presets, true);
    }
    menu.addSeparator();
    menu.addItem (saveItemId, "Save");
    menu.addItem (saveAsItemId, "Save as...");
    if (unitId == arpUnit)
    {
        menu.addSeparator();
        menu.addItem (copyArpToSecondItemId, "Copy Unit1 to Unit2");
        menu.addItem (copyArpToFirstItemId, "Copy Unit2 to Unit1");
    }
    menu.addSeparator();
    menu.addItem (openFolderItemId, "Open Preset Folder");
    menu.addItem (setFolderItemId, "Set Preset Folder");
    menu.addSeparator();
}

void VxMidiFxPanelBase::scanUnitPresets (juce::PopupMenu& menu, const juce::String& folderText)
{
    RackPresetFiles::ScanRules rules;
    // Links are not followed, so one that points back up the tree cannot make the scan go round in
    // circles.
    rules.followSymlinks = juce::File::FollowSymlinks::no;
    RackPresetFiles::scanFolder (menu, folderText, presetExtension, rules, firstPresetItemId, presetFiles,
                                 [this] (const juce::String& path)
                                 { return path.equalsIgnoreCase (currentPresetFile); });
}

void VxMidiFxPanelBase::loadUnitPreset (int index)
{
    // An index outside the list or an empty path loads nothing.
    if (! juce::isPositiveAndBelow (index, presetFiles.size()) || presetFiles[index].isEmpty())
        return;
    const juce::File file (presetFiles[index]);
    auto xml = presetFlow.read (file);
    // A file that cannot be read leaves the unit's state and title unchanged.
    if (xml == nullptr)
        return;

    loadUnitState (juce::ValueTree::fromXml (*xml));
    titleLabel.setText (file.getFileNameWithoutExtension(), juce::dontSendNotification);

    // The title goes to the rack content as a scale label, except in an audio rack.
    if (auto* content = findRackContent())
        if (! content->holdsAudioUnits())
            content->storeScaleLabel (titleLabel.getText(), false);
}

void VxMidiFxPanelBase::stepUnitPreset (bool next, const juce::String& currentFile, const juce::String& folder)
{
    // The folder is scanned again at each step so that the list follows the files on disk. The
    // menu built on the way is thrown away. The `folder` argument plays no part; presetFolder
    // decides.
    copyProcessorPresetFolder();
    juce::ignoreUnused (folder);

    if (presetFolder.isNotEmpty())
    {
        juce::PopupMenu scratch;
        scanUnitPresets (scratch, presetFolder);
    }

    const int n = presetFiles.size();
    if (n == 0)
        return;

    if (currentFile.isNotEmpty())
    {
        const int i = presetFiles.indexOf (currentFile);
        // Steps wrap around: with 5 presets, next from 4 goes to 0 and previous from 0 goes to 4.
        // A current file that is not in the list leads to entry 0 in both directions.
        if (i < 0)
            loadUnitPreset (0);
        else if (next)
            loadUnitPreset (i + 1 < n ? i + 1 : 0);
        else
            loadUnitPreset (i > 0 ? i - 1 : n - 1);
    }
    else
    {
        // With no current file, next starts at the first preset and previous at the last.
        loadUnitPreset (next ? 0 : n - 1);
    }
}

// Builds the callbacks through which the preset flow reaches this unit. They capture this and look
// up the rack when called, because the unit has no parent yet when the constructor makes them.
RackPresetFlow::Hooks VxMidiFxPanelBase::makePresetHooks()
{
    RackPresetFlow::Hooks hooks;
    hooks.createXml = [this] (const juce::String& name) { return getUnitState (name); };
    hooks.readXml = [this] (const juce::File& file) -> std::unique_ptr<juce::XmlElement>
    {
        // The rack content does the reading. Outside a rack the result is null, which
        // loadUnitPreset takes as a failed load.
        auto* content = findRackContent();
        return content != nullptr ? content->readPresetXml (file) : nullptr;
    };
    // The dialog does not block; the save goes on in handleSaveChoice once it is answered.
    hooks.askOverwrite = [this] (const juce::File&) { showOverwriteDialog (&menuButton); };
    hooks.folderNotFound = [this] { showFolderNotFound(); };
    hooks.permissionDenied = [this] { showFolderPermissionMessage(); };
    // A failed write shows the same message as a denied permission.
    hooks.writeFailed = [this] { showFolderPermissionMessage(); };
    return hooks;
}

void VxMidiFxPanelBase::handleSaveChoice (int choice)
{
    presetFlow.answerSaveChoice (choice, [this] (bool overCurrent)
                                 { saveUnitPreset (overCurrent ? saveItemId : saveAsItemId); });
}

bool VxMidiFxPanelBase::writeUnitPreset (juce::XmlElement& xml, const juce::File& file)
{
    // A folder cannot be replaced by a preset file.
    if (file.isDirectory())
        return false;
    return RackPresetFiles::writeReplacing (xml, file);
}

bool VxMidiFxPanelBase::writeUnitPresetFile (const juce::File& file)
{
    return presetFlow.write (file);
}

void VxMidiFxPanelBase::saveUnitPreset (int action)
{
    // An action other than saveItemId is passed on as false.
    presetFlow.save (action == saveItemId, presetFolder);
}

void VxMidiFxPanelBase::onUnitPresetSaveChosen (const juce::FileChooser& chooser)
{
    const auto results = chooser.getResults();
    // No result means the chooser was dismissed, and nothing is saved.
    if (! results.isEmpty())
        saveUnitPresetAs (results.getFirst());
}

void VxMidiFxPanelBase::saveUnitPresetAs (const juce::File& chosen)
{
    presetFlow.onSaveFileChosen (chosen);
}

void VxMidiFxPanelBase::onUnitPresetFolderChosen (const juce::FileChooser& chooser)
{
    // A dismissed chooser keeps the folder.
    const auto results = chooser.getResults();
    if (! results.isEmpty() && results.getFirst() != juce::File())
        setUnitPresetFolder (results.getFirst().getFullPathName());
}

void VxMidiFxPanelBase::setUnitPresetFolder (const juce::String& folder)
{
    // Kept in the unit first, so it holds even without services. The services then get it too, and
    // copyProcessorPresetFolder reads it back from there before the next scan.
    presetFolder = folder;
    if (! hasUnitPresets())
        return;
    if (auto* services = findEditorServices())
    {
        // Must choose by the same test as copyProcessorPresetFolder, or a folder would be stored
        // in one place and read from the other.
        if (unitId == scalerUnit)
            services->setScalerPresetFolder (folder);
        else
            services->setArpPresetFolder (folder);
    }
}

void VxMidiFxPanelBase::showFolderNotFound()
{
    if (auto* services = findEditorServices())
    {
        // Both sizes of the message come from the editor's width, so its shape stays the same at
        // any editor height.
        const int w = services->getEditorComponent().getWidth();
        services->showCallOutMessage ("Preset folder not found", juce::Colour (palette->getEntry (1074)),
                                      juce::Colour (palette->getEntry (1075)),
                                      (int) ((float) w * 0.19f), (int) ((float) w * 0.1f), *this);
    }
}

void VxMidiFxPanelBase::showFolderPermissionMessage()
{
    if (auto* services = findEditorServices())
        services->showFolderPermissionMessage();
}
