/*
 * Repeats notes after a delay and gives each repeat the length of the note it came from.
 * processNotes() turns note-ons into sources that wait in one heap per repeat number, writes an
 * echo when a source falls due and moves it on to the next heap. generateTimedNotes() then learns
 * from the note-offs how long the source notes lasted and releases the echoes. Both share clock, a
 * running sample count that processNotes() advances at its end, so generateTimedNotes() must
 * follow it with the same block length.
 */
#include "engine/midifx/echo/VxMidiFX_NoteEchoEngine.h"

#include "engine/midifx/models/MidiFxNoteEchoData.h"
#include "dsp/tables/CurveFunctions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace
{
constexpr size_t listRoom = 256;

// A free slot of the pool, or a new one at its end.
template <typename Entry>
int takeSlot (std::vector<Entry>& pool, std::vector<int>& freeSlots)
{
    // Callers keep indices, not references, because growing the pool can move its entries. A
    // reused slot still has its old contents and must be overwritten in full.
    if (freeSlots.empty())
    {
        pool.emplace_back();
        return (int) pool.size() - 1;
    }

    const int slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
}
} // namespace

VxMidiFX_NoteEchoEngine::VxMidiFX_NoteEchoEngine (MidiFxNoteEchoData* d) : data (d)
{
    sourcePool.reserve (listRoom);
    freeSources.reserve (listRoom);
    for (auto& list : waiting)
        list.reserve (listRoom);
    fired.reserve (listRoom);
    pendingReleases.reserve (listRoom);
    startPool.reserve (listRoom);
    freeStarts.reserve (listRoom);
    // Raw storage: tableRecord() constructs the records in chunks on first use, so none may be
    // read before its chunk is marked ready.
    idTableStorage.allocate (sizeof (IdRecord) * (size_t) numTableIds);
    idTable = reinterpret_cast<IdRecord*> (idTableStorage.get());
    otherIds.reserve (32);
}

void VxMidiFX_NoteEchoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
}

void VxMidiFX_NoteEchoEngine::reset()
{
    sourcePool.clear();
    freeSources.clear();
    for (auto& list : waiting)
        list.clear();
    numSources = 0;
    pendingReleases.clear();
    startPool.clear();
    freeStarts.clear();
    // Invalidates the whole table without touching it. This has to accompany the clearing of
    // startPool, since the records hold indices into it.
    readyChunks = 0;
    otherIds.clear();
    echoCounter = 0;
}

int VxMidiFX_NoteEchoEngine::delaySamples (double samplesPerBeat) const noexcept
{
    double d = 0.0;

    if (data->sync.load())
    {
        const auto syncTime = juce::jlimit (0.0f, 15.0f, data->syncTime.load());
        const auto offset = juce::jlimit (-1.0f, 1.0f, data->offset.load());
        // syncTime counts sixteenths from 0, and offset bends the result by up to a third. At
        // 24000 samples per beat, syncTime 3 without offset gives 4 * 6000 = 24000 samples.
        d = ((double) syncTime + 1.0) * samplesPerBeat * 0.25 * (1.0 + 0.3333 * (double) offset);
    }
    else
    {
        const auto freeTime = juce::jlimit (0.0f, 1.0f, data->freeTime.load());
        d = (300.0 + 9711.0 * (double) vxdsp::exp20Curve (freeTime)) * 0.0001 * spec.sampleRate;
    }

    // Keeps the conversion to int in range; the result is at least 1024 samples.
    if (! std::isfinite (d) || d > 1.0e9)
        d = 1.0e9;

    return juce::jmax ((int) d, 1024);
}

VxMidiFX_NoteEchoEngine::IdRecord& VxMidiFX_NoteEchoEngine::tableRecord (int noteId) noexcept
{
    if (! isChunkReady (noteId))
    {
        const int chunk = noteId / idsPerChunk;
        std::uninitialized_fill_n (idTable + chunk * idsPerChunk, idsPerChunk, IdRecord {});
        // One bit per chunk, so the table may have 64 chunks at most.
        readyChunks |= uint64_t { 1 } << chunk;
    }

    return idTable[noteId];
}

VxMidiFX_NoteEchoEngine::IdRecord& VxMidiFX_NoteEchoEngine::recordOf (int noteId)
{
    if (juce::isPositiveAndBelow (noteId, numTableIds))
        return tableRecord (noteId);

    // Ids outside the table are searched in a list. The returned reference holds until another id
    // is added to it.
    for (auto& other : otherIds)
        if (other.first == noteId)
            return other.second;

    otherIds.push_back ({ noteId, IdRecord {} });
    return otherIds.back().second;
}

const VxMidiFX_NoteEchoEngine::IdRecord* VxMidiFX_NoteEchoEngine::findRecord (int noteId) const noexcept
{
    static const IdRecord noRecord;

    // Reading does not construct a chunk; an unused one is answered with a shared default record.
    if (juce::isPositiveAndBelow (noteId, numTableIds))
        return isChunkReady (noteId) ? &idTable[noteId] : &noRecord;

    for (const auto& other : otherIds)
        if (other.first == noteId)
            return &other.second;

    return nullptr;
}

