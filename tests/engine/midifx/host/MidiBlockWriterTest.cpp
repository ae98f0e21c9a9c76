/*
 * Checks that messages written through a MidiBlockWriter leave a juce::MidiBuffer byte for byte as
 * the buffer's own addEvent and addEvents would. The expected buffer is built with plain JUCE
 * calls, the actual one through a writer bound to it by a Scope. Random events come from fixed
 * seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include "engine/midifx/host/MidiBlockWriter.h"

#include <vector>

namespace
{
struct Added
{
    std::vector<juce::uint8> bytes;
    int position;
};

// The reference result: addEvent puts a message after those already at its position, so equal
// positions keep the order of the calls.
juce::MidiBuffer oneByOne (const juce::MidiBuffer& start, const std::vector<Added>& events)
{
    auto midi = start;
    for (const auto& e : events)
        midi.addEvent (e.bytes.data(), (int) e.bytes.size(), e.position);
    return midi;
}

juce::MidiBuffer written (MidiBlockWriter& writer, const juce::MidiBuffer& start, const std::vector<Added>& events)
{
    auto midi = start;
    const MidiBlockWriter::Scope scope (writer, midi);
    for (const auto& e : events)
        writer.add (e.bytes.data(), (int) e.bytes.size(), e.position);
    return midi;
}

// The raw storage holds each event's position, size and bytes, so comparing it covers timing and
// order as well as content.
std::vector<juce::uint8> bytesOf (const juce::MidiBuffer& midi)
{
    return { midi.data.begin(), midi.data.end() };
}

// Short messages with a position and a tag that tells equal positions apart.
std::vector<Added> randomEvents (juce::Random& random, int count, int spread)
{
    std::vector<Added> events;
    for (int i = 0; i < count; ++i)
    {
        const auto tag = (juce::uint8) (i & 0x7f);
        // Runs from -2 to spread - 3, so events can lie before sample 0; a spread of 1 puts them
        // all at -2.
        const int position = random.nextInt (spread) - 2;
        switch (random.nextInt (4))
        {
            case 0:  events.push_back ({ { 0x90, tag, 100 }, position }); break;
            case 1:  events.push_back ({ { 0x80, tag, 0 }, position }); break;
            case 2:  events.push_back ({ { 0xd0, tag }, position }); break;
            default: events.push_back ({ { 0xb0, 64, tag }, position }); break;
        }
    }
    return events;
}
} // namespace

TEST (MidiBlockWriterTest, EndsAsAddingEachEventInTurn)
{
    MidiBlockWriter writer (8);  // grows past its room in the larger cases
    juce::Random random (77);

    struct Case
    {
        const char* name;
        int held, added, spread, heldLater;
    };
    // heldLater moves only the held events. With spread 1 and 5 they sit at 3 while the added ones
    // go to -2; with spread 64 and -20 they span -22 to 41 against -2 to 61.
    const Case cases[] = {
        { "into an empty buffer", 0, 40, 16, 0 },
        { "many at one position", 0, 30, 1, 0 },
        { "among held events", 25, 40, 16, 0 },
        { "all before the held events", 10, 10, 1, 5 },
        { "a dense block", 200, 3000, 512, 0 },
        { "held before and among them", 60, 400, 64, -20 },
        { "held among and after them", 60, 400, 64, 30 },
        { "positions far apart", 20, 300, 100000, 0 },
    };

    for (const auto& c : cases)
    {
        juce::MidiBuffer start;
        for (const auto& e : randomEvents (random, c.held, c.spread))
            start.addEvent (e.bytes.data(), (int) e.bytes.size(), e.position + c.heldLater);

        const auto events = randomEvents (random, c.added, c.spread);
        EXPECT_EQ (bytesOf (written (writer, start, events)), bytesOf (oneByOne (start, events))) << c.name;
    }
}

TEST (MidiBlockWriterTest, LongAndEmptyMessagesKeepTheirPlace)
{
    MidiBlockWriter writer;
    // Five of the six are stored, which with the held pitch wheel makes the 6 counted below. At
    // position 4 the order is pitch wheel, system exclusive, note-off.
    const std::vector<Added> events {
        { { 0x90, 60, 100 }, 8 },
        { { 0xf0, 0x7e, 0x01, 0xf7 }, 4 },  // system exclusive: added by the buffer itself
        { { 0x80, 60, 0 }, 4 },
        { { 0x3c, 0x40 }, 2 },              // no status byte: nothing
        { { 0x90, 61, 100 }, 0 },
        { { 0x90, 62 }, 6 },                // cut short: the bytes there are
    };

    juce::MidiBuffer start;
    start.addEvent (juce::MidiMessage::pitchWheel (1, 100), 4);

    const auto midi = written (writer, start, events);
    EXPECT_EQ (bytesOf (midi), bytesOf (oneByOne (start, events)));
    EXPECT_EQ (midi.getNumEvents(), 6);
}

TEST (MidiBlockWriterTest, CopiesARangeOfAnotherBuffer)
{
    MidiBlockWriter writer;
    juce::Random random (5);
    juce::MidiBuffer source;
    for (const auto& e : randomEvents (random, 60, 40))
        source.addEvent (e.bytes.data(), (int) e.bytes.size(), e.position);

    // The source positions lie between -2 and 37. { 10, 5, -10 } takes 10 to 14 and writes them at
    // 0 to 4, ahead of the note held at 20; a count of -1 takes everything from the start sample
    // on; from 50 there is nothing to copy.
    const struct { int start, count, delta; } ranges[] = { { 0, 32, 0 }, { 0, -1, 100 }, { 10, 5, -10 }, { 50, 8, 0 } };
    for (const auto& r : ranges)
    {
        juce::MidiBuffer expected, actual;
        expected.addEvent (juce::MidiMessage::noteOn (1, 1, (juce::uint8) 1), 20);
        actual = expected;
        expected.addEvents (source, r.start, r.count, r.delta);
        {
            const MidiBlockWriter::Scope scope (writer, actual);
            writer.addEvents (source, r.start, r.count, r.delta);
        }
        EXPECT_EQ (bytesOf (actual), bytesOf (expected)) << "from " << r.start << ", " << r.count << " samples";
    }
}
