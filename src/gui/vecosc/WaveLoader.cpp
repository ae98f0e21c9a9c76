/*
 * Runs a folder browser in which a picked sound file is previewed and can be handed to the owning
 * panel. Left clicks, selection changes and key presses lead to updateFileInfo, which reads
 * highlightedFile, fills the three labels, shows the Load button and builds the path that paint
 * strokes. Folder changes go through setListedFolder, and bookmark changes end in saveBookmarks,
 * which keeps the list and the numbered settings properties in step. Layout comes before drawing:
 * resized sets drawingArea, on which both the gradient and the preview path depend.
 */
#include "gui/vecosc/WaveLoader.h"

#include "gui/toolkit/EditorServices.h"
#include "gui/vecosc/VecUnitWavePanel.h"

WaveLoader::WaveLoader (int theme, juce::ValueTree tree, VecUnitWavePanel* ownerPanel)
    : themeIndex (theme), settingsTree (tree), owner (ownerPanel)
{
    addAndMakeVisible (fileTree);

    // A missing property reads as an empty string, which is not an absolute path, so a first run
    // lists nothing here. The path test comes first because a juce::File must not be built from a
    // relative path.
    const auto last = settingsTree.getProperty ("lastdir").toString();
    if (juce::File::isAbsolutePath (last) && juce::File (last).isDirectory())
        setListedFolder (juce::File (last));

    fileTree.setLookAndFeel (&baseLook.get());
    fileTree.setColour (juce::TreeView::backgroundColourId, juce::Colour (0xff101010));
    fileTree.setColour (juce::TreeView::selectedItemBackgroundColourId,
                        palette->getColour (24, themeIndex).darker (0.1f).withAlpha ((juce::uint8) 64));
    fileTree.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId,
                        palette->getColour (24, themeIndex).darker (0.1f).withAlpha ((juce::uint8) 64));
    fileTree.setColour (juce::DirectoryContentsDisplayComponent::textColourId, juce::Colour (0xffc0c0c0));
    fileTree.addListener (this);
    fileTree.addKeyListener (this);
    fileTree.setOpenCloseButtonsVisible (false);
    scanThread.startThread();

    // There is no layout yet, so drawingArea is still empty; resized builds the gradient again
    // with real coordinates.
    buildGradient();

    // Bookmarks are numbered from 1 without gaps, so their highest number cannot exceed the
    // property count. With lastdir and bookmark1 to bookmark3 there are four properties, and k
    // runs to 4; the one name that is absent reads as empty and is skipped.
    for (int k = 1; k <= settingsTree.getNumProperties(); ++k)
    {
        const auto b = settingsTree.getProperty ("bookmark" + juce::String (k)).toString();
        if (b.isNotEmpty())
            bookmarks.add (b);
    }
    if (bookmarks.size() > 1)
        bookmarks.sort (false);

    // With no stored bookmark the factory folder becomes the first one and is saved at once.
    if (bookmarks.isEmpty())
    {
        const auto factory = VecUnitWavePanel::factoryWaveFolder();
        if (factory.isDirectory())
        {
            // An empty directory means that lastdir gave nothing usable; a restored folder is not
            // replaced.
            if (directoryList.getDirectory() == juce::File())
                setListedFolder (factory);
            bookmarks.add (factory.getFullPathName());
            saveBookmarks();
        }
    }

    // The label's own text holds the fixed caption, while its "labeltext" property holds the value
    // for the current file, which clearInfo and updateFileInfo rewrite.
    const std::pair<juce::Label*, const char*> labels[] = {
        { &nameLabel, "File Name" }, { &rateLabel, "Sample Rate" }, { &lengthLabel, "Sample Length" }
    };
    for (auto [label, caption] : labels)
    {
        addAndMakeVisible (*label);
        label->setText (caption, juce::dontSendNotification);
        label->setLookAndFeel (&labelLook.get());
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff101010));
        label->setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));
        label->getProperties().set ("fontsize", 0.55);
        label->getProperties().set ("fontface", "Medium");
        label->getProperties().set ("labeltext", "");
    }

    auto styleButton = [] (juce::TextButton& b)
    {
        b.getProperties().set ("fontsize", 0.67);
        b.getProperties().set ("bgcolor", "ff101010");
        b.getProperties().set ("outlinecolor", "ff505050");
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff101010));
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffc0c0c0));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
    };
    // Added hidden: updateFileInfo shows the button only after the highlighted file has been read
    // and accepted.
    addChildComponent (loadButton);
    styleButton (loadButton);
    loadButton.setLookAndFeel (&loadLook.get());
    loadButton.onClick = [this] { loadSelectedFile(); };

    // The lambdas capture this and are copied into the buttons' onClick; the buttons are members,
    // so the callbacks do not outlive the object.
    const std::tuple<juce::TextButton*, const char*, const char*, std::function<void()>> toolbar[] = {
        { &bookmarkButton, "bookmark", "Adds current selected folder to the bookmark", [this] { addBookmark(); } },
        { &menuButton, "menu", "Opens the menu", [this] { showBookmarkMenu(); } },
        { &upButton, "up", "Moves to the parent directory", [this] { goToParentFolder(); } },
        { &folderButton, "folder", "Opens a new folder", [this] { chooseFolder(); } },
    };
    for (const auto& [button, name, tip, action] : toolbar)
    {
        addAndMakeVisible (*button);
        styleButton (*button);
        button->setName (name);
        button->setTooltip (tip);
        button->setLookAndFeel (&toolbarLook.get());
        button->onClick = action;
    }

    addAndMakeVisible (closeButton);
    closeButton.setLookAndFeel (&closeLook.get());
    closeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffc0c0c0));
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff101010));
    closeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff414141));
    closeButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00000000));
    closeButton.onClick = [this]
    {
        // The enclosing box is looked up at click time, since this component has no parent while
        // its constructor runs. Outside a CallOutBox the click does nothing.
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    };
}

