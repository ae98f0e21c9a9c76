#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Shows a folder in the desktop's file browser. The folder's path reaches the
// opener program (xdg-open at a fixed place) as one argument of its own, so no
// shell ever reads it, and only an existing directory is handed over: a
// regular file is never started.
class FolderOpener
{
public:
    static constexpr const char* defaultProgram = "/usr/bin/xdg-open";

    explicit FolderOpener (const juce::File& openerProgram = juce::File (defaultProgram));
    ~FolderOpener();

    FolderOpener (FolderOpener&&) noexcept;
    FolderOpener& operator= (FolderOpener&&) noexcept;

    // An absolute path ("/...") that names an existing directory.
    static bool isOpenableFolder (const juce::String& path);

    // Starts the opener with the folder as its only argument. False when the
    // path is not an openable folder, or the opener is missing or fails to start.
    bool open (const juce::String& path);

    const juce::File& getProgram() const noexcept { return program; }

private:
    juce::File program;
    // Openers started and not yet seen to finish; finished ones are reaped at
    // the next start, so none lingers as a zombie.
    std::vector<std::unique_ptr<juce::ChildProcess>> started;

    JUCE_DECLARE_NON_COPYABLE (FolderOpener)
};
