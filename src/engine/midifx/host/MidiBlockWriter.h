#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Collects the MIDI events of one pass over a block and adds them to a buffer
// at once. The buffer ends exactly as if each event had been added with
// addEvent in turn: by sample position, events at one position in the order
// they were added, after those the buffer already held. Adding one event
// after another would search the buffer from its start every time.
class MidiBlockWriter
{
public:
    // The host events of one block that the MIDI path takes without growing
    // any of its storage on the audio thread; denser blocks grow it once.
    static constexpr int eventsWithoutGrowing = 512;

    // Room for this many events before the storage grows (not on the audio
    // thread): by default a dense block's with the note-offs added to it.
    explicit MidiBlockWriter (int eventsToReserve = 2 * eventsWithoutGrowing);

    // Collects for this buffer until finish(). Nothing else may add to the
    // buffer meanwhile.
    void begin (juce::MidiBuffer& destination) noexcept;
    void add (const void* data, int maxBytes, int samplePosition);
    void add (const juce::MidiMessage& message, int samplePosition)
    {
        add (message.getRawData(), message.getRawDataSize(), samplePosition);
    }
    // A three-byte channel message (status 0x80..0xbf or 0xe0..0xef), as add()
    // would take it.
    void addThreeByteMessage (juce::uint8 status, juce::uint8 first, juce::uint8 second, int samplePosition)
    {
        jassert (destination != nullptr && juce::MidiMessage::getMessageLengthFromFirstByte (status) == 3);
        entries.push_back ({ samplePosition, 3, { status, first, second } });
    }
    // The events of another buffer in [startSample, startSample + numSamples)
    // (to its end for a negative count), moved by sampleDeltaToAdd.
    void addEvents (const juce::MidiBuffer& other, int startSample, int numSamples, int sampleDeltaToAdd);
    // Adds the collected events to the buffer and stops collecting.
    void finish();

    bool isCollecting() const noexcept { return destination != nullptr; }

    // Collects for a buffer while in scope.
    class Scope
    {
    public:
        Scope (MidiBlockWriter& w, juce::MidiBuffer& buffer) noexcept : writer (w) { writer.begin (buffer); }
        ~Scope() { writer.finish(); }

    private:
        MidiBlockWriter& writer;
        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

private:
    // A message of at most three bytes; longer ones go to the buffer directly.
    struct Entry
    {
        int position;
        juce::uint8 size;
        juce::uint8 bytes[3];
    };

    // Writes the entries of a block's span into the buffer by counting the
    // bytes of each position; false (nothing done) when they are in order
    // already or spread too far.
    bool placeByCounting (juce::MidiBuffer& buffer);
    // Writes one entry at `to`; returns the end of what it wrote.
    static juce::uint8* writeEntry (juce::uint8* to, const Entry& entry) noexcept;
    // The bytes of the buffer's events up to and at `position`.
    static int bytesUpTo (const juce::Array<juce::uint8>& data, int position) noexcept;
    void sortEntries();
    void mergeInto (juce::MidiBuffer& buffer);

    // The widest span of positions placed by counting.
    static constexpr int maxCountedSpan = 4096;

    juce::MidiBuffer* destination = nullptr;
    std::vector<Entry> entries, scratch;
    std::vector<int> starts;  // per position: where its entries begin
    juce::Array<juce::uint8> moved;  // the buffer's own events while merging

    JUCE_DECLARE_NON_COPYABLE (MidiBlockWriter)
};