// Takes things down in dependency order: chooser, listeners, looks, tree, list and last the thread
// that scans for the list.
WaveLoader::~WaveLoader()
{
    folderChooser.reset();
    fileTree.removeListener (this);
    fileTree.removeKeyListener (this);
    for (auto* c : std::initializer_list<juce::Component*> { &fileTree, &nameLabel, &rateLabel, &lengthLabel, &loadButton, &bookmarkButton,
                                                           &menuButton, &upButton, &folderButton, &closeButton })
        c->setLookAndFeel (nullptr);
    // The tree and the list leave the thread before it stops.
    removeChildComponent (&fileTree);
    // The tree items go before the list is cleared, because they show entries of that list.
    fileTree.deleteRootItem();
    directoryList.clear();
    scanThread.removeAllClients();
    // Waits up to two seconds for a scan in progress to end.
    scanThread.stopThread (2000);
}

// The single place where the listed folder changes. Anything that is not an existing directory is
// ignored, so the present listing stays; the two flags ask for both folders and files.
void WaveLoader::setListedFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        directoryList.setDirectory (folder, true, true);
}

void WaveLoader::selectionChanged()
{
    // With nothing selected this is an empty File, for which updateFileInfo just clears the
    // labels, the preview and the Load button.
    highlightedFile = fileTree.getSelectedFile (0);
    updateFileInfo();
}

void WaveLoader::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    highlightedFile = file;
    // A right click offers the bookmark menu for folders only and returns before the file is read.
    if (e.mods.isRightButtonDown())
    {
        if (! file.isDirectory())
            return;
        juce::PopupMenu menu;
        menu.addItem (1, "Add bookmark");
        auto options = juce::PopupMenu::Options().withMousePosition();
        // Sizes follow the editor's width: at 1000 pixels the menu is at least 75 wide with items
        // 26 high. Without an editor the menu keeps its default size and parent.
        if (auto* editor = editorComponent())
            options = options.withParentComponent (editor)
                          .withMinimumWidth ((int) (0.075 * editor->getWidth()))
                          .withStandardItemHeight ((int) (0.026 * editor->getWidth()));
        // The menu answers later, when this browser may already be closed, so the callback holds a
        // SafePointer and its own copy of the file.
        juce::Component::SafePointer<WaveLoader> safe (this);
        menu.showMenuAsync (options, [safe, file] (int result)
                            {
                                if (safe != nullptr && result == 1)
                                    safe->addBookmarkFolder (file);
                            });
        return;
    }
    updateFileInfo();
}

