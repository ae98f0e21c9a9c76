/*
 * Reads a file in layers: readXml() parses the text that readText() decodes from the bytes
 * readBytes() collects, and a failure's status travels up unchanged. readBytes() checks the type
 * by path and again on the open descriptor, then reads to the end of the file, counting the bytes
 * that really arrive against the limit. Its output is emptied first and filled only on success.
 */
#include "core/InputFileReader.h"

#include "core/XmlInputGuard.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Status = InputFileReader::Status;

Status typeOf (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return Status::missing;

    struct stat info {};
    // A missing path component, a non-folder in the middle of the path or a loop of links counts
    // as missing; other errors, such as denied access, count as unreadable.
    if (::stat (path.toRawUTF8(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? Status::missing : Status::unreadable;

    return S_ISREG (info.st_mode) ? Status::ok : Status::notAFile;
}

// Closes the file on every return path of readBytes(); the -1 of a failed open is left alone. It
// must not be copied, as both copies would close the same descriptor.
struct Descriptor
{
    explicit Descriptor (int d) : fd (d) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }

    const int fd;
};
} // namespace

bool InputFileReader::isRegularFile (const juce::File& file) { return typeOf (file) == Status::ok; }

InputFileReader::Status InputFileReader::readBytes (const juce::File& file, juce::MemoryBlock& out,
                                                    juce::int64 maxBytes)
{
    out.reset();

    if (const auto type = typeOf (file); type != Status::ok)
        return type;

    // Non-blocking, so that a file swapped for a FIFO since the check above
    // does not wait for a writer; the type is checked again on the open file.
    const Descriptor opened (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (opened.fd < 0)
        return Status::unreadable;

    struct stat info {};
    if (::fstat (opened.fd, &info) != 0)
        return Status::unreadable;
    if (! S_ISREG (info.st_mode))
        return Status::notAFile;
    if (info.st_size > maxBytes)
        return Status::tooLarge;

    constexpr size_t chunk = 64 * 1024;
    // The extra chunk leaves room for the read that meets the end: a 100-byte file gets 65636
    // bytes, and after its 100 bytes a full chunk still fits without growing.
    juce::MemoryBlock data ((size_t) info.st_size + chunk);
    juce::int64 total = 0;

    for (;;)
    {
        // Reached when the file holds more than its reported size; at least doubling keeps the
        // number of reallocations low.
        if (data.getSize() < (size_t) total + chunk)
            data.ensureSize (juce::jmax ((size_t) total + chunk, 2 * data.getSize()));

        const auto n = ::read (opened.fd, static_cast<char*> (data.getData()) + total, chunk);
        if (n < 0)
        {
            // A signal interrupted the read before any byte arrived, so the same read is repeated.
            if (errno == EINTR)
                continue;
            return Status::unreadable;
        }
        if (n == 0)
            break;

        total += n;
        // A file of exactly maxBytes passes, and no more than one chunk beyond the limit is ever
        // held.
        if (total > maxBytes)
            return Status::tooLarge;
    }

    data.setSize ((size_t) total);
    out = std::move (data);
    return Status::ok;
}

InputFileReader::Status InputFileReader::readText (const juce::File& file, juce::String& out, juce::int64 maxBytes)
{
    out.clear();

    juce::MemoryBlock data;
    const auto status = readBytes (file, data, maxBytes);
    if (status == Status::ok)
        out = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    return status;
}

std::unique_ptr<juce::XmlElement> InputFileReader::readXml (const juce::File& file, Status* status,
                                                            juce::int64 maxBytes)
{
    juce::String text;
    auto result = readText (file, text, maxBytes);

    std::unique_ptr<juce::XmlElement> document;
    if (result == Status::ok)
    {
        // A readable file without a document becomes notXml, so nullptr never comes with ok.
        document = XmlInputGuard::parse (text);
        if (document == nullptr)
            result = Status::notXml;
    }

    if (status != nullptr)
        *status = result;
    return document;
}

juce::String InputFileReader::describe (Status status)
{
    switch (status)
    {
        case Status::ok:         return {};
        case Status::missing:    return "The file does not exist.";
        case Status::notAFile:   return "The file is not a regular file.";
        case Status::tooLarge:   return "The file is too large.";
        case Status::unreadable: return "The file could not be read.";
        case Status::notXml:     return "The file is not a valid preset.";
    }
    return {};
}