int VxMidiFX_NoteEchoEngine::durationOf (int noteId, int ownDuration, uint64_t since) const noexcept
{
    // An end of a note with this id after the entry came sets its duration.
    const auto* record = findRecord (noteId);
    // Ids can come round again. An end stamped no later than since belongs to an earlier note, so
    // the caller's own duration stands.
    return record != nullptr && record->endStamp > since ? record->duration : ownDuration;
}

void VxMidiFX_NoteEchoEngine::addSource (int noteId, float velocity, int pitch, int samplePos, bool withAge)
{
    const int slot = takeSlot (sourcePool, freeSources);

    // An absolute sample position, which stays valid from block to block.
    const auto base = clock + samplePos;
    sourcePool[(size_t) slot] = { noteId, velocity, pitch, 0, base, sourceOrder++, endStamp };
    waiting[0].push_back ({ base, slot });
    std::push_heap (waiting[0].begin(), waiting[0].end(), std::greater<Waiting>());
    ++numSources;

    if (withAge)
    {
        const int start = takeSlot (startPool, freeStarts);

        // The starts of one id form a queue linked through next, oldest first, so that overlapping
        // notes with the same id end in the order they began.
        startPool[(size_t) start] = { base, -1 };
        auto& record = recordOf (noteId);
        (record.lastStart >= 0 ? startPool[(size_t) record.lastStart].next : record.firstStart) = start;
        record.lastStart = start;
    }
}

void VxMidiFX_NoteEchoEngine::dropSource (int slot)
{
    // Frees just the pool slot; the caller removes the heap entry that points to it.
    freeSources.push_back (slot);
    --numSources;
}

void VxMidiFX_NoteEchoEngine::processNotes (juce::MidiBuffer&, NoteOutputTracker&, MidiFxNoteEventList& noteEvents,
                                            MidiFxHeldKeyList&, ArpNoteList& arpNotes, AddedNoteList& harmonyNotes,
                                            AddedNoteList& echoNotes, double samplesPerBeat, int, int n)
{
    if (data == nullptr || ! data->echoOn.load())
        return;

    for (const auto& e : noteEvents)
        if (e.isNoteOn && e.outputNote >= 0 && e.samplePosition >= 0)
            addSource (e.id, e.velocity, e.outputNote, e.samplePosition, true);

    for (const auto& a : arpNotes)
        if (a.isNoteOn && a.noteId >= 0)
            addSource (a.noteId, a.velocity, a.note, a.samplePos, true);

    for (const auto& h : harmonyNotes)
        if (h.noteId >= 0)
            addSource (h.noteId, h.velocity, h.note, h.samplePos, false);

    if (numSources > 0)
    {
        const auto D = delaySamples (samplesPerBeat);
        const auto R = juce::jlimit (0, 7, (int) data->repeats.load()) + 1;
        const auto P = juce::jlimit (-12, 12, (int) data->pitchStep.load());
        // Samples from the source's base to the end of this block, as clock still stands at the
        // block's start.
        const auto elapsedOf = [this, n] (const EchoSource& s) { return (int) (clock + n - s.base); };

        // Fewer repeats than before: sources past them stop.
        for (int k = R; k < maxRepeats; ++k)
        {
            for (const auto& w : waiting[(size_t) k])
                dropSource (w.slot);
            waiting[(size_t) k].clear();
        }

        std::array<float, maxRepeats> due {};
        fired.clear();

        for (int k = 0; k < R; ++k)
        {
            const auto shift = juce::jlimit (-1.0f, 1.0f, data->stepShift[(size_t) k].load());
            const auto factor = 1.0f + 0.3333f * shift;
            // The shift alters when this repeat sounds but not the base of the next one, so shifts
            // do not add up.
            due[(size_t) k] = factor == 1.0f ? (float) D : (float) D * factor;

            // The earliest start has the most samples elapsed.
            auto& list = waiting[(size_t) k];
            // All sources in one list share the same delay, so the loop can stop at the first that
            // is not due.
            while (! list.empty() && ! ((float) elapsedOf (sourcePool[(size_t) list.front().slot]) < due[(size_t) k]))
            {
                fired.push_back (list.front().slot);
                std::pop_heap (list.begin(), list.end(), std::greater<Waiting>());
                list.pop_back();
            }
        }

        // The lists were emptied by repeat number; sorting restores the order in which the notes
        // arrived, and echo ids are given out in it.
        std::sort (fired.begin(), fired.end(),
                   [this] (int a, int b) { return sourcePool[(size_t) a].order < sourcePool[(size_t) b].order; });

        for (const auto slot : fired)
        {
            auto& s = sourcePool[(size_t) slot];
            const auto k = s.repeat;
            const auto elapsed = elapsedOf (s);

            if (data->stepOn[(size_t) k].load())
            {
                // The stored pitch changes, so the steps add up: with P = 12, note 60 repeats as
                // 72, then 84. A repeat that is switched off adds no step. Velocity is taken from
                // the original note each time.
                s.pitch = juce::jlimit (0, 127, s.pitch + P);
                const auto id = ++echoCounter;
                // A note at sample 100 with a delay of 6000 and blocks of 512 fires in the block
                // starting at 5632. There elapsed is 6044, and 6000 - 6044 + 512 = 468 puts the
                // echo at 6100.
                const auto pos = juce::jlimit (0, juce::jmax (n - 1, 0), (int) due[(size_t) k] - elapsed + n);
                const auto velocity = juce::jlimit (0.001f, 1.0f, data->stepVelocity[(size_t) k].load() * s.velocity);
                echoNotes.push_back ({ id, pos, velocity, s.pitch });

                // Its age counts from the end of this block's pass.
                const auto age = elapsed - (int) due[(size_t) k] - n;
                // The source may have ended already, in which case its duration is known now; -1
                // marks one still sounding. clock - age is the echo's own start, 6100 in the
                // example above.
                pendingReleases.push_back ({ s.noteId, durationOf (s.noteId, -1, s.endStamp), endStamp, id, clock - age });
            }

            s.repeat += 1;
            // Moves on by the unshifted delay, which makes the next repeat count from this one's
            // regular position.
            s.base += D;

            if (s.repeat >= R)
            {
                dropSource (slot);
            }
            else
            {
                auto& list = waiting[(size_t) s.repeat];
                list.push_back ({ s.base, slot });
                std::push_heap (list.begin(), list.end(), std::greater<Waiting>());
            }
        }
    }

    // Tested once per block, so ids may run a little past 8192. Counting starts again at 1.
    if (echoCounter >= 8192)
        echoCounter = 0;

    clock += n;
}

