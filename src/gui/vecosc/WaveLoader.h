/*
 * Declares a browser component that combines a background folder scan, a file preview and a
 * bookmark list. The tree reports to the class through listener callbacks, the buttons through
 * lambdas, and the results are kept in shared state: the highlighted file, the preview path and
 * the settings tree. Members are ordered so that what others refer to is built first and destroyed
 * last.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_BookmarkMenuButton.h"
#include "gui/laf/VxCLAF_CloseButton.h"
#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/laf/VxCLAF_WaveLoaderLabel.h"
#include "gui/vecosc/UserWaveformReader.h"

#include "gui/vecosc/VecUnitWavePanel.h"

// The waveform browser of one wave strip: a folder tree (listed on its own
// "audio file preview" thread), the highlighted file's waveform, name, rate
// and length, and bookmarked folders kept in the settings tree. Loading hands
// the file back to the strip, which validates and installs it.
class WaveLoader : public juce::Component,
                   public juce::FileBrowserListener,
                   public juce::ChangeListener,
                   public juce::KeyListener
{
public:
    // The ids from here up to deleteBookmarkBase open a bookmark and those from there on delete
    // one; the distance of 10000 limits how many bookmarks stay distinct.
    static constexpr int openBookmarkBase = 20000;
    static constexpr int deleteBookmarkBase = 30000;

    WaveLoader (int themeIndex, juce::ValueTree settingsTree, VecUnitWavePanel* owner);
    ~WaveLoader() override;

    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& e) override;
    void fileDoubleClicked (const juce::File& file) override;
    // Pure virtual in FileBrowserListener, so a body is required even though nothing reacts to it.
    void browserRootChanged (const juce::File&) override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Component::keyPressed;

    void loadSelectedFile();
    void addBookmark();
    void addBookmarkFolder (const juce::File& folder);
    void showBookmarkMenu();
    void handleBookmarkMenuResult (int id);
    void openBookmark (int index);
    void deleteBookmark (int index);
    void goToParentFolder();
    void chooseFolder();
    void saveBookmarks();
    void setListedFolder (const juce::File& folder);
    juce::File getListedFolder() const { return directoryList.getDirectory(); }
    void updateFileInfo();

    void paint (juce::Graphics& g) override;
    void resized() override;

    static juce::String displayName (const juce::File& file);

    // The looks are declared before the components that use them, so they are still alive while
    // those are destroyed.
    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    juce::SharedResourcePointer<VxCLAF_WaveLoaderLabel> labelLook;
    juce::SharedResourcePointer<VxCLAF_FlatButton> loadLook;
    juce::SharedResourcePointer<VxCLAF_BookmarkMenuButton> toolbarLook;
    juce::SharedResourcePointer<VxCLAF_CloseButton> closeLook;
    juce::SharedResourcePointer<GuiColourPalette> palette;

    // The thread, the list and the tree must stay in this order: the list is built with a
    // reference to the thread, and the tree with one to the list.
    juce::TimeSliceThread scanThread { "audio file preview" };
    juce::DirectoryContentsList directoryList { nullptr, scanThread };
    juce::FileTreeComponent fileTree { directoryList };
    UserWaveformReader reader;
    // The file that the labels, the preview and loading refer to; it is empty until something is
    // clicked or selected.
    juce::File highlightedFile;
    juce::AudioBuffer<float> previewBuffer { 1, UserWaveformReader::tableSize };
    juce::Label nameLabel, rateLabel, lengthLabel;
    juce::TextButton loadButton { "Load" };
    juce::TextButton bookmarkButton, menuButton, upButton, folderButton;
    juce::TextButton closeButton { "Close" };
    juce::Path previewPath, framePath, separatorPath;
    // The area inside the frame, set by resized; it is empty before the first layout.
    juce::Rectangle<float> drawingArea;
    juce::ColourGradient waveGradient;
    int themeIndex = 0;
    // Full paths in the order of the menu items; menu ids are offsets into this array.
    juce::StringArray bookmarks;
    // A ValueTree is a handle to shared data, so properties set here reach the other holders of
    // the same tree.
    juce::ValueTree settingsTree;
    // The strip may go with the editor while the box is still open.
    juce::Component::SafePointer<VecUnitWavePanel> owner;
    std::unique_ptr<juce::FileChooser> folderChooser;

private:
    void clearInfo();
    void buildGradient();
    juce::Component* editorComponent() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveLoader)
};
