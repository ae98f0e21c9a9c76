#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/midifx/host/MidiBlockWriter.h"
#include "engine/midifx/host/MidiFxNoteEvent.h"

#include <utility>
#include <vector>

// Records of the MIDI-effect host's block lists. Units write added notes into
// these lists; the host turns them into MIDI and ends them by note id.

// A note of the arpeggiator: a note-on or the note-off of an earlier note-on.
struct ArpNote
{
    bool isNoteOn = false;
    int noteId = -1;
    int samplePos = 0;
    float velocity = 0.0f;  // 0..1
    int note = -1;
};

// A note added by the harmonizer (carrying the id of the note it copies) or by
// the note echo (numbered by the echo itself).
struct AddedNote
{
    int noteId = -1;
    int samplePos = 0;
    float velocity = 0.0f;  // 0..1
    int note = -1;
};

// A note the host started and must still end.
struct SoundingNote
{
    int noteId = -1;
    int note = -1;
    int onPos = 0;  // position of its note-on in the block it started; 0 in later blocks
};

// An arpeggiator note the host ended in this block.
struct ReleasedNote
{
    int noteId = -1;
    int samplePos = 0;
    int note = -1;
};

// Lists handed from the processor to the chain. A held key and an echo release
// are (int, int) pairs: (note id, key) and (sample position, repeat id). A
// removal never shrinks the note-event and held-key lists below the room the
// processor keeps in them, which the framework rounds up by half (a shrink
// would go back to the allocator on the audio thread).
using MidiFxIdKeyPair = std::pair<int, int>;
constexpr int midiFxListRoom = 4 * MidiBlockWriter::eventsWithoutGrowing;
using MidiFxNoteEventList = juce::Array<MidiFxNoteEvent, juce::DummyCriticalSection, midiFxListRoom>;
using MidiFxHeldKeyList = juce::Array<MidiFxIdKeyPair, juce::DummyCriticalSection, midiFxListRoom>;
using MidiFxEchoReleaseList = juce::Array<MidiFxIdKeyPair, juce::DummyCriticalSection, 256>;
using ArpNoteList = std::vector<ArpNote>;
using AddedNoteList = std::vector<AddedNote>;
using ReleasedNoteList = std::vector<ReleasedNote>;