// Folders are entered and remembered as lastdir for the next time the browser opens. A file is
// loaded only if highlightedFile exists and has a wave extension.
void WaveLoader::fileDoubleClicked (const juce::File& file)
{
    if (file.isDirectory())
    {
        setListedFolder (file);
        settingsTree.setProperty ("lastdir", file.getFullPathName(), nullptr);
        return;
    }
    if (highlightedFile.existsAsFile() && UserWaveformReader::hasWaveExtension (highlightedFile))
        loadSelectedFile();
}

bool WaveLoader::keyPressed (const juce::KeyPress&, juce::Component*)
{
    updateFileInfo();
    fileDoubleClicked (highlightedFile);
    // False leaves the key unconsumed, so the tree can still use it, for example to move the
    // selection.
    return false;
}

void WaveLoader::loadSelectedFile()
{
    // The owner is a SafePointer and reads as null once the panel is gone; a load then does
    // nothing.
    if (highlightedFile != juce::File() && ! highlightedFile.isDirectory() && owner != nullptr)
        owner->loadWaveFile (highlightedFile);
}

void WaveLoader::addBookmark()
{
    // A selected folder wins. With a file or nothing selected, the folder now being listed is
    // taken instead.
    auto f = fileTree.getSelectedFile (0);
    if (! f.isDirectory())
        f = directoryList.getDirectory();
    addBookmarkFolder (f);
}

void WaveLoader::addBookmarkFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    // Duplicates are refused by exact path, so adding the same folder twice changes neither the
    // list nor the settings.
    if (path.isEmpty() || ! folder.isDirectory() || bookmarks.contains (path))
        return;
    bookmarks.add (path);
    saveBookmarks();
}

void WaveLoader::showBookmarkMenu()
{
    juce::PopupMenu open, remove;
    // The item id carries the index: bookmark 3 gets 20003 in the open menu and 30003 in the
    // delete menu. Folders with equal names therefore still lead to the right entry.
    for (int i = 0; i < bookmarks.size(); ++i)
    {
        const auto name = juce::File (bookmarks[i]).getFileName();
        open.addItem (openBookmarkBase + i, name);
        remove.addItem (deleteBookmarkBase + i, name);
    }
    juce::PopupMenu menu;
    menu.addSubMenu ("My bookmarks", open);
    menu.addSeparator();
    menu.addSubMenu ("Delete bookmark", remove);
    menu.addSeparator();

    auto options = juce::PopupMenu::Options().withTargetComponent (&menuButton);
    if (auto* editor = editorComponent())
        options = options.withParentComponent (editor)
                      .withMinimumWidth ((int) (0.047 * editor->getWidth()))
                      .withStandardItemHeight ((int) (0.017 * editor->getWidth()));
    juce::Component::SafePointer<WaveLoader> safe (this);
    menu.showMenuAsync (options, [safe] (int result)
                        {
                            if (safe == nullptr)
                                return;
                            safe->handleBookmarkMenuResult (result);
                            // Reached for a dismissed menu too, so the button returns to its
                            // normal state whatever was chosen.
                            safe->menuButton.setState (juce::Button::buttonNormal);
                        });
}

void WaveLoader::handleBookmarkMenuResult (int id)
{
    // JUCE reports 0 when the menu is closed without a choice.
    if (id == 0)
        return;
    // The two id ranges are told apart by the delete base: 20003 opens index 3 and 30003 deletes
    // index 3. This holds while there are fewer than 10000 bookmarks.
    if (id < deleteBookmarkBase)
        openBookmark (juce::jmax (id - openBookmarkBase, 0));
    else
        deleteBookmark (juce::jmax (id - deleteBookmarkBase, 0));
}

