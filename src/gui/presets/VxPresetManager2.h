#pragma once

#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_SvgButton2.h"
#include "gui/presets/VxListBox.h"
#include "gui/presets/VxListBoxModel.h"
#include "gui/toolkit/OneShotCallback.h"
#include "gui/toolkit/VxGuiBase.h"

#include "core/PresetBrowserState.h"
#include "core/PresetFileRewriter.h"
#include "platform/FreedesktopTrash.h"

#include <array>
#include <functional>
#include <optional>

// The preset browser: the presets below the preset root, filtered by the
// Folder, Category, Author and Rating columns; a click or key on a preset
// loads it, "Edit" rewrites its metadata (and name), "Trash" moves it to the
// trash. The scan and the column selections live in the processor's
// PresetBrowserState, so a browser built again shows them without reading a
// file unless the preset folder changed since. Message thread only.
class VxPresetManager2 : public VxGuiBase
{
public:
    enum Column
    {
        folderColumn = 0,
        categoryColumn = 1,
        authorColumn = 2,
        ratingColumn = 3,
        presetColumn = 4
    };

    static constexpr int folderTagBase = 200000;
    static constexpr int categoryTagBase = 100000;
    static constexpr int authorTagBase = 300000;
    static constexpr int ratingTagBase = 400000;

    // Presets one scan reads at most.
    static constexpr int maxPresetFiles = 100000;

    VxPresetManager2 (juce::ValueTree presetInfo, const juce::String& presetRoot, PresetBrowserState* browserState);
    ~VxPresetManager2() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleSaveChoice (int choice) override;

    // Database.
    void refreshLists();
    void rebuildAll();
    // Rescans when the editor's preset folder is not the one the rows were read from.
    void followPresetLocation();
    void scanPresetFolders (const juce::String& root, PresetScan& scan);
    void readFolderPresets (const juce::File& folder, std::vector<PresetEntry>& list);
    static void buildFilterRows (PresetScan& scan);
    static void assignFilterTags (PresetScan& scan);
    // Makes `scan` the one the lists show and the processor keeps.
    void showScan (std::shared_ptr<const PresetScan> scan);
    void rebuildFilterColumns();
    void storeColumnFilter (int column, const juce::SparseSet<int>& rows);
    void collectActiveFilters (juce::Array<juce::Array<int>>& filters);
    void refilterPresetList();
    void selectCurrentPreset();
    void normaliseColumnSelection (int column, juce::ListBox& list);
    void columnSelectionChanged (int column);
    // 0 "Update": rewrites the current preset file from "PresetInfo"; 1 "Cancel": nothing.
    void rewritePresetInfo (int commandId);

    // Panel.
    juce::String loadSelectedPreset (int id);
    void openEditWindow();
    void confirmMoveToTrash();
    // The delete window's "Yes": moves the file to the trash and rescans.
    void moveFileToTrash (const juce::File& file);
    // Why the name typed in the edit window was not taken.
    void showNameRefusal (const PresetFileHandler::NameRefusal& refusal);

    const PresetEntry* findEntry (int id) const;
    VxListBox* getList (int column) noexcept;
    VxListBoxModel& getModel (int column) noexcept { return *models[(size_t) column]; }

    // Texts of the fixed columns.
    static const juce::StringArray& categoryRows();
    static const juce::StringArray& ratingRows();

    static constexpr juce::uint32 dialogColours[6] = { 0xff303030, 0xffdddddd, 0xff303030,
                                                       0xffdddddd, 0xffdddddd, 0xff303030 };

    juce::String presetRoot;
    int nextEntryId = 0;
    const juce::String presetWildcard { "*.torvin" };
    const juce::String presetExtension { ".torvin" };
    juce::Array<int> folderFilter, categoryFilter, authorFilter, ratingFilter;
    juce::ValueTree presetInfo;
    PresetBrowserState* browserState = nullptr;
    // The scan the rows of all five lists were built from; clicks load its files.
    std::shared_ptr<const PresetScan> shownScan = std::make_shared<const PresetScan>();
    std::vector<PresetEntry> visibleEntries;
    juce::CriticalSection refreshLock, filterLock;

    // Whether a folder may be written; replaceable (the tests run as root).
    PresetFileRewriter::WriteAccessCheck folderWritable = [] (const juce::File& folder)
    { return folder.hasWriteAccess(); };
    // Opens the file a rewrite writes to; replaceable to make the write fail (a full disk).
    PresetFileWriter::Opener presetFileOpener;
    FreedesktopTrash trash;

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_SvgButton2> buttonLook;

    std::array<std::unique_ptr<VxListBoxModel>, 5> models;
    VxListBox folderList, categoryList, authorList, ratingList, presetList;
    std::array<juce::Label, 5> headerLabels;
    juce::TextButton editButton { "Edit" }, reloadButton { "Reload" }, trashButton { "Trash" };
    juce::Colour backgroundColour;

private:
    std::array<VxListBox*, 5> lists() noexcept;
    juce::Array<int>* filterOf (int column) noexcept;
    void showRewriteFailure (const PresetFileRewriter::Outcome& outcome);
    void applyRewriteRequest (const PresetFileRewriter::Request& request);

    std::optional<PresetFileRewriter::Request> pendingRename;
    OneShotCallback refreshLater;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxPresetManager2)
};
