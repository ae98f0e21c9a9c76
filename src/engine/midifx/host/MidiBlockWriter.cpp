#include "engine/midifx/host/MidiBlockWriter.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int headerBytes = (int) (sizeof (juce::int32) + sizeof (juce::uint16));

int eventTime (const juce::uint8* d) noexcept { return juce::readUnaligned<juce::int32> (d); }

int eventBytes (const juce::uint8* d) noexcept
{
    return headerBytes + juce::readUnaligned<juce::uint16> (d + sizeof (juce::int32));
}

// The bytes of a short message the buffer would keep: 0 for none, -1 for a
// message the writer leaves to the buffer itself.
int shortLength (const juce::uint8* data, int maxBytes) noexcept
{
    if (maxBytes <= 0)
        return 0;

    const auto first = (unsigned int) data[0];
    if (first == 0xf0 || first == 0xf7 || first == 0xff)
        return -1;
    if (first < 0x80)
        return 0;

    return juce::jmin (maxBytes, juce::MidiMessage::getMessageLengthFromFirstByte ((juce::uint8) first));
}
} // namespace

MidiBlockWriter::MidiBlockWriter (int eventsToReserve)
{
    entries.reserve ((size_t) eventsToReserve);
    scratch.reserve ((size_t) eventsToReserve);
    starts.reserve ((size_t) maxCountedSpan + 1);
    moved.ensureStorageAllocated (eventsToReserve * 9);
}

void MidiBlockWriter::begin (juce::MidiBuffer& buffer) noexcept
{
    jassert (destination == nullptr);
    destination = &buffer;
    entries.clear();
}

void MidiBlockWriter::add (const void* data, int maxBytes, int samplePosition)
{
    jassert (destination != nullptr);
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const int length = shortLength (bytes, maxBytes);

    if (length == 0)
        return;

    if (length < 0)
    {
        // Everything collected so far goes first, as it would have.
        auto& buffer = *destination;
        finish();
        buffer.addEvent (data, maxBytes, samplePosition);
        begin (buffer);
        return;
    }

    Entry entry { samplePosition, (juce::uint8) length, { 0, 0, 0 } };
    std::memcpy (entry.bytes, bytes, (size_t) length);
    entries.push_back (entry);
}

void MidiBlockWriter::addEvents (const juce::MidiBuffer& other, int startSample, int numSamples, int sampleDeltaToAdd)
{
    for (auto it = other.findNextSamplePosition (startSample); it != other.cend(); ++it)
    {
        const auto metadata = *it;
        if (numSamples >= 0 && metadata.samplePosition >= startSample + numSamples)
            break;
        add (metadata.data, metadata.numBytes, metadata.samplePosition + sampleDeltaToAdd);
    }
}

void MidiBlockWriter::finish()
{
    auto* buffer = destination;
    destination = nullptr;

    if (buffer == nullptr || entries.empty())
        return;

    if (! placeByCounting (*buffer))
    {
        sortEntries();
        mergeInto (*buffer);
    }
    entries.clear();
}

