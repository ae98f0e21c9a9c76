/*
 * Runs the preset browser: scans folders into a PresetScan, shows its folders and authors beside
 * fixed category and rating lists, filters the presets by the selected rows, and loads, edits or
 * trashes the chosen one. A refresh flows from rebuildAll through the scan, its filter rows and
 * its tags to showScan, which publishes the result, restores selections and ends in
 * refilterPresetList. Selections become tag numbers in four filter arrays, and refiltering matches
 * entries against these. The scan, scroll position and selections go into browserState, when there
 * is one, so a new browser can pick them up without reading the disk.
 */
#include "gui/presets/VxPresetManager2.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/presets/VxDeletePresetWndw.h"
#include "gui/presets/VxPresetEditWndw.h"
#include "gui/toolkit/VxOverWritePresetWndw.h"

#include "core/InputFileReader.h"
#include "core/PluginStateFormat.h"
#include "platform/FolderWalk.h"

#include <algorithm>

namespace
{
// Paths in the order a user expects: case ignored (compared upper-cased),
// exact text only to break ties.
bool pathBefore (const juce::File& a, const juce::File& b)
{
    // Bass and bass tie in the first comparison, so the second one fixes their order whatever the
    // folder walk returned.
    const auto pa = a.getFullPathName(), pb = b.getFullPathName();
    const int c = pa.toUpperCase().compare (pb.toUpperCase());
    return c != 0 ? c < 0 : pa.compare (pb) < 0;
}

// Column rows from entry texts: sorted by code point, "All" first, runs of
// equal texts reduced to one.
std::vector<PresetScan::ColumnRow> buildRows (juce::StringArray texts, int tagBase)
{
    // A tag is the base plus the row's position: Pads, Bass, Pads becomes All +0, Bass +1, Pads
    // +2. All goes in after the sort so that it stays on top, and sorting is what makes equal
    // texts neighbours for the check below.
    std::sort (texts.begin(), texts.end(), [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });
    texts.insert (0, "All");

    std::vector<PresetScan::ColumnRow> rows;
    for (const auto& text : texts)
        if (rows.empty() || rows.back().text != text)
            rows.push_back ({ text, tagBase + (int) rows.size() });
    return rows;
}

int tagOf (const std::vector<PresetScan::ColumnRow>& rows, const juce::String& text, int tagBase)
{
    // The last equal row wins, and a text without a row gets the base itself, which
    // storeColumnFilter never puts into a filter.
    int tag = tagBase;
    for (const auto& row : rows)
        if (row.text == text)
            tag = row.tag;
    return tag;
}

// A click outside only closes the box: it must not also load a preset or
// press a button under the pointer.
void styleDialogBox (juce::CallOutBox& box)
{
    box.setDismissalMouseClicksAreAlwaysConsumed (true);
    box.setColour (VxCLAF_Base::callOutFillColourId, juce::Colour (0xff303030));
    box.setColour (VxCLAF_Base::callOutOutlineColourId, juce::Colour (0xffaaaaaa));
}
} // namespace

const juce::StringArray& VxPresetManager2::categoryRows()
{
    // Position k has to match the preset_cate value that lies k above categoryTagBase, because
    // entries use that number directly as their tag.
    static const juce::StringArray rows { "All",  "Arp",      "Bass",        "Brass", "Drums",    "Guitars",
                                          "Leads", "Mallets", "Keys/Organs", "Pads",  "Rhythmic", "SFX",
                                          "Soundscapes", "Strings", "Synths", "Vocals", "Winds" };
    return rows;
}

const juce::StringArray& VxPresetManager2::ratingRows()
{
    // The best rating comes first: position 1 is five stars and 6 is none, so the lowest stored
    // number above ratingTagBase is the highest rating.
    static const juce::StringArray rows { "All", "5 Star", "4 Star", "3 Star", "2 Star", "1 Star", "0 Star" };
    return rows;
}

