#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The one way a preset file is written: the text goes to a temporary file
// beside the target, is synced, read back and compared, and only then renamed
// over the target. A failure at any step leaves the target as it was and says
// what failed, from the system's own error.
class PresetFileWriter
{
public:
    enum class Failure
    {
        none,
        permission, // the folder or file refuses writing
        noSpace,    // the disk (or the user's quota) is full
        other       // anything else; `error` says what
    };

    struct Result
    {
        Failure failure = Failure::none;
        juce::String error; // the system's description of the error, empty when there is none

        bool ok() const noexcept { return failure == Failure::none; }
    };

    struct Message
    {
        juce::String title, text;
    };

    static constexpr const char* permissionTitle = "Folder permission denied.";
    static constexpr const char* permissionMessage = "Please check the folder permissions.";
    static constexpr const char* noSpaceTitle = "Not enough disk space.";
    static constexpr const char* noSpaceMessage = "Please free some space on the disk.";
    static constexpr const char* otherTitle = "The preset could not be written.";

    // Opens the temporary file for writing and returns its descriptor, or -1
    // with errno set. The default creates it (mode 0644).
    using Opener = std::function<int (const juce::File& temporary)>;

    explicit PresetFileWriter (Opener opener = {});

    // Writes `text` to `target`, creating missing folders above it.
    Result write (const juce::File& target, const juce::String& text) const;

    // The failure an errno value stands for.
    static Failure failureFor (int errorNumber) noexcept;
    static Result failed (int errorNumber);

    // What the message window says about a failed write.
    static Message describe (const Result& result);

private:
    Opener opener;
};
