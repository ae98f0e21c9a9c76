#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads the files the plug-in loads from disk: instrument, unit and rack
// presets and envelope shapes. Only a regular file is read (links followed):
// a FIFO, device, socket or folder is refused before it is opened, and the
// open itself never waits. The size limit holds while reading, so a file that
// grows or reports a wrong size is refused as well. XML text passes
// XmlInputGuard before the parser sees it.
class InputFileReader
{
public:
    static constexpr juce::int64 defaultMaxBytes = 16 * 1024 * 1024;

    enum class Status
    {
        ok,
        missing,      // nothing at the path
        notAFile,     // a folder, FIFO, device or socket
        tooLarge,     // more than the limit, whatever the file system reports
        unreadable,   // open or read failed
        notXml        // read, but the guard or the parser refused the text
    };

    // The file's bytes; `out` is empty unless the answer is ok.
    static Status readBytes (const juce::File& file, juce::MemoryBlock& out, juce::int64 maxBytes = defaultMaxBytes);

    // The file as text, decoded as the framework decodes files (byte order
    // marks honoured, UTF-8 otherwise).
    static Status readText (const juce::File& file, juce::String& out, juce::int64 maxBytes = defaultMaxBytes);

    // The file's document element, or nullptr with the reason in `status`.
    static std::unique_ptr<juce::XmlElement> readXml (const juce::File& file, Status* status = nullptr,
                                                      juce::int64 maxBytes = defaultMaxBytes);

    // Whether the path names a regular file, links followed; nothing is opened.
    static bool isRegularFile (const juce::File& file);

    // A sentence for the user about a refused file.
    static juce::String describe (Status status);

private:
    InputFileReader() = delete;
};