VxPresetManager2::VxPresetManager2 (juce::ValueTree info, const juce::String& root, PresetBrowserState* state)
    : presetRoot (root),
      presetInfo (info),
      browserState (state),
      models { std::make_unique<VxListBoxModel> (0, this), std::make_unique<VxListBoxModel> (1, this),
               std::make_unique<VxListBoxModel> (2, this), std::make_unique<VxListBoxModel> (3, this),
               std::make_unique<VxListBoxModel> (4, this) },
      folderList ("Folder", models[0].get()),
      categoryList ("Category", models[1].get()),
      authorList ("Author", models[2].get()),
      ratingList ("Rating", models[3].get()),
      presetList ("Preset", models[4].get())
{
    models[categoryColumn]->items = categoryRows();
    models[ratingColumn]->items = ratingRows();
    backgroundColour = palette->getColour (29, 0);

    setName ("List Box");

    const auto listBackground = backgroundColour.brighter (0.17f);
    for (int column = 0; column < 5; ++column)
    {
        auto* list = lists()[(size_t) column];
        list->setMultipleSelectionEnabled (column != presetColumn);
        list->setColour (juce::ListBox::backgroundColourId, listBackground);
        list->updateContent();
        addAndMakeVisible (list);
    }
    // Row 0, All, is the starting point. Folder and Author get theirs in rebuildFilterColumns,
    // once they have rows.
    categoryList.selectRow (0);
    ratingList.selectRow (0);

    const char* headerTexts[] = { "Folder", "Category", "Author", "Rating", "Preset Name" };
    for (size_t k = 0; k < headerLabels.size(); ++k)
    {
        auto& label = headerLabels[k];
        addAndMakeVisible (label);
        label.setLookAndFeel (&labelLook.get());
        label.setText (headerTexts[k], juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredLeft);
        label.setEditable (false);
        label.setColour (juce::Label::backgroundColourId, backgroundColour);
        label.setColour (juce::Label::textColourId, listBackground.brighter (0.2f));
        label.getProperties().set ("fontsize", 0.85);
        label.getProperties().set ("fontface", "Medium");
    }

    const char* icons[] = { "edit", "reload", "trash" };
    const char* tips[] = { "Edits selected preset file info", "Refreshes the preset browser",
                           "Moves the selected preset file to the recycle bin" };
    juce::TextButton* buttons[] = { &editButton, &reloadButton, &trashButton };
    for (int k = 0; k < 3; ++k)
    {
        auto* button = buttons[k];
        addAndMakeVisible (button);
        button->setLookAndFeel (&buttonLook.get());
        button->getProperties().set ("bgcolor", juce::String::toHexString ((int) backgroundColour.getARGB()));
        button->getProperties().set ("svgname", icons[k]);
        button->getProperties().set ("scale", 0.85);
        button->setColour (juce::TextButton::buttonColourId, backgroundColour);
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffeef3f3));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffeef3f3).darker (0.3f));
        button->setColour (juce::TextButton::textColourOnId, backgroundColour);
        button->setTooltip (tips[k]);
    }
    editButton.onClick = [this] { openEditWindow(); };
    reloadButton.onClick = [this] { refreshLists(); };
    trashButton.onClick = [this] { confirmMoveToTrash(); };
    // Hidden until a preset is known for them to act on.
    editButton.setVisible (false);
    trashButton.setVisible (false);

    // When the services are found, their location overrides the root passed in; this must precede
    // the comparison with the stored scan.
    if (auto* services = findEditorServices())
        presetRoot = services->getPresetLocation();

    // A scan of another folder than the current one is read again.
    if (browserState == nullptr || browserState->scan == nullptr || browserState->scan->entries.empty()
        || browserState->scan->root != presetRoot)
    {
        refreshLists();
        return;
    }

    // The stored scan is reused as it is, without reading files. Filters are set from the saved
    // rows before the preset list is built, and the rows are highlighted afterwards without
    // notifying.
    shownScan = browserState->scan;
    rebuildFilterColumns();
    for (int column = 0; column < PresetBrowserState::numFilterColumns; ++column)
        storeColumnFilter (column, *browserState->getColumnSelection (column));
    refilterPresetList();
    for (int column = 0; column < PresetBrowserState::numFilterColumns; ++column)
        lists()[(size_t) column]->setSelectedRows (*browserState->getColumnSelection (column),
                                                   juce::dontSendNotification);
    for (auto* list : lists())
        list->repaint();
}