void WaveLoader::openBookmark (int index)
{
    // The index is checked before the array is read, and the path before a File is made from it. A
    // bookmarked folder that no longer exists is then ignored by setListedFolder.
    if (juce::isPositiveAndBelow (index, bookmarks.size()) && juce::File::isAbsolutePath (bookmarks[index]))
        setListedFolder (juce::File (bookmarks[index]));
}

void WaveLoader::deleteBookmark (int index)
{
    if (! juce::isPositiveAndBelow (index, bookmarks.size()))
        return;
    // Later entries move down by one, so the stored numbers must be rewritten at once.
    bookmarks.remove (index);
    saveBookmarks();
}

void WaveLoader::goToParentFolder()
{
    // At a file system root JUCE returns the root itself, so the button just lists it again; an
    // empty directory gives an empty path and is stopped below.
    const auto parent = directoryList.getDirectory().getParentDirectory();
    if (parent.getFullPathName().isNotEmpty() && parent.isDirectory())
        setListedFolder (parent);
}

void WaveLoader::chooseFolder()
{
    // Kept in a member because the chooser must stay alive until its asynchronous callback; a
    // second call replaces the first chooser.
    folderChooser = std::make_unique<juce::FileChooser> ("", directoryList.getDirectory(), "", true);
    juce::Component::SafePointer<WaveLoader> safe (this);
    folderChooser->launchAsync (juce::FileBrowserComponent::canSelectDirectories,
                                [safe] (const juce::FileChooser& chooser)
                                {
                                    // Cancelling gives an empty File, which is not a directory, so
                                    // the listing stays as it was.
                                    if (safe != nullptr && chooser.getResult().isDirectory())
                                        safe->setListedFolder (chooser.getResult());
                                });
}

// Writes the sorted list as bookmark1, bookmark2 and so on, then removes leftovers from a longer
// list. After one of three is deleted, bookmark1 and bookmark2 are rewritten and bookmark3 is
// removed.
void WaveLoader::saveBookmarks()
{
    bookmarks.sort (false);
    for (int k = 1; k <= bookmarks.size(); ++k)
        settingsTree.setProperty ("bookmark" + juce::String (k), bookmarks[k - 1], nullptr);
    // Stops at the first absent number, which is enough because the numbering has no gaps.
    for (int k = bookmarks.size() + 1; settingsTree.hasProperty ("bookmark" + juce::String (k)); ++k)
        settingsTree.removeProperty ("bookmark" + juce::String (k), nullptr);
}

juce::String WaveLoader::displayName (const juce::File& file)
{
    const auto name = file.getFileName();
    const int dot = name.lastIndexOfChar ('.');
    // Cuts at the last dot only: "pad.v2.wav" becomes "pad.v2". A name without a dot, or with its
    // only dot in front such as ".wav", is kept whole.
    return dot > 0 ? name.substring (0, dot) : name;
}

void WaveLoader::clearInfo()
{
    loadButton.setVisible (false);
    previewPath.clear();
    for (auto* l : { &nameLabel, &rateLabel, &lengthLabel })
    {
        l->getProperties().set ("labeltext", "");
        // Changing a property does not redraw a component, so the repaint is asked for here.
        l->repaint();
    }
}

