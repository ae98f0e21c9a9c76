#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/PresetBrowserState.h"

#include <vector>

class VxPresetManager2;

// Rows of one list of the preset browser: a filter column (0 Folder,
// 1 Category, 2 Author, 3 Rating) or the preset list (4). Selecting rows from
// code loads nothing; clicks and keys end in rowChosen.
class VxListBoxModel : public juce::ListBoxModel
{
public:
    static constexpr int presetColumn = 4;

    struct PresetItem
    {
        int id = 0;
        juce::String name;
    };

    VxListBoxModel (int column, VxPresetManager2* owner);
    ~VxListBoxModel() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>&) override { return juce::String(); }

    // A click or key on `row` (-1 when no row is selected).
    void rowChosen (int row);

    void setItemsFromRows (const std::vector<PresetScan::ColumnRow>& rows);

    // The outlined five-pointed star of the Rating rows, in a 512 x 512 box.
    static juce::Path starShape();

    const int column;
    juce::StringArray items;
    std::vector<PresetItem> presetItems;
    VxPresetManager2* const owner;

private:
    juce::Path star = starShape();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxListBoxModel)
};