VxPresetManager2::~VxPresetManager2()
{
    // Widgets let go of the shared looks, and the lists of their models, before any member is
    // destroyed.
    for (auto& label : headerLabels)
        label.setLookAndFeel (nullptr);
    for (auto* button : { &editButton, &reloadButton, &trashButton })
        button->setLookAndFeel (nullptr);
    for (auto* list : lists())
        list->setModel (nullptr);
}

std::array<VxListBox*, 5> VxPresetManager2::lists() noexcept
{
    // The order is the column numbering, so an index here is a column.
    return { &folderList, &categoryList, &authorList, &ratingList, &presetList };
}

VxListBox* VxPresetManager2::getList (int column) noexcept
{
    return juce::isPositiveAndBelow (column, 5) ? lists()[(size_t) column] : nullptr;
}

juce::Array<int>* VxPresetManager2::filterOf (int column) noexcept
{
    switch (column)
    {
        case folderColumn: return &folderFilter;
        case categoryColumn: return &categoryFilter;
        case authorColumn: return &authorFilter;
        case ratingColumn: return &ratingFilter;
        default: return nullptr;
    }
}

//==============================================================================
void VxPresetManager2::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void VxPresetManager2::resized()
{
    const int W = getWidth(), H = getHeight();
    // For a height of 600 the header strip is 30, the button strip 33, the lists 537 and a row 26.
    // Taking each share out of what is left keeps heights from going negative.
    const int t = juce::jmin (H, (int) (0.05f * (float) H));
    const int b = juce::jmin (H - t, (int) (1.1f * (float) t));
    const int L = H - t - b;
    const int rowHeight = juce::jmax (1, (int) (0.05f * (float) L));

    const int f = juce::jmin (W, (int) (0.13f * (float) W));
    int x = 0;
    std::array<int, 5> xs {}, widths {};
    for (int column = 0; column < 5; ++column)
    {
        if (column > 0)
            x += juce::jmin (W - x, 2);
        const int remaining = W - x;
        // With a width of 1000 the folder column is 130, the next three are 136, each after a 2
        // pixel gap, and the preset list takes the remaining 454.
        const int width = column == 0 ? f : column < 4 ? juce::jmin (remaining, (int) (1.05f * (float) f)) : remaining;
        xs[(size_t) column] = x;
        widths[(size_t) column] = width;
        auto* list = lists()[(size_t) column];
        list->setRowHeight (rowHeight);
        list->setBounds (x, t, width, L);
        x += width;
    }

    const int k = (int) (0.15f * (float) t);
    const int h0 = juce::jmax (0, t - 2 * k);
    const int cut = juce::jmin (h0, (int) (0.2f * (float) h0));
    for (int column = 0; column < 4; ++column)
        headerLabels[(size_t) column].setBounds (xs[(size_t) column] + 1, k + cut, juce::jmax (0, f - 1), h0 - cut);
    const int P = widths[4];
    // A fifth of the preset column's width stays clear of the header on the right, where the Edit
    // button is placed.
    headerLabels[4].setBounds (xs[4] + 1, k + cut, juce::jmax (0, P - juce::jmin (P, (int) (0.2f * (float) P)) - 1),
                               h0 - cut);

    const int w = (int) (1.4f * (float) h0);
    editButton.setBounds (W - (int) (1.2f * (float) w), k, w, h0);

    const int y0 = t + L;
    const int k2 = (int) (0.15f * (float) b);
    const int v = juce::jmax (0, b - 2 * k2);
    const int buttonY = y0 + b / 2 - v / 2 + 1;
    const int c1 = juce::jmin (W, (int) (1.1f * (float) b));
    reloadButton.setBounds (k2, buttonY, juce::jmax (0, c1 - 2 * k2), juce::jmax (0, v - 1));
    const int c2 = juce::jmin (W - c1, (int) (1.1f * (float) b));
    trashButton.setBounds (W - c2 + k2, buttonY, juce::jmax (0, c2 - 2 * k2), juce::jmax (0, v - 1));
}

