#pragma once

#include "dsp/kernels/ZeroedMemory.h"
#include "engine/midifx/host/VxMidiFxProcBase.h"

#include <array>
#include <cstdint>
#include <vector>

class MidiFxNoteEchoData;

// Repeats every note that reaches it up to eight times at a fixed delay; each
// repeat lasts as long as its note was held. Repeats go to the host's echo
// list, their ends to the echo releases; the host starts and ends them.
//
// Times are kept against a sample clock rather than counted up note by note,
// and notes are found by id in a table, so a block costs in proportion to its
// own notes and repeats, not to every note still waiting.
class VxMidiFX_NoteEchoEngine : public VxMidiFxProcBase
{
public:
    explicit VxMidiFX_NoteEchoEngine (MidiFxNoteEchoData* data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    void processNotes (juce::MidiBuffer& out, NoteOutputTracker& tracker, MidiFxNoteEventList& noteEvents,
                       MidiFxHeldKeyList& heldKeys, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                       AddedNoteList& echoNotes, double samplesPerBeat, int channel, int numSamples) override;

    void generateTimedNotes (juce::MidiBuffer& out, MidiFxNoteEventList& noteEvents,
                             ReleasedNoteList& releasedArpNotes, MidiFxEchoReleaseList& echoReleases,
                             MidiFxHeldKeyList& heldKeys, int channel, int numSamples) override;

    // The delay between repeats in samples (at least 1024).
    int delaySamples (double samplesPerBeat) const noexcept;

    // Repeats still to come or still sounding.
    bool hasPendingWork() const noexcept { return numSources > 0 || ! pendingReleases.empty(); }

    // Notes with repeats still to come.
    int getNumSources() const noexcept { return numSources; }

private:
    static constexpr int maxRepeats = 8;

    // A note to repeat. Its elapsed samples (since it started, less the delays
    // used) are clock + numSamples - base during a block's pass.
    struct EchoSource
    {
        int noteId = -1;
        float velocity = 0.0f;
        int pitch = 0;
        int repeat = 0;  // repeats done
        int64_t base = 0;
        uint64_t order = 0;  // sources are repeated in the order they came
        uint64_t endStamp = 0;  // note ends counted when it came
    };

    // Sources waiting for the same repeat, earliest start first.
    struct Waiting
    {
        int64_t base;
        int slot;
        bool operator> (const Waiting& other) const noexcept { return base > other.base; }
    };

    // A repeat that sounds until its note's duration has passed; its age is
    // clock - base.
    struct PendingEchoRelease
    {
        int sourceId = -1;
        int duration = -1;  // until its note ends
        uint64_t endStamp = 0;
        int echoId = -1;
        int64_t base = 0;
    };

    // The start of a note that has not ended yet; its age is clock - base.
    struct NoteStart
    {
        int64_t base = 0;
        int next = -1;
    };

    // What the echo knows of a note id: its starts not yet ended (oldest
    // first) and the duration its last end gave every note with the id.
    struct IdRecord
    {
        int firstStart = -1, lastStart = -1;
        int duration = -1;
        uint64_t endStamp = 0;  // 0: no end seen
    };

    static constexpr int numTableIds = 16384;
    // The table's records are set up a chunk at a time when an id of the
    // chunk is first recorded, so an idle echo keeps the table unmapped.
    static constexpr int numIdChunks = 64, idsPerChunk = numTableIds / numIdChunks;

    // The table's record of an id below numTableIds, its chunk set up.
    IdRecord& tableRecord (int noteId) noexcept;
    bool isChunkReady (int noteId) const noexcept { return (readyChunks >> (noteId / idsPerChunk)) & 1u; }
    IdRecord& recordOf (int noteId);
    const IdRecord* findRecord (int noteId) const noexcept;
    int durationOf (int noteId, int ownDuration, uint64_t since) const noexcept;
    void addSource (int noteId, float velocity, int pitch, int samplePos, bool withAge);
    void dropSource (int slot);
    void noteEnded (int noteId, int samplePos, int numSamples);

    MidiFxNoteEchoData* data;

    std::vector<EchoSource> sourcePool;
    std::vector<int> freeSources;
    std::array<std::vector<Waiting>, maxRepeats> waiting;
    std::vector<int> fired;
    int numSources = 0;
    uint64_t sourceOrder = 0;

    std::vector<PendingEchoRelease> pendingReleases;

    std::vector<NoteStart> startPool;
    std::vector<int> freeStarts;
    vxdsp::ZeroedMemory idTableStorage;
    IdRecord* idTable = nullptr;  // ids 0 .. numTableIds - 1
    uint64_t readyChunks = 0;     // bit c: chunk c's records are set up
    std::vector<std::pair<int, IdRecord>> otherIds;

    int64_t clock = 0;
    uint64_t endStamp = 0;
    int echoCounter = 0;
};
