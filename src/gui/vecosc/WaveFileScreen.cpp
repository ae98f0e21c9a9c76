/*
 * Loads an audio file into memory under a size cap and rebuilds it as a smaller WAV or AIFF image
 * holding only the format, version and sample chunks. loadRegularFile supplies the block;
 * extractWav or extractAiff then checks the form header, walks the chunks by position, copies the
 * wanted ones with appendChunk and lets finishImage write the final form size. Reads go through
 * Bytes, whose le32, be32 and le64 do no checks, so a has or idAt test must come before them.
 * Nothing is kept between calls.
 */
#include "gui/vecosc/WaveFileScreen.h"

#include <algorithm>

#if JUCE_WINDOWS
 #include <filesystem>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
using juce::int64;
using juce::uint32;
using juce::uint64;
using juce::uint8;

// Read-only view of the loaded file; every access is checked by the caller.
struct Bytes
{
    // Points into the caller's block, which must outlive the view and stay unchanged.
    const uint8* data;
    int64 size;

    // Compares count with the space left instead of adding it to pos, so a huge count cannot
    // overflow. With size 100 and pos 96, a count of 4 fits and 5 does not.
    bool has (int64 pos, int64 count) const noexcept { return pos >= 0 && count >= 0 && pos <= size && count <= size - pos; }
    bool idAt (int64 pos, const char* id) const noexcept { return has (pos, 4) && std::memcmp (data + pos, id, 4) == 0; }
    // Unsigned results, so a length stored in an int64 cannot turn negative.
    uint32 le32 (int64 pos) const noexcept { return juce::ByteOrder::littleEndianInt (data + pos); }
    uint32 be32 (int64 pos) const noexcept { return juce::ByteOrder::bigEndianInt (data + pos); }
    int64 le64 (int64 pos) const noexcept { return (int64) juce::ByteOrder::littleEndianInt64 (data + pos); }
};

Bytes viewOf (const juce::MemoryBlock& block) noexcept
{
    return { static_cast<const uint8*> (block.getData()), (int64) block.getSize() };
}

bool isOneOf (const Bytes& b, int64 pos, std::initializer_list<const char*> ids) noexcept
{
    for (const auto* id : ids)
        if (b.idAt (pos, id))
            return true;
    return false;
}

// An upper bound of the element nesting of XML text: opening tags count up,
// closing and empty tags down.
bool xmlNestsTooDeep (const Bytes& b, int64 start, int64 length) noexcept
{
    int depth = 0;
    const int64 end = start + length;
    for (int64 i = start; i < end; ++i)
    {
        const auto c = b.data[i];
        const auto next = i + 1 < end ? b.data[i + 1] : 0;
        if (c == '<' && next != '/' && next != '!' && next != '?')
        {
            if (++depth > WaveFileScreen::maxXmlDepth)
                return true;
        }
        else if ((c == '<' && next == '/') || (c == '/' && next == '>'))
        {
            // Held at 0, so stray closing tags cannot build up credit that hides later nesting.
            depth = std::max (0, depth - 1);
        }
    }
    return false;
}

// A LIST holds a form type and then plain sub-chunks that stay inside it.
bool listIsWellFormed (const Bytes& b, int64 body, int64 length) noexcept
{
    if (length < 4)
        return true; // no room for sub-chunks

    const int64 end = body + length;
    // Fewer than 8 bytes at the end cannot hold a header and are ignored.
    for (int64 pos = body + 4; pos + 8 <= end;)
    {
        const int64 subLength = b.le32 (pos + 4);
        if (b.idAt (pos, "LIST") || subLength > end - (pos + 8))
            return false;
        // Odd lengths are followed by a pad byte: a sub-chunk of 5 bytes moves the position by 8 +
        // 5 + 1 = 14.
        pos += 8 + subLength + (subLength & 1);
    }
    return true;
}

// The declared length may be larger than the number of bytes copied, which is how a cut-off sample
// chunk stays recognisable. The caller checks the source range and adds any pad byte.
void appendChunk (juce::MemoryOutputStream& out, const Bytes& b, int64 pos, uint32 declaredLength,
                  int64 bytesToCopy, bool bigEndian)
{
    out.write (b.data + pos, 4);
    if (bigEndian)
        out.writeIntBigEndian ((int) declaredLength);
    else
        out.writeInt ((int) declaredLength);
    out.write (b.data + pos + 8, (size_t) bytesToCopy);
}