//==============================================================================
void VxPresetManager2::refreshLists()
{
    // rewritePresetInfo takes the same lock, so a refresh from another thread waits for it.
    // CriticalSection is re-entrant, which permits nested calls on one thread.
    const juce::ScopedLock sl (refreshLock);

    if (auto* viewport = presetList.getViewport())
    {
        // Scrolling is saved as a fraction, since the list may have another length after the scan:
        // content 1000 high in a view of 400, scrolled to 300, gives 0.5. It has to be read before
        // rebuildAll replaces the rows.
        const int range = viewport->getViewedComponent() != nullptr
                              ? viewport->getViewedComponent()->getHeight() - viewport->getViewHeight()
                              : 0;
        if (browserState != nullptr)
            browserState->scrollPosition = range > 0 ? (double) viewport->getViewPositionY() / (double) range : 0.0;
    }

    rebuildAll();

    for (auto* list : lists())
        list->repaint();
    // Comes last because refilterPresetList may have scrolled to the selected row.
    if (browserState != nullptr)
        presetList.setVerticalPosition (browserState->scrollPosition);
}

void VxPresetManager2::rebuildAll()
{
    if (auto* services = findEditorServices())
        presetRoot = services->getPresetLocation();

    // The new scan is complete before anything shows it.
    nextEntryId = 0;
    // Ids restart at 0, so an id means something only together with the scan it came from. The
    // steps depend on each other: rows are built from the entries, tags are looked up in the rows.
    auto scan = std::make_shared<PresetScan>();
    scanPresetFolders (presetRoot, *scan);
    buildFilterRows (*scan);
    assignFilterTags (*scan);
    showScan (std::move (scan));
}

void VxPresetManager2::followPresetLocation()
{
    auto* services = findEditorServices();
    if (services != nullptr && services->getPresetLocation() != shownScan->root)
        refreshLists();
}

void VxPresetManager2::showScan (std::shared_ptr<const PresetScan> scan)
{
    // From here on the scan is const and shared with browserState, so later changes need a new
    // scan.
    shownScan = std::move (scan);
    if (browserState != nullptr)
        browserState->scan = shownScan;

    rebuildFilterColumns();
    // Filters are read back from the lists, so this has to follow rebuildFilterColumns, which may
    // have dropped rows; the preset list comes last, as it depends on the filters.
    for (int column = 0; column < PresetBrowserState::numFilterColumns; ++column)
        storeColumnFilter (column, lists()[(size_t) column]->getSelectedRows());
    refilterPresetList();
}

void VxPresetManager2::scanPresetFolders (const juce::String& root, PresetScan& scan)
{
    juce::Array<juce::File> folders;
    // An empty or relative root gives no folders; the scan is then empty but still valid, with All
    // as its single folder and author row.
    if (root.isNotEmpty() && juce::File::isAbsolutePath (root))
        folders = FolderWalk (juce::File (root)).allSubfolders();

    std::sort (folders.begin(), folders.end(), pathBefore);

    scan.root = root;
    scan.scannedFolders = folders;
    for (const auto& folder : folders)
        readFolderPresets (folder, scan.entries);
}

void VxPresetManager2::readFolderPresets (const juce::File& folder, std::vector<PresetEntry>& list)
{
    auto files = FolderWalk::filesIn (folder, presetWildcard, false);
    std::sort (files.begin(), files.end(), pathBefore);

    for (const auto& file : files)
    {
        // The limit counts entries across all folders, because the list is shared by the calls.
        if ((int) list.size() >= maxPresetFiles)
            return;

        // A file that yields no XML is left out and uses up no id.
        const auto document = InputFileReader::readXml (file, nullptr, PluginStateFormat::maxStateTextBytes);
        if (document == nullptr)
            continue;

        PresetEntry entry;
        entry.id = nextEntryId++;
        entry.name = file.getFileNameWithoutExtension();
        // A missing attribute gets its own marker; text that is no number reads as 0.
        entry.rating = document->hasAttribute ("preset_rating") ? document->getStringAttribute ("preset_rating").getIntValue()
                                                                : PresetEntry::ratingAbsent;
        entry.author = document->getStringAttribute ("preset_author");
        entry.category = document->hasAttribute ("preset_cate") ? document->getStringAttribute ("preset_cate").getIntValue()
                                                                : PresetEntry::categoryAbsent;
        // A folder's name is cut at its last dot, and folders of one name under different parents
        // share a row: the filter goes by text, not by path.
        entry.folder = folder.getFileNameWithoutExtension();
        entry.file = file;
        list.push_back (std::move (entry));
    }
}

