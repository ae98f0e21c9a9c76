/*
 * Reads the folder tree in the constructor and answers subfolder queries from memory, while
 * filesIn() reads the disk on each call. walk() goes depth first through real folders and queues
 * symbolic links; the constructor then works through that queue. Both paths pass through add(),
 * which records a folder under its parent and refuses one already seen.
 */
#include "platform/FolderWalk.h"

#include <sys/stat.h>

namespace
{
bool isHiddenName (const juce::File& f) { return f.getFileName().startsWithChar ('.'); }

void sortByPath (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
}
} // namespace

FolderWalk::FolderWalk (const juce::File& root) : FolderWalk (root, Options()) {}

FolderWalk::FolderWalk (const juce::File& root, Options o) : options (o)
{
    struct stat info {};
    if (root == juce::File() || ::stat (root.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return;
    // The root is marked as seen before the walk, so a link back to it is refused like any other
    // repeat.
    visited.insert ({ (juce::uint64) info.st_dev, (juce::uint64) info.st_ino });

    // Folders reached without a link first, then the linked ones still new.
    std::vector<PendingLink> links;
    walk (root, 0, links);
    // walk() may append to links while this loop runs, so the loop goes by index and copies the
    // entry; a reference could dangle after a reallocation.
    for (size_t i = 0; i < links.size(); ++i)
    {
        const auto pending = links[i];
        if (add (pending.parent, pending.link, true))
            walk (pending.link, pending.depth, links);
    }

    // Linked folders were appended after the real ones, so each list has to be sorted once more.
    for (auto& [path, list] : children)
        sortByPath (list);
}

bool FolderWalk::add (const juce::File& parent, const juce::File& folder, bool isLink)
{
    struct stat info {};
    // stat follows links, so a link is identified by the folder it points to.
    if (all.size() >= maxFolders || ::stat (folder.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;
    if (! visited.insert ({ (juce::uint64) info.st_dev, (juce::uint64) info.st_ino }).second)
        return false;

    children[parent.getFullPathName()].add (folder);
    all.add (folder);
    // With followLinks off a linked folder is already recorded here; false only keeps the caller
    // from descending.
    return ! isLink || options.followLinks;
}

void FolderWalk::walk (const juce::File& folder, int depth, std::vector<PendingLink>& links)
{
    // The root is walked at depth 0, so folders at level 32 are recorded by the walk at depth 31
    // but not read themselves.
    if (depth >= maxDepth)
        return;

    juce::Array<juce::File> found;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
    {
        // The count runs over the whole tree and includes hidden folders. Those found before the
        // limit are still handled.
        if (++entries > maxEntries)
            break;
        if (options.includeHidden || ! isHiddenName (entry.getFile()))
            found.add (entry.getFile());
    }
    sortByPath (found);

    for (const auto& sub : found)
    {
        if (sub.isSymbolicLink())
            links.push_back ({ folder, sub, depth + 1 });
        else if (add (folder, sub, false))
        {
            walk (sub, depth + 1, links);
        }
    }
}

juce::Array<juce::File> FolderWalk::subfoldersOf (const juce::File& folder) const
{
    const auto it = children.find (folder.getFullPathName());
    return it != children.end() ? it->second : juce::Array<juce::File>();
}

juce::Array<juce::File> FolderWalk::filesIn (const juce::File& folder, const juce::String& wildcard, bool includeHidden)
{
    juce::Array<juce::File> files;
    int seen = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, wildcard, juce::File::findFiles))
    {
        // This limit is per call and counts wildcard matches before the filter below, so the
        // result may be partial.
        if (++seen > maxFilesPerFolder)
            break;

        const auto file = entry.getFile();
        struct stat info {};
        if ((includeHidden || ! isHiddenName (file)) && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0
            && S_ISREG (info.st_mode))
            files.add (file);
    }
    sortByPath (files);
    return files;
}