void finishImage (juce::MemoryOutputStream& out, juce::MemoryBlock& image, bool bigEndian)
{
    out.flush();
    image = out.getMemoryBlock();
    // The form size leaves out the id and the size field itself, so an image of 60 bytes stores
    // 52. Both callers write 12 bytes first, so the subtraction cannot wrap.
    const auto formLength = (uint32) (image.getSize() - 8);
    auto* sizeField = static_cast<uint8*> (image.getData()) + 4;
    for (int i = 0; i < 4; ++i)
        sizeField[bigEndian ? 3 - i : i] = (uint8) (formLength >> (8 * i));
}
} // namespace

bool WaveFileScreen::loadRegularFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    bytes.reset();

#if JUCE_WINDOWS
    std::error_code error;
    const auto path = std::filesystem::path (file.getFullPathName().toWideCharPointer());
    if (! std::filesystem::is_regular_file (path, error) || error)
        return false;
    const auto size = std::filesystem::file_size (path, error);
    if (error || size > (uintmax_t) maxFileBytes)
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    // Asks for one byte more than the cap, so a file that is too large shows itself even if it
    // grew after the size check. The block may then hold data although the result is false.
    const auto got = in.readIntoMemoryBlock (bytes, (ssize_t) maxFileBytes + 1);
    return (int64) got <= maxFileBytes;
#else
    // Opened without blocking and checked on the open descriptor, so a FIFO
    // put in the file's place after a check cannot stall the read.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;

    struct stat info {};
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && (int64) info.st_size <= maxFileBytes;
    if (ok)
    {
        // The cap holds while reading too: the file may grow after fstat.
        juce::HeapBlock<char> buffer ((size_t) maxFileBytes + 1);
        int64 total = 0;
        // A file of exactly maxFileBytes gets one more read, which returns 0 and ends the loop
        // with success. A single extra byte makes total exceed the cap, and the file is refused.
        while (total <= maxFileBytes)
        {
            const auto got = ::read (fd, buffer + total, (size_t) (maxFileBytes + 1 - total));
            // A signal can interrupt a read before it delivers anything; that is no error, so the
            // read is tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                ok = false;
            if (got <= 0)
                break;
            total += got;
        }
        ok = ok && total <= maxFileBytes;
        if (ok)
            bytes.append (buffer, (size_t) total);
    }
    ::close (fd);
    return ok;
#endif
}

bool WaveFileScreen::extractWav (const juce::MemoryBlock& block, juce::MemoryBlock& image)
{
    image.reset();
    const auto b = viewOf (block);
    const bool isRF64 = b.idAt (0, "RF64");
    if (! (isRF64 || b.idAt (0, "RIFF")) || ! b.idAt (8, "WAVE"))
        return false;

    int64 pos = 12;
    uint64 formEnd = (uint64) b.le32 (4) + 8;
    int64 rf64DataLength = 0;
    // An RF64 file keeps its real sizes as 64-bit values in a ds64 chunk, which must come first
    // here. The walk then starts behind that chunk.
    if (isRF64)
    {
        if (! b.idAt (pos, "ds64") || ! b.has (pos + 8, 28))
            return false;
        const int64 length = b.le32 (pos + 4);
        if (length < 28 || ! b.has (pos + 8, length))
            return false;
        formEnd = (uint64) b.le64 (pos + 8) + 8;
        rf64DataLength = b.le64 (pos + 16);
        pos += 8 + length + (length & 1);
    }
    // The comparison is unsigned, so even a negative 64-bit size from the file cannot push the end
    // beyond the block.
    const int64 end = (int64) std::min (formEnd, (uint64) b.size);

    juce::MemoryOutputStream out;
    // The image is plain RIFF for RF64 input too; finishImage fills in the four zero bytes.
    out.write ("RIFF\0\0\0\0WAVE", 12);

    for (; pos < end && b.has (pos, 8);)
    {
        const int64 body = pos + 8;
        int64 length = b.le32 (pos + 4);
        const bool fits = b.has (body, length);

        if (b.idAt (pos, "data"))
        {
            // An overlong data chunk is kept as declared: the reader's own
            // checks tell a cut-off file from a lying header.
            int64 declared = length;
            if (isRF64)
            {
                declared = std::max ((int64) 0, rf64DataLength);
                // Limited to the block size, so the step to the next chunk cannot overflow.
                // Without a positive ds64 length the walk uses the chunk's own 32-bit field.
                if (rf64DataLength > 0)
                    length = std::min (rf64DataLength, b.size);
            }
            const auto kept = (uint32) std::min (declared, (int64) 0xffffffff);
            // A chunk declaring 1000 bytes with 400 left keeps 1000 in its header and copies 400.
            // The pad byte is added only to a complete chunk, as it would otherwise pass for
            // sample data.
            const int64 available = std::min ((int64) kept, b.size - body);
            appendChunk (out, b, pos, kept, available, false);
            if ((kept & 1) != 0 && available == (int64) kept)
                out.writeByte (0);
        }
        else if (! fits)
        {
            return false;
        }
        else if (b.idAt (pos, "fmt "))
        {
            if (length < 16)
                return false;
            appendChunk (out, b, pos, (uint32) length, length, false);
            if ((length & 1) != 0)
                out.writeByte (0);
        }
        else if (b.idAt (pos, "LIST"))
        {
            // Lists and XML are checked but not copied: a malformed one refuses the file, a sound
            // one is left out.
            if (! listIsWellFormed (b, body, length))
                return false;
        }
        else if (isOneOf (b, pos, { "axml", "iXML" }))
        {
            if (xmlNestsTooDeep (b, body, length))
                return false;
        }
        else if (length == 0 && ! isOneOf (b, pos, { "bext", "smpl", "inst", "INST", "cue ", "acid", "Trkn" }))
        {
            break; // where the framework stops reading
        }

        pos = body + length + (length & 1);
    }

    finishImage (out, image, false);
    // True means that the walk met nothing malformed, not that a format or data chunk was found.
    return true;
}

