#pragma once

#include "core/PresetEntry.h"

#include <vector>

// One finished scan of the preset root: its entries, with their filter tags,
// and the Folder and Author rows built from them. A scan is never changed
// once it is shown; a rescan makes a new one that replaces it whole, so the
// rows of a list and the files its clicks load always come from one scan.
struct PresetScan
{
    struct ColumnRow
    {
        juce::String text;
        int tag = 0;
    };

    // The entry with this id, nullptr when the scan has none.
    const PresetEntry* findEntry (int id) const noexcept
    {
        for (const auto& entry : entries)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }

    juce::String root;
    juce::Array<juce::File> scannedFolders;
    std::vector<PresetEntry> entries;
    std::vector<ColumnRow> folderRows;
    std::vector<ColumnRow> authorRows;
};
