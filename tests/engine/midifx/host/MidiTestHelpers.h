/*
 * Flattens a MidiBuffer into messages that can be compared and printed, so that a failed
 * expectation shows readable values.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// One message of a MidiBuffer, flattened for comparisons.
struct SentMessage
{
    int position;
    int status;
    int note;
    int velocity;

    bool operator== (const SentMessage& other) const
    {
        return position == other.position && status == other.status && note == other.note && velocity == other.velocity;
    }
};

inline std::ostream& operator<< (std::ostream& os, const SentMessage& m)
{
    // The stream goes back to decimal, since std::hex would otherwise stay in force for the
    // numbers after it.
    return os << "{pos " << m.position << ", status 0x" << std::hex << m.status << std::dec << ", note " << m.note
              << ", vel " << m.velocity << "}";
}

inline std::vector<SentMessage> sentMessages (const juce::MidiBuffer& midi)
{
    std::vector<SentMessage> result;
    for (const auto meta : midi)
    {
        const auto* data = meta.data;
        // A missing data byte becomes -1, which no real byte can equal; bytes past the third are
        // left out.
        result.push_back ({ meta.samplePosition, data[0], meta.numBytes > 1 ? data[1] : -1, meta.numBytes > 2 ? data[2] : -1 });
    }
    return result;
}
