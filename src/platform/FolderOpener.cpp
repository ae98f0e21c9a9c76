/*
 * Checks that a path names an existing directory, then launches the opener program on it as a
 * child process. open() keeps each process it started in a list and sweeps that list on a later
 * call.
 */
#include "platform/FolderOpener.h"

#include <algorithm>

FolderOpener::FolderOpener (const juce::File& openerProgram) : program (openerProgram) {}

FolderOpener::~FolderOpener() = default;
FolderOpener::FolderOpener (FolderOpener&&) noexcept = default;
FolderOpener& FolderOpener::operator= (FolderOpener&&) noexcept = default;

bool FolderOpener::isOpenableFolder (const juce::String& path)
{
    // Only "/..." counts as absolute here: a leading "~" or "-" never reaches
    // the opener, where it could read as something other than a path.
    return path.startsWithChar ('/') && juce::File (path).isDirectory();
}

bool FolderOpener::open (const juce::String& path)
{
    if (! isOpenableFolder (path) || ! program.existsAsFile())
        return false;

    // The sweep runs only once the path and program checks have passed, so a refused call leaves
    // the list as it was.
    started.erase (std::remove_if (started.begin(), started.end(),
                                   [] (const std::unique_ptr<juce::ChildProcess>& p) { return ! p->isRunning(); }),
                   started.end());

    auto process = std::make_unique<juce::ChildProcess>();
    const juce::StringArray arguments { program.getFullPathName(), juce::File (path).getFullPathName() };
    // Stream flags of 0 capture neither stdout nor stderr, as nothing here reads them.
    if (! process->start (arguments, 0))
        return false;

    started.push_back (std::move (process));
    return true;
}