void VxMidiFX_NoteEchoEngine::noteEnded (int noteId, int samplePos, int n)
{
    // The oldest start of the id that has not ended gives the duration.
    const bool inTable = juce::isPositiveAndBelow (noteId, numTableIds);
    auto* record = inTable && isChunkReady (noteId) ? &idTable[noteId] : nullptr;
    if (! inTable)
        for (auto& other : otherIds)
            if (other.first == noteId)
                record = &other.second;

    if (record == nullptr || record->firstStart < 0)
        return;

    // A note ended no later than it started (a key struck twice at one
    // sample ends its first note a sample early) lasts no time; a negative
    // length would never come due, and -1 means not ended.
    const auto start = record->firstStart;
    // clock is already at the block's end here, so age is too long by what follows the note-off.
    // With n = 512, a start at 100 and an end at sample 50 of the next block, 924 + (50 - 512) =
    // 462 samples.
    const auto age = (int) (clock - startPool[(size_t) start].base);
    record->duration = juce::jmax (0, (samplePos - n) + age);
    record->endStamp = ++endStamp;

    // Unlinks the start, so the next end with this id is matched to the following one.
    record->firstStart = startPool[(size_t) start].next;
    if (record->firstStart < 0)
        record->lastStart = -1;
    freeStarts.push_back (start);
}

void VxMidiFX_NoteEchoEngine::generateTimedNotes (juce::MidiBuffer&, MidiFxNoteEventList& noteEvents,
                                                  ReleasedNoteList& releasedArpNotes, MidiFxEchoReleaseList& echoReleases,
                                                  MidiFxHeldKeyList&, int, int n)
{
    if (data == nullptr)
        return;

    // All ends are recorded before the pending releases are examined, so an echo can be released
    // in the block in which its source's end arrives.
    for (const auto& e : noteEvents)
        if (! e.isNoteOn)
            noteEnded (e.id, e.samplePosition, n);

    for (const auto& r : releasedArpNotes)
        noteEnded (r.noteId, r.samplePos, n);

    size_t kept = 0;
    for (size_t i = 0; i < pendingReleases.size(); ++i)
    {
        auto p = pendingReleases[i];
        p.duration = durationOf (p.sourceId, p.duration, p.endStamp);
        p.endStamp = endStamp;
        const auto age = (int) (clock - p.base);

        // An echo started at 6100 with a duration of 462 ends in the block from 6144 to 6656: age
        // is 556 and 462 - 556 + 512 = 418, which is sample 6562. The rest move to the front of
        // the list in their order.
        if (p.duration >= 0 && p.duration <= age)
            echoReleases.add ({ juce::jlimit (0, juce::jmax (n - 1, 0), p.duration - age + n), p.echoId });
        else
            pendingReleases[kept++] = p;
    }
    pendingReleases.resize (kept);

    // Switching the echo off releases the echoes still sounding at the block's start, without
    // waiting for their sources to end.
    if (! data->echoOn.load() && ! pendingReleases.empty())
    {
        for (const auto& p : pendingReleases)
            echoReleases.add ({ 0, p.echoId });

        pendingReleases.clear();
    }
}