// Starts from a cleared state, so a folder, a missing file or a failed read leaves no values from
// the previous file and no Load button.
void WaveLoader::updateFileInfo()
{
    clearInfo();

    if (highlightedFile.existsAsFile())
    {
        // The same checks as the strip's loader: what shows a Load button loads.
        const auto result = reader.read (highlightedFile);
        if (result.ok() && result.fileLength >= UserWaveformReader::minFileLength)
        {
            nameLabel.getProperties().set ("labeltext", displayName (highlightedFile));
            rateLabel.getProperties().set ("labeltext", juce::String (result.sampleRate) + " Hz");
            lengthLabel.getProperties().set ("labeltext", juce::String (result.fileLength) + " samples");
            for (auto* l : { &nameLabel, &rateLabel, &lengthLabel })
                l->repaint();
            loadButton.setVisible (true);

            // The file's own first channel, as read.
            const int length = juce::jmin ((int) result.signal.size(), previewBuffer.getNumSamples());
            // Clears what a longer earlier file would leave behind the new samples.
            previewBuffer.clear();
            previewBuffer.copyFrom (0, 0, result.signal.data(), length);
            // Spreads the samples over x from 0 to 1: five samples give a step of 0.25. The test
            // also keeps a single sample from dividing by zero.
            const float step = length - 1 > 1 ? 1.0f / (float) (length - 1) : 1.0f;
            for (int i = 0; i < length; ++i)
            {
                const float x = (float) i * step;
                // Screen y grows downwards, so the value is flipped: sample 1 gives 0, sample 0
                // gives 0.5 and sample -1 gives 1.
                const float y = 1.0f - (previewBuffer.getSample (0, i) + 1.0f) * 0.5f;
                if (i == 0)
                    previewPath.startNewSubPath (x, y);
                else
                    previewPath.lineTo (x, y);
            }
            const auto b = previewPath.getBounds();
            // Proportions are kept, so a quiet wave stays low: bounds of 1 by 0.5 in a square area
            // of 100 become 100 by 50. With an empty drawingArea the path stays unscaled until
            // resized calls this method again.
            if (! drawingArea.isEmpty() && b.getWidth() > 0.0f && b.getHeight() > 1.0e-6f)
                previewPath.applyTransform (previewPath.getTransformToScaleToFit (drawingArea, true, juce::Justification::centred));
            else if (! drawingArea.isEmpty() && b.getWidth() > 0.0f)
                previewPath.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                                                .scaled (drawingArea.getWidth() / b.getWidth(), 1.0f)
                                                .translated (drawingArea.getX(), drawingArea.getCentreY()));
        }
    }
    repaint();
}

// Gives the menus their parent and size reference, or null when the panel is gone or has no editor
// services.
juce::Component* WaveLoader::editorComponent() const
{
    if (owner != nullptr)
        if (auto* services = owner->findEditorServices())
            return &services->getEditorComponent();
    return nullptr;
}

