#pragma once

#include <juce_core/juce_core.h>

// One preset file found by the browser's scan. The entry keeps the file it was
// read from, so loading, editing and trashing act on that file and never on a
// name looked up again.
struct PresetEntry
{
    static constexpr int categoryAbsent = 100000;
    static constexpr int ratingAbsent = 400003;

    int id = 0;
    juce::Array<int> filterTags; // folder, category, author, rating
    juce::String name;
    int rating = ratingAbsent;
    juce::String author;
    int category = categoryAbsent;
    juce::String folder;
    juce::File file;
};