bool WaveFileScreen::extractAiff (const juce::MemoryBlock& block, juce::MemoryBlock& image)
{
    image.reset();
    const auto b = viewOf (block);
    if (! b.idAt (0, "FORM") || ! isOneOf (b, 8, { "AIFF", "AIFC" }))
        return false;

    // Sizes from 0x80000000 up turn negative in the cast and are refused by the same test as sizes
    // below 4.
    const auto formLength = (int) b.be32 (4);
    if (formLength < 4)
        return false;
    const int64 end = std::min ((int64) formLength + 8, b.size);

    juce::MemoryOutputStream out;
    out.write ("FORM\0\0\0\0", 8);
    out.write (b.data + 8, 4);

    bool hasVersion = false, hasData = false, hasType = false;
    for (int64 pos = 12; pos < end && b.has (pos, 8);)
    {
        const int64 body = pos + 8;
        const int64 length = b.be32 (pos + 4);
        const bool fits = b.has (body, length);
        const bool sampleChunk = b.idAt (pos, "SSND");

        // Tested before the overrun check, so once version, samples and format have been seen, an
        // unknown chunk ends the walk even if it overruns the file. Without an FVER chunk the walk
        // goes on to the end of the form.
        if (! isOneOf (b, pos, { "FVER", "COMM", "SSND", "MARK", "COMT", "INST", "basc", "cate" })
            && hasVersion && hasData && hasType)
            break; // where the framework stops reading

        if (! fits && ! sampleChunk)
            return false;

        if (b.idAt (pos, "FVER"))
        {
            if (length < 4)
                return false;
            hasVersion = true;
            appendChunk (out, b, pos, (uint32) length, length, true);
        }
        else if (b.idAt (pos, "COMM"))
        {
            // 18 bytes of fields, then a compression type when there is room.
            if (length < 18 || (length > 18 && length < 22))
                return false;
            hasType = true;
            appendChunk (out, b, pos, (uint32) length, length, true);
        }
        else if (sampleChunk)
        {
            // The samples start `offset` bytes after the 8-byte block header.
            if (length < 8 || ! b.has (body, 8) || (int64) b.be32 (body) > length - 8)
                return false;
            hasData = true;
            appendChunk (out, b, pos, (uint32) length, std::min (length, b.size - body), true);
        }

        // Chunks start on even positions of the file.
        if ((out.getPosition() & 1) != 0)
            out.writeByte (0);

        // Skipped chunks, such as MARK, only move the position; they leave nothing in the image.
        const int64 chunkEnd = body + length;
        pos = chunkEnd + (chunkEnd & 1);
    }

    finishImage (out, image, true);
    return true;
}