void VxPresetManager2::buildFilterRows (PresetScan& scan)
{
    juce::StringArray folders, authors;
    for (const auto& entry : scan.entries)
    {
        folders.add (entry.folder);
        authors.add (entry.author);
    }
    scan.folderRows = buildRows (folders, folderTagBase);
    scan.authorRows = buildRows (authors, authorTagBase);
}

void VxPresetManager2::assignFilterTags (PresetScan& scan)
{
    for (auto& entry : scan.entries)
    {
        const int folderTag = tagOf (scan.folderRows, entry.folder, folderTagBase);
        const int authorTag = tagOf (scan.authorRows, entry.author, authorTagBase);
        // Values up to the base are no star rating, and the base itself would be the tag of All,
        // so they become the absent marker.
        const int ratingTag = entry.rating > ratingTagBase ? entry.rating : PresetEntry::ratingAbsent;
        // Category is taken raw from the file; the other tags come from lookups or a range check.
        entry.filterTags = { folderTag, entry.category, authorTag, ratingTag };
    }
}

void VxPresetManager2::rebuildFilterColumns()
{
    models[folderColumn]->setItemsFromRows (shownScan->folderRows);
    models[authorColumn]->setItemsFromRows (shownScan->authorRows);

    for (auto* list : { &folderList, &authorList })
    {
        // The selection is copied before updateContent, which drops rows past the new end. With
        // rows 2 and 7 selected and five rows left, row 2 stays; if nothing stays, All is
        // selected, so a filter column is not left without a selection.
        const auto selected = list->getSelectedRows();
        list->updateContent();
        juce::SparseSet<int> kept;
        for (int k = 0; k < selected.size(); ++k)
            if (selected[k] < list->getModel()->getNumRows())
                kept.addRange ({ selected[k], selected[k] + 1 });
        if (kept.isEmpty())
            kept.addRange ({ 0, 1 });
        list->setSelectedRows (kept, juce::dontSendNotification);
    }
}

void VxPresetManager2::storeColumnFilter (int column, const juce::SparseSet<int>& rows)
{
    auto* filter = filterOf (column);
    if (filter == nullptr)
        return;

    const int base = column == folderColumn ? folderTagBase
                     : column == categoryColumn ? categoryTagBase
                     : column == authorColumn ? authorTagBase
                                              : ratingTagBase;
    juce::Array<int> tags;
    // Row 0 is All and adds no tag. Selecting it alone gives an empty array, which means no
    // restriction.
    for (int k = 0; k < rows.size(); ++k)
        if (rows[k] >= 1)
            tags.add (base + rows[k]);

    // The array is built outside the lock, which then covers just the move.
    const juce::ScopedLock sl (filterLock);
    *filter = std::move (tags);
}

void VxPresetManager2::collectActiveFilters (juce::Array<juce::Array<int>>& filters)
{
    const juce::ScopedLock sl (filterLock);
    for (const auto* filter : { &folderFilter, &categoryFilter, &authorFilter, &ratingFilter })
        if (! filter->isEmpty())
            filters.add (*filter);
}

void VxPresetManager2::refilterPresetList()
{
    // Starts from the whole scan each time, so loosening a filter brings presets back.
    visibleEntries = shownScan->entries;

    juce::Array<juce::Array<int>> filters;
    collectActiveFilters (filters);
    // Columns narrow each other while rows of one column add up: Bass and Pads under Folder with 5
    // Star under Rating keeps five-star presets from either folder. Every tag of an entry is
    // tested against each filter, so the tag ranges of the four columns must not overlap.
    for (const auto& filter : filters)
        visibleEntries.erase (std::remove_if (visibleEntries.begin(), visibleEntries.end(),
                                              [&filter] (const PresetEntry& entry)
                                              {
                                                  for (auto tag : entry.filterTags)
                                                      if (filter.contains (tag))
                                                          return false;
                                                  return true;
                                              }),
                              visibleEntries.end());

    auto& items = models[presetColumn]->presetItems;
    items.clear();
    for (const auto& entry : visibleEntries)
        items.push_back ({ entry.id, entry.name });
    // Rows are ordered by name and visibleEntries by path, so a row must be resolved through its
    // id. The stable sort leaves equal names in path order.
    std::stable_sort (items.begin(), items.end(), [] (const auto& a, const auto& b)
                      { return a.name.toLowerCase().compare (b.name.toLowerCase()) < 0; });

    presetList.updateContent();
    presetList.repaint();
    selectCurrentPreset();
}

