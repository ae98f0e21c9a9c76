#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <set>
#include <utility>

// The folder tree below a root, read once and bounded, for the preset menus
// and scans. Each folder is entered once however many links lead to it (it is
// known by device and inode), so a link back up the tree ends there; folders
// reached without a link win over linked ones. At most maxDepth levels below
// the root, maxFolders folders and maxEntries directory entries are read.
class FolderWalk
{
public:
    static constexpr int maxDepth = 32;
    static constexpr int maxFolders = 20000;
    static constexpr int maxEntries = 200000;
    static constexpr int maxFilesPerFolder = 100000;

    struct Options
    {
        bool includeHidden = false;   // folders whose names start with '.'
        bool followLinks = true;      // false lists a linked folder but does not walk below it
    };

    explicit FolderWalk (const juce::File& root);
    FolderWalk (const juce::File& root, Options options);

    // The folders directly in `folder` (the root or one of the walk's), in
    // path order ignoring case.
    juce::Array<juce::File> subfoldersOf (const juce::File& folder) const;

    // Every folder below the root, parents before their children.
    const juce::Array<juce::File>& allSubfolders() const { return all; }

    // The regular files (links followed) directly in `folder` whose names
    // match the wildcard, ignoring case; folders, FIFOs, devices, sockets and
    // dangling links are left out. Hidden files only with includeHidden.
    static juce::Array<juce::File> filesIn (const juce::File& folder, const juce::String& wildcard, bool includeHidden);

private:
    struct PendingLink
    {
        juce::File parent, link;
        int depth;
    };

    void walk (const juce::File& folder, int depth, std::vector<PendingLink>& links);
    bool add (const juce::File& parent, const juce::File& folder, bool isLink);

    Options options;
    std::set<std::pair<juce::uint64, juce::uint64>> visited;
    std::map<juce::String, juce::Array<juce::File>> children;
    juce::Array<juce::File> all;
    int entries = 0;
};