void WaveLoader::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff101010));
    g.setColour (juce::Colour (0xff505050));
    g.strokePath (framePath, juce::PathStrokeType (1.0f));
    if (! previewPath.isEmpty())
    {
        g.setGradientFill (waveGradient);
        g.strokePath (previewPath, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    if (! separatorPath.isEmpty())
    {
        g.setColour (juce::Colour (0xff606060));
        g.strokePath (separatorPath, juce::PathStrokeType (0.5f));
    }
}

// The gradient reaches a tenth of the width past each side: an area from x 10 to 110 gives 0 to
// 120. Its ends have the colour that paint fills the background with, so the wave dims towards
// both edges and is brightest in the middle. Call it again whenever drawingArea changes.
void WaveLoader::buildGradient()
{
    const auto c = palette->getColour (24, themeIndex);
    const auto a = drawingArea;
    waveGradient = juce::ColourGradient (juce::Colour (0xff101010), a.getX() - 0.1f * a.getWidth(), a.getCentreY(),
                                         juce::Colour (0xff101010), a.getRight() + 0.1f * a.getWidth(), a.getCentreY(), false);
    waveGradient.addColour (0.125, c.darker (0.6f));
    waveGradient.addColour (0.875, c.darker (0.6f));
    waveGradient.addColour (0.25, c.darker (0.35f));
    waveGradient.addColour (0.75, c.darker (0.35f));
    waveGradient.addColour (0.5, c.brighter (0.5f));
}

// Places the tree and toolbar in the left 55 percent, and the preview, labels and buttons to the
// right, inside a 2 pixel margin. At 604 by 404, W is 600, H is 400, tw is 330 and th is 32.
void WaveLoader::resized()
{
    const int W = juce::jmax (getWidth() - 4, 0), H = juce::jmax (getHeight() - 4, 0);
    const int tw = (int) (0.55f * (float) W);
    const int th = (int) (0.08f * (float) H);
    // The gap under the toolbar is 15 percent of its height, at least 2 pixels but never more than
    // th: for th 32 it is 4.
    const int g = juce::jlimit (juce::jmin (2, th), th, (int) (0.15f * (float) th));

    separatorPath.clear();
    separatorPath.addLineSegment ({ (float) (tw + 4), 2.0f, (float) (tw + 4), (float) (H + 2) }, 1.0f);
    separatorPath.addLineSegment ({ 2.0f, (float) (th - g + 2), (float) (tw + 2), (float) (th - g + 2) }, 1.0f);

    const int bh = juce::jmax (th - g - 3, 0);
    const int bw = (int) (1.1f * (float) bh);
    const int m = (int) (0.03f * (float) tw);
    menuButton.setBounds (m + 2, 3, bw, bh);
    bookmarkButton.setBounds (tw / 2 + 2 - bw / 2, 3, bw, bh);
    folderButton.setBounds (tw - m + 2 - bw, 3, bw, bh);
    // Placed from folderButton, so that button's bounds must be set first.
    upButton.setBounds (folderButton.getX() - (int) (0.5f * (float) bw) - bw, 3, bw, bh);

    fileTree.setBounds (2, th + 2, tw, juce::jmax (H - th, 0));

    const int R = juce::jmax (W - tw - 2, 0);
    const int side = (int) (0.6f * (float) H);
    // The square frame takes 60 percent of the height and is centred in the right part: with R 268
    // and side 240 it starts at x 348, before the 7 percent inset.
    auto frame = juce::Rectangle<float> ((float) (tw + 4) + ((float) R - (float) side) * 0.5f, 2.0f, (float) side, (float) side);
    frame = frame.reduced (0.07f * (float) side);
    framePath.clear();
    framePath.addRectangle (frame);
    drawingArea = frame.reduced (0.1f * frame.getWidth(), 0.1f * frame.getHeight());

    const int lx = tw + 4 + (int) (0.055f * (float) R);
    const int lw = juce::jmax (R - 2 * (int) (0.055f * (float) R), 0);
    const int belowY = side + 3;
    const int B = juce::jmax (H - side - 2, 0);
    const int labelsArea = (int) (0.65f * (float) B);
    const int lh = (int) (0.3f * (float) labelsArea);
    // Centres three labels and two gaps of 2 pixels in their area: with lh 30 they need 94 of 102
    // pixels, so they start 4 below belowY.
    const int labelsTop = belowY + (labelsArea - (3 * lh + 4)) / 2;
    nameLabel.setBounds (lx, labelsTop, lw, lh);
    rateLabel.setBounds (lx, labelsTop + lh + 2, lw, lh);
    lengthLabel.setBounds (lx, labelsTop + 2 * (lh + 2), lw, lh);

    const int rest = B - labelsArea;
    const int restTop = belowY + labelsArea + (int) (0.1f * (float) rest);
    const int restH = juce::jmax (rest - (int) (0.1f * (float) rest), 0);
    const int insetX = (int) (0.26f * (float) lw), insetY = (int) (0.23f * (float) restH);
    loadButton.setBounds (lx + insetX, restTop + insetY, juce::jmax (lw - 2 * insetX, 0), juce::jmax (restH - 2 * insetY, 0));

    // The close button is a square derived from the Load button's height, which must be set
    // before. The factor 1.3 leaves a margin of about 0.3 of its side at the right and bottom
    // edges.
    const int s = loadButton.getHeight() - 2 * (int) (0.1f * (float) loadButton.getHeight());
    closeButton.setBounds (getWidth() - (int) (1.3f * (float) s), getHeight() - (int) (1.3f * (float) s), juce::jmax (s, 0), juce::jmax (s, 0));

    buildGradient();
    // The preview path is stored in screen coordinates, so the file is read again to fit it to the
    // new drawingArea.
    if (highlightedFile.existsAsFile())
        updateFileInfo();
}