const PresetEntry* VxPresetManager2::findEntry (int id) const
{
    // The pointer is good as long as this scan is the one shown; the callers test for null before
    // using it.
    return shownScan->findEntry (id);
}

void VxPresetManager2::selectCurrentPreset()
{
    // The first row of the current name; inside an editor it must also be the
    // current preset file, which Edit and Trash act on. A file named other
    // than the preset (a rename that lost characters) leaves no row selected.
    const auto& items = models[presetColumn]->presetItems;
    const auto name = presetInfo["preset_name"].toString();
    int row = -1;
    if (auto* services = findEditorServices())
    {
        const auto currentFile = services->getCurrentPresetFile();
        // The loop stops at the first hit. With no current file it does not run at all, so no row
        // is selected.
        for (size_t k = 0; k < items.size() && row < 0 && currentFile.isNotEmpty(); ++k)
            if (const auto* entry = findEntry (items[k].id);
                entry != nullptr && items[k].name == name && entry->file.getFullPathName() == currentFile)
                row = (int) k;
    }
    else
    {
        for (size_t k = 0; k < items.size() && row < 0; ++k)
            if (items[k].name == name)
                row = (int) k;
    }

    if (row >= 0)
    {
        presetList.selectRow (row, true, true);
        presetList.scrollToEnsureRowIsOnscreen (row);
    }
    else
    {
        presetList.deselectAllRows();
    }

    // Edit and Trash work on the current file, so they appear just when its row is listed; a
    // filter that hides the row hides them too.
    editButton.setVisible (row >= 0);
    trashButton.setVisible (row >= 0);
}

void VxPresetManager2::normaliseColumnSelection (int column, juce::ListBox& list)
{
    auto rows = list.getSelectedRows();
    const int last = list.getLastRowSelected();
    // All and the other rows exclude each other, and the latest pick decides: rows 0 and 3 become
    // 3 if 3 was picked last, or 0 if All was. An empty selection falls back to All.
    if (rows.isEmpty() || (last == 0 && list.isRowSelected (0)))
    {
        rows.clear();
        rows.addRange ({ 0, 1 });
    }
    else
    {
        rows.removeRange ({ 0, 1 });
        if (rows.isEmpty())
            rows.addRange ({ 0, 1 });
    }

    list.setSelectedRows (rows, juce::dontSendNotification);
    storeColumnFilter (column, rows);
}

void VxPresetManager2::columnSelectionChanged (int column)
{
    auto* list = getList (column);
    if (list == nullptr || column == presetColumn)
        return;

    normaliseColumnSelection (column, *list);
    // Saved after normalising, so that a reopened browser shows the same rows the filter used.
    if (browserState != nullptr)
        browserState->setColumnSelection (column, list->getSelectedRows());
    refilterPresetList();
}

//==============================================================================
juce::String VxPresetManager2::loadSelectedPreset (int id)
{
    // The entry of the scan the rows came from, whatever replaced the processor's since.
    const auto* found = findEntry (id);
    if (found == nullptr)
        return {};
    // A copy, because the pointer ends with the scan and the calls below leave this class.
    const auto entry = *found;

    presetInfo.setProperty ("preset_name", entry.name, nullptr);
    presetInfo.setProperty ("preset_author", entry.author, nullptr);
    presetInfo.setProperty ("preset_cate", entry.category, nullptr);
    presetInfo.setProperty ("preset_rating", entry.rating, nullptr);
    presetInfo.setProperty ("preset_folder", entry.folder, nullptr);

    if (entry.name.isEmpty())
        return entry.name;

    auto* services = findEditorServices();
    if (services != nullptr)
        editButton.setVisible (true);

    // The entry's own file: two folders may hold presets of one name.
    if (services != nullptr && entry.file.existsAsFile())
        services->loadPresetFile (entry.file, 10);

    // The name comes back even if the file has vanished, so it does not prove that anything was
    // loaded.
    return entry.name;
}

