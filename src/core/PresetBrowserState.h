#pragma once

#include "core/PresetScan.h"

#include <memory>

// The preset browser's last scan and view, kept by the processor while no
// editor exists.
struct PresetBrowserState
{
    static constexpr int numFilterColumns = 4;

    PresetBrowserState()
    {
        for (int column = 0; column < numFilterColumns; ++column)
            getColumnSelection (column)->addRange ({ 0, 1 });
    }

    // The stored selection of filter column 0 to 3; nullptr for any other.
    juce::SparseSet<int>* getColumnSelection (int column) noexcept
    {
        switch (column)
        {
            case 0: return &folderSelection;
            case 1: return &categorySelection;
            case 2: return &authorSelection;
            case 3: return &ratingSelection;
            default: return nullptr;
        }
    }

    void setColumnSelection (int column, const juce::SparseSet<int>& rows)
    {
        if (auto* selection = getColumnSelection (column))
            *selection = rows;
    }

    double scrollPosition = 0.0;
    // The last scan, replaced whole by the next; none before the first.
    std::shared_ptr<const PresetScan> scan;
    juce::SparseSet<int> folderSelection, categorySelection, authorSelection, ratingSelection;
};
