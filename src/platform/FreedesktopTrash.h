#pragma once

#include <juce_core/juce_core.h>

// Moves files into the user's freedesktop.org trash: the file goes to "files"
// under a name not yet used there, and a ".trashinfo" record of the same name
// in "info" keeps its original path and the deletion time, so file managers
// can restore it.
class FreedesktopTrash
{
public:
    struct Outcome
    {
        bool moved = false;
        juce::File trashedFile; // where the file now is
        juce::File infoFile;    // its ".trashinfo" record
        juce::String error;     // why nothing was moved
    };

    // The home trash: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when the
    // variable is unset or not an absolute path.
    static juce::File homeTrash();

    explicit FreedesktopTrash (juce::File trashFolder = homeTrash());

    // Moves `file` (a file, not a folder) into the trash. On any failure the
    // file stays where it was and no record is left behind.
    Outcome moveToTrash (const juce::File& file) const;

    // The original path as the record stores it: UTF-8, every byte outside
    // the unreserved characters and "/" percent-encoded.
    static juce::String encodePath (const juce::String& path);

    // "YYYY-MM-DDThh:mm:ss" in local time.
    static juce::String deletionDate (const juce::Time& time);

private:
    juce::File trashFolder;
};