void VxPresetManager2::openEditWindow()
{
    auto window = std::make_unique<VxPresetEditWndw> (this, presetInfo, juce::Colour (dialogColours[0]),
                                                      juce::Colour (dialogColours[1]), juce::Colour (dialogColours[2]),
                                                      juce::Colour (dialogColours[3]), juce::Colour (dialogColours[4]),
                                                      juce::Colour (dialogColours[5]));
    window->setSize ((int) (0.235f * (float) getWidth()), (int) (0.51f * (float) getHeight()));
    // The box takes over the window and the launch returns at once; the edits come back through
    // rewritePresetInfo.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), editButton.getBounds(), this);
    styleDialogBox (box);
}

void VxPresetManager2::confirmMoveToTrash()
{
    auto* services = findEditorServices();
    if (services == nullptr)
        return;

    const auto path = services->getCurrentPresetFile();
    // An unusable path becomes an empty File, which is answered with the folder permission
    // message.
    const juce::File file = path.isNotEmpty() && juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (file == juce::File() || ! folderWritable (file.getParentDirectory()))
    {
        services->showFolderPermissionMessage();
        return;
    }

    if (! file.existsAsFile())
        return;

    auto& editor = services->getEditorComponent();
    auto window = std::make_unique<VxDeletePresetWndw> (
        this, file.getFullPathName(), "Are you sure to move " + file.getFileNameWithoutExtension() + " to the Recycle Bin",
        juce::Colour (dialogColours[0]), juce::Colour (dialogColours[1]), juce::Colour (dialogColours[2]),
        juce::Colour (dialogColours[3]), juce::Colour (dialogColours[4]), juce::Colour (dialogColours[5]));
    window->setSize ((int) (0.25f * (float) editor.getWidth()), (int) (0.1f * (float) editor.getWidth()));
    // The box is placed in the editor here, so the button's bounds are converted to the editor's
    // coordinates.
    const auto area = editor.getLocalArea (this, trashButton.getBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), area, &editor);
    styleDialogBox (box);

    // Runs while the question is still open, as the launch does not wait; moveFileToTrash
    // refreshes again after a move.
    refreshLists();
}

void VxPresetManager2::moveFileToTrash (const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    const auto outcome = trash.moveToTrash (file);
    auto* services = findEditorServices();
    if (! outcome.moved)
    {
        if (services != nullptr)
            services->showPresetMessage ("The preset was not moved to the trash.", outcome.error);
        return;
    }

    // The moved file is no longer the current preset.
    if (services != nullptr && services->getCurrentPresetFile() == file.getFullPathName())
        services->setCurrentPresetFile ({});

    // Follows the clearing above, so selectCurrentPreset finds no current file and hides Edit and
    // Trash.
    refreshLists();
}

//==============================================================================
void VxPresetManager2::rewritePresetInfo (int commandId)
{
    // 0 is the form's Update; Cancel sends 1 and ends here.
    if (commandId != 0)
        return;

    const juce::ScopedLock sl (refreshLock);

    auto* services = findEditorServices();
    if (services == nullptr)
        return;

    const auto path = services->getCurrentPresetFile();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;
    const juce::File target (path);
    if (! target.existsAsFile())
        return;

    const auto oldName = presetInfo["preset_name"].toString();
    // The form puts the typed name into preset_name_new; any difference from preset_name, even in
    // case, asks for a rename.
    const auto newName = presetInfo.hasProperty ("preset_name_new") ? presetInfo["preset_name_new"].toString() : oldName;

    PresetFileRewriter::Request request;
    request.target = target;
    request.newName = newName;
    request.rename = newName != oldName;
    request.author = presetInfo["preset_author"].toString();
    request.category = presetInfo.hasProperty ("preset_cate") ? presetInfo["preset_cate"].toString().getIntValue()
                                                              : PresetEntry::categoryAbsent;
    request.rating = presetInfo.hasProperty ("preset_rating") ? presetInfo["preset_rating"].toString().getIntValue()
                                                              : PresetEntry::ratingAbsent;
    applyRewriteRequest (request);
}