bool MidiBlockWriter::placeByCounting (juce::MidiBuffer& buffer)
{
    // Entries in order already are merged as they stand; positions spread too
    // far are sorted first.
    const auto byPosition = [] (const Entry& a, const Entry& b) { return a.position < b.position; };
    if (std::is_sorted (entries.begin(), entries.end(), byPosition))
        return false;

    const auto [lowest, highest] = std::minmax_element (entries.begin(), entries.end(), byPosition);
    const auto span = (juce::int64) highest->position - lowest->position + 1;
    const int first = lowest->position, last = highest->position;

    if (span > maxCountedSpan || span > 8 * (juce::int64) entries.size())
        return false;

    // Every event goes straight to its place: per position the buffer's own
    // events, then the collected ones in the order they came. The buffer's
    // events up to the first position stay where they are, those after the
    // last one follow everything.
    auto& data = buffer.data;
    const int keep = bytesUpTo (data, first);

    moved.clearQuick();
    moved.addArray (data.begin() + keep, data.size() - keep);

    starts.assign ((size_t) span + 1, 0);
    const auto* const oldEnd = moved.end();
    const auto* old = moved.begin();
    for (; old < oldEnd && eventTime (old) <= last; old += eventBytes (old))
        starts[(size_t) (eventTime (old) - first) + 1] += eventBytes (old);
    const auto* const later = old;
    for (const auto& entry : entries)
        starts[(size_t) (entry.position - first) + 1] += headerBytes + entry.size;
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];

    const int placed = starts.back();
    data.resize (keep + placed + (int) (oldEnd - later));
    auto* const out = data.begin() + keep;

    for (old = moved.begin(); old < later; old += eventBytes (old))
    {
        const auto size = eventBytes (old);
        auto& at = starts[(size_t) (eventTime (old) - first)];
        std::memcpy (out + at, old, (size_t) size);
        at += size;
    }

    for (const auto& entry : entries)
    {
        auto& at = starts[(size_t) (entry.position - first)];
        at = (int) (writeEntry (out + at, entry) - out);
    }

    if (later < oldEnd)
        std::memcpy (out + placed, later, (size_t) (oldEnd - later));

    return true;
}

juce::uint8* MidiBlockWriter::writeEntry (juce::uint8* to, const Entry& entry) noexcept
{
    juce::writeUnaligned<juce::int32> (to, entry.position);
    juce::writeUnaligned<juce::uint16> (to + sizeof (juce::int32), (juce::uint16) entry.size);
    // One to three bytes, copied without a call.
    to[headerBytes] = entry.bytes[0];
    if (entry.size > 1)
        to[headerBytes + 1] = entry.bytes[1];
    if (entry.size > 2)
        to[headerBytes + 2] = entry.bytes[2];
    return to + headerBytes + entry.size;
}

int MidiBlockWriter::bytesUpTo (const juce::Array<juce::uint8>& data, int position) noexcept
{
    int bytes = 0;
    while (bytes < data.size() && eventTime (data.begin() + bytes) <= position)
        bytes += eventBytes (data.begin() + bytes);
    return bytes;
}

void MidiBlockWriter::sortEntries()
{
    const auto byPosition = [] (const Entry& a, const Entry& b) { return a.position < b.position; };

    if (std::is_sorted (entries.begin(), entries.end(), byPosition))
        return;

    const auto count = entries.size();
    scratch.resize (count);

    // A bottom-up merge sort into storage of its own: stable, and no
    // allocation once the storage has grown to the block.
    auto* from = entries.data();
    auto* to = scratch.data();

    for (size_t width = 1; width < count; width *= 2)
    {
        for (size_t start = 0; start < count; start += 2 * width)
        {
            const auto middle = std::min (start + width, count);
            const auto end = std::min (start + 2 * width, count);
            std::merge (from + start, from + middle, from + middle, from + end, to + start, byPosition);
        }
        std::swap (from, to);
    }

    if (from != entries.data())
        std::copy (from, from + count, entries.data());
}

void MidiBlockWriter::mergeInto (juce::MidiBuffer& buffer)
{
    auto& data = buffer.data;
    int added = 0;
    for (const auto& entry : entries)
        added += headerBytes + entry.size;

    // The buffer's events that come after the first collected one move out of
    // the way; those before it stay where they are.
    const int keep = bytesUpTo (data, entries.front().position);

    moved.clearQuick();
    moved.addArray (data.begin() + keep, data.size() - keep);
    data.resize (keep + added + moved.size());

    auto* out = data.begin() + keep;
    const auto* old = moved.begin();
    const auto* const oldEnd = moved.end();

    for (const auto& entry : entries)
    {
        // An event the buffer held at the same position stays ahead.
        while (old < oldEnd && eventTime (old) <= entry.position)
        {
            const auto size = eventBytes (old);
            std::memcpy (out, old, (size_t) size);
            out += size;
            old += size;
        }

        out = writeEntry (out, entry);
    }

    if (old < oldEnd)
        std::memcpy (out, old, (size_t) (oldEnd - old));
}
