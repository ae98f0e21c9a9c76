#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// The preset browser's last scan and view, kept by the processor while no
// editor exists.
struct PresetBrowserState
{
    struct Entry
    {
        int number = 0;
        juce::Array<int> browserValues;
        juce::String name;
        int ratingCode = 400003;
        juce::String author;
        int categoryCode = 100000;
        juce::String folderName;
    };

    PresetBrowserState()
    {
        for (auto* selection : { &folderSelection, &categorySelection, &authorSelection, &ratingSelection, &rowScratch })
            selection->addRange ({ 0, 1 });
    }

    double listPosition = 0.0;
    std::vector<Entry> entries;
    std::vector<juce::String> folderNames;
    std::vector<juce::String> authorNames;
    std::vector<juce::String> extraList;
    juce::SparseSet<int> folderSelection, categorySelection, authorSelection, ratingSelection;
    juce::SparseSet<int> rowScratch;
    juce::Array<juce::File> presetFolders;
};