void VxPresetManager2::applyRewriteRequest (const PresetFileRewriter::Request& request)
{
    // Reached from the form and, with replaceExisting set, again from handleSaveChoice.
    auto* services = findEditorServices();
    if (services == nullptr)
        return;

    const PresetFileRewriter rewriter (folderWritable, presetFileOpener);
    const auto outcome = rewriter.rewrite (request);

    using Status = PresetFileRewriter::Status;
    switch (outcome.status)
    {
        case Status::rewritten:
        case Status::renamed:
        case Status::renamedOldKept:
            presetInfo.setProperty ("preset_name", request.newName, nullptr);
            // The refresh is deferred, because selectCurrentPreset compares both the name and the
            // current file, and the latter is set only a few lines below.
            refreshLater.start (50, [this] { refreshLists(); });
            services->applyPresetInfoName();
            if (outcome.file.existsAsFile())
                services->setCurrentPresetFile (outcome.file.getFullPathName());
            // The rename itself worked here; the message just says that the old file remains.
            if (outcome.status == Status::renamedOldKept)
                showRewriteFailure (outcome);
            return;

        case Status::targetExists:
        {
            // Kept so that handleSaveChoice can repeat the same request with replacement allowed
            // once the user decides.
            pendingRename = request;
            auto window = std::make_unique<VxOverWritePresetWndw> (
                this, outcome.file.getFileNameWithoutExtension() + " already exists.", juce::Colour (dialogColours[0]),
                juce::Colour (dialogColours[1]), juce::Colour (dialogColours[2]), juce::Colour (dialogColours[3]),
                juce::Colour (dialogColours[4]), juce::Colour (dialogColours[5]));
            auto& editor = services->getEditorComponent();
            window->setSize ((int) ((float) editor.getWidth() * 0.19f), (int) ((float) editor.getHeight() * 0.16f));
            auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), editButton.getBounds(), this);
            styleDialogBox (box);
            return;
        }

        case Status::folderNotWritable:
            services->showFolderPermissionMessage();
            return;

        case Status::nameRefused:
        case Status::nameUnusable:
        case Status::writeFailed:
            showRewriteFailure (outcome);
            return;

        // Ends without a message and leaves presetInfo as the form wrote it.
        case Status::notAPreset:
            return;
    }
}

void VxPresetManager2::handleSaveChoice (int choice)
{
    auto request = std::move (pendingRename);
    // Moving from an optional leaves it engaged, so it is reset by hand. This happens before
    // acting, since applyRewriteRequest may store a new pending request; a second answer finds
    // nothing to do.
    pendingRename.reset();
    if (! request.has_value())
        return;

    if (choice == 0)
    {
        request->replaceExisting = true;
        applyRewriteRequest (*request);
    }
    else
    {
        // Any answer but 0 leads back to the form, so another name can be typed.
        openEditWindow();
    }
}

void VxPresetManager2::showNameRefusal (const PresetFileHandler::NameRefusal& refusal)
{
    if (auto* services = findEditorServices())
        services->showPresetMessage (refusal.title, refusal.text);
}

void VxPresetManager2::showRewriteFailure (const PresetFileRewriter::Outcome& outcome)
{
    auto* services = findEditorServices();
    if (services == nullptr)
        return;

    using Status = PresetFileRewriter::Status;
    if (outcome.status == Status::nameRefused && outcome.refusal.has_value())
        showNameRefusal (*outcome.refusal);
    else if (outcome.status == Status::nameUnusable)
        services->showPresetMessage ("The name cannot be a file name.", "Please choose another preset name.");
    else if (outcome.status == Status::renamedOldKept)
        services->showPresetMessage ("The old preset file was kept.", "It could not be removed after the rename.");
    else
    {
        // Reached for writeFailed, and for nameRefused without a refusal; the text then comes from
        // the write outcome.
        const auto message = PresetFileWriter::describe (outcome.write);
        services->showPresetMessage (message.title, message.text);
    }
}
