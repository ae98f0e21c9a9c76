/*
 * Turns a block's note events into MIDI and keeps account of which tracked notes sound, so that a
 * started note can be ended on the pitch it was sent with. A render first indexes the tracked
 * notes by id, by key and by output note, then walks the events in list order, and finally drops
 * the released notes. The indexes hold positions in trackedNotes, so that array must not shrink or
 * be reordered between beginRender and the final removal. Note-offs made along the way go through
 * endNote to the writer that output points to, which is set only during a render.
 */
#include "engine/midifx/host/NoteOutputTracker.h"

#include <algorithm>
#include <cmath>

namespace
{
// A channel outside 1..16 falls back to channel 1, so the sum cannot spill into another message
// type. Base 0x90 on channel 3 gives 0x92.
juce::uint8 statusFor (int base, int channel) noexcept
{
    const auto ch = (channel < 1 || channel > 16) ? 1 : channel;
    return (juce::uint8) (base + (ch - 1));
}

juce::uint8 velocityByte (float velocity) noexcept
{
    // Written as a negated comparison so that NaN also gives 0, as zero and negative velocities
    // do.
    if (! (velocity > 0.0f))
        return 0;

    // In the default rounding mode halves go to the even number: 0.5 gives 63.5 and so 64.
    // Velocities above 1 are held at 127.
    const auto rounded = std::nearbyint ((double) velocity * 127.0);
    return (juce::uint8) juce::jlimit (0.0, 127.0, rounded);
}
} // namespace

// firstOfId starts with every chain empty; beginRender relies on this, as it later empties only
// the chains it filled itself.
NoteOutputTracker::NoteOutputTracker() : firstOfId ((size_t) numIds, -1)
{
    // A dense block's notes, all still sounding at its end.
    constexpr int notes = MidiBlockWriter::eventsWithoutGrowing;
    trackedNotes.ensureStorageAllocated (notes);
    keptNotes.reserve (notes);
    nextOfId.reserve (notes);
    chainedIds.reserve (notes);
    links.reserve (notes);
}

// Masking wraps a note outside 0..127 instead of clamping it, so 130 goes out as 2. addNoteOff
// masks the same way, so the pair still matches.
void NoteOutputTracker::addNoteOn (juce::MidiBuffer& midi, int ch, int note, float velocity, int samplePosition)
{
    const juce::uint8 data[3] = { statusFor (0x90, ch), (juce::uint8) (note & 0x7f), velocityByte (velocity) };
    midi.addEvent (data, 3, samplePosition);
}

void NoteOutputTracker::addNoteOff (juce::MidiBuffer& midi, int ch, int note, int samplePosition)
{
    const juce::uint8 data[3] = { statusFor (0x80, ch), (juce::uint8) (note & 0x7f), 0 };
    midi.addEvent (data, 3, samplePosition);
}

void NoteOutputTracker::addNoteOn (MidiBlockWriter& midi, int ch, int note, float velocity, int samplePosition)
{
    midi.addThreeByteMessage (statusFor (0x90, ch), (juce::uint8) (note & 0x7f), velocityByte (velocity), samplePosition);
}

void NoteOutputTracker::addNoteOff (MidiBlockWriter& midi, int ch, int note, int samplePosition)
{
    midi.addThreeByteMessage (statusFor (0x80, ch), (juce::uint8) (note & 0x7f), 0, samplePosition);
}

// Forgets the notes without sending note-offs; endAllNotes sends them before it calls this. The id
// and note lists are left stale, since beginRender rebuilds them before they are read.
void NoteOutputTracker::reset() noexcept
{
    trackedNotes.clearQuick();
    markedIds.fill (0);
    anyMarked = false;
    idCounter = 0;
}

int NoteOutputTracker::nextNoteId() noexcept
{
    // Ids run through 0..16382 and then start again at 0. The first one after a reset is 1,
    // because the counter is advanced before it is returned.
    idCounter = idCounter + 1 >= 16383 ? 0 : idCounter + 1;
    return idCounter;
}

void NoteOutputTracker::removeNoteId (int noteId) noexcept
{
    removeWhere ([noteId] (const TrackedNote& tracked) { return tracked.noteId == noteId; });
}

// Only sets a bit, so that many ids can be removed later in a single pass; until
// removeMarkedNoteIds runs, the notes stay tracked. Id 130 is bit 2 of word 2. An id that has no
// bit is removed at once.
void NoteOutputTracker::markNoteIdRemoved (int noteId) noexcept
{
    if (! juce::isPositiveAndBelow (noteId, numIds))
    {
        removeNoteId (noteId);
        return;
    }

    markedIds[(size_t) noteId >> 6] |= (uint64_t) 1 << (noteId & 63);
    anyMarked = true;
}

void NoteOutputTracker::removeMarkedNoteIds() noexcept
{
    if (! anyMarked)
        return;

    removeWhere ([this] (const TrackedNote& tracked)
    {
        const auto id = tracked.noteId;
        return juce::isPositiveAndBelow (id, numIds) && ((markedIds[(size_t) id >> 6] >> (id & 63)) & 1) != 0;
    });

    // Ids are reused, so a mark left standing would remove a later note that got the same number.
    markedIds.fill (0);
    anyMarked = false;
}

void NoteOutputTracker::removeReleased() noexcept
{
    removeWhere ([] (const TrackedNote& tracked) { return tracked.released; });
}

template <typename Predicate>
void NoteOutputTracker::removeWhere (Predicate shouldRemove) noexcept
{
    // The array's own removal would hand back storage (a new allocation) and
    // copy every note; the kept notes go through storage of the tracker's own.
    keptNotes.clear();
    for (const auto& tracked : trackedNotes)
        if (! shouldRemove (tracked))
            keptNotes.push_back (tracked);

    // Nothing matched, so the array is already right and the copy back is saved.
    if ((int) keptNotes.size() == trackedNotes.size())
        return;

    trackedNotes.clearQuick();
    trackedNotes.addArray (keptNotes.data(), (int) keptNotes.size());
}

// Notes still waiting for their note-on get no note-off, as they never sounded. The tracker's own
// writer is used, so it must not be collecting already.
void NoteOutputTracker::endAllNotes (juce::MidiBuffer& midi, int samplePosition)
{
    {
        const MidiBlockWriter::Scope scope (writer, midi);
        for (const auto& tracked : trackedNotes)
            if (tracked.sounding && ! tracked.released)
                addNoteOff (writer, channel, tracked.mappedNote, samplePosition);
    }

    reset();
}

void NoteOutputTracker::beginRender (const MidiFxNoteEventList& events)
{
    const int count = trackedNotes.size();

    // Emptying just the chains used last time keeps the cost in proportion to the notes, not to
    // the size of the id table.
    for (const int id : chainedIds)
        firstOfId[(size_t) id] = -1;
    chainedIds.clear();
    firstOfOtherIds = -1;
    nextOfId.resize ((size_t) count);

    // Built from the end, so that each chain runs in tracked order.
    for (int t = count; --t >= 0;)
    {
        const int id = trackedNotes.getReference (t).noteId;
        // Ids outside the table share one chain, which is why visitNotesWithId compares the id
        // itself there. With ids 5, 9, 5 at positions 0, 1, 2, the chain of id 5 starts at 0, goes
        // on to 2 and ends.
        int& first = juce::isPositiveAndBelow (id, numIds) ? firstOfId[(size_t) id] : firstOfOtherIds;
        // An id is noted once, when its chain is still empty. Ids of the shared chain must stay
        // out, because they would index past the table when it is emptied.
        if (&first != &firstOfOtherIds && first < 0)
            chainedIds.push_back (id);
        nextOfId[(size_t) t] = first;
        first = t;
    }

    links.assign ((size_t) count, Links {});
    keyLists.first.fill (-1);
    keyLists.last.fill (-1);
    noteLists.first.fill (-1);
    noteLists.last.fill (-1);
    endedBits = {};
    endedOthers.clearQuick();

    for (int t = 0; t < count; ++t)
    {
        auto& tracked = trackedNotes.getReference (t);
        // Notes started in earlier blocks may end anywhere in this one.
        tracked.onPos = 0;
        if (tracked.sounding && ! tracked.released)
            link (t);
    }

    // Each note-on of the block has a note of its own that waits for it.
    for (const auto& event : events)
    {
        if (! event.isNoteOn)
            continue;

        // Two note-ons with the same id and key claim two different entries, in tracked order,
        // since an entry already marked is passed over. The mark keeps an earlier note-off from
        // ending a note that has yet to start.
        visitNotesWithId (event.id, [&] (int t)
        {
            const auto& tracked = trackedNotes.getReference (t);
            auto& l = links[(size_t) t];
            if (l.ahead || tracked.note != event.keyNote || tracked.released || tracked.sounding)
                return false;
            l.ahead = true;
            return true;
        });
    }
}

// Runs in tracked order until visit returns true. The visitor may unlink or release notes, as
// neither touches the id chains.
template <typename Visit>
void NoteOutputTracker::visitNotesWithId (int noteId, Visit visit) const
{
    const bool chained = juce::isPositiveAndBelow (noteId, numIds);
    for (int t = chained ? firstOfId[(size_t) noteId] : firstOfOtherIds; t >= 0; t = nextOfId[(size_t) t])
        if ((chained || trackedNotes.getReference (t).noteId == noteId) && visit (t))
            return;
}

// The note must not be linked already, as this is not checked. With 1, 4 and 7 in a list, linking
// 5 steps back over 7, stops at 4 and goes in between; in an empty list the note becomes both
// first and last.
void NoteOutputTracker::link (int t) noexcept
{
    // Kept in tracked order: walk back from the end to the note before.
    auto& l = links[(size_t) t];
    const auto& tracked = trackedNotes.getReference (t);
    l.linked = true;

    const int key = listOf (tracked.note);
    int before = keyLists.last[(size_t) key];
    while (before > t)
        before = links[(size_t) before].previousOfKey;
    l.previousOfKey = before;
    l.nextOfKey = before >= 0 ? links[(size_t) before].nextOfKey : keyLists.first[(size_t) key];
    (before >= 0 ? links[(size_t) before].nextOfKey : keyLists.first[(size_t) key]) = t;
    (l.nextOfKey >= 0 ? links[(size_t) l.nextOfKey].previousOfKey : keyLists.last[(size_t) key]) = t;

    const int note = listOf (tracked.mappedNote);
    before = noteLists.last[(size_t) note];
    while (before > t)
        before = links[(size_t) before].previousOfNote;
    l.previousOfNote = before;
    l.nextOfNote = before >= 0 ? links[(size_t) before].nextOfNote : noteLists.first[(size_t) note];
    (before >= 0 ? links[(size_t) before].nextOfNote : noteLists.first[(size_t) note]) = t;
    (l.nextOfNote >= 0 ? links[(size_t) l.nextOfNote].previousOfNote : noteLists.last[(size_t) note]) = t;
}

// Finds the list heads from the note's current key and mapped note, so it has to run before either
// changes. Calling it for an unlinked note does nothing.
void NoteOutputTracker::unlink (int t) noexcept
{
    auto& l = links[(size_t) t];
    if (! l.linked)
        return;

    const auto& tracked = trackedNotes.getReference (t);
    const int key = listOf (tracked.note);
    (l.previousOfKey >= 0 ? links[(size_t) l.previousOfKey].nextOfKey : keyLists.first[(size_t) key]) = l.nextOfKey;
    (l.nextOfKey >= 0 ? links[(size_t) l.nextOfKey].previousOfKey : keyLists.last[(size_t) key]) = l.previousOfKey;

    const int note = listOf (tracked.mappedNote);
    (l.previousOfNote >= 0 ? links[(size_t) l.previousOfNote].nextOfNote : noteLists.first[(size_t) note]) = l.nextOfNote;
    (l.nextOfNote >= 0 ? links[(size_t) l.nextOfNote].previousOfNote : noteLists.last[(size_t) note]) = l.previousOfNote;

    l = Links {};
}

void NoteOutputTracker::setMappedNote (int t, int note) noexcept
{
    auto& tracked = trackedNotes.getReference (t);
    if (tracked.mappedNote == note)
        return;

    const bool linked = links[(size_t) t].linked;
    // The old mapped note is needed to leave its list, and the new one to join the right list,
    // hence unlink, change, link.
    if (linked)
        unlink (t);
    tracked.mappedNote = note;
    if (linked)
        link (t);
}

// Tells whether a note-off for this output note was sent during the current render; beginRender
// clears the record. Note 70 is bit 6 of word 1, and notes outside 0..127 are searched for in a
// list.
bool NoteOutputTracker::hasEnded (int note) const noexcept
{
    if (juce::isPositiveAndBelow (note, 128))
        return (endedBits[(size_t) note >> 6] >> (note & 63) & 1) != 0;
    return endedOthers.contains (note);
}

void NoteOutputTracker::markEnded (int note)
{
    if (juce::isPositiveAndBelow (note, 128))
        endedBits[(size_t) note >> 6] |= (uint64_t) 1 << (note & 63);
    else
        endedOthers.add (note);
}

// A silent note is released without a note-off. A note started at 40 and ended at 25 gets its
// note-off at 40. The entry stays in the array, only marked, so that the positions held by the
// lists remain valid.
void NoteOutputTracker::endNote (int t, int samplePosition)
{
    auto& tracked = trackedNotes.getReference (t);

    if (tracked.sounding)
    {
        // Never ahead of its own note-on in the block.
        addNoteOff (*output, channel, tracked.mappedNote, juce::jmax (samplePosition, (int) tracked.onPos));
        markEnded (tracked.mappedNote);
    }

    unlink (t);
    tracked.released = true;
}

// Returns the first entry of this id and key still waiting for its note-on, or -1. The caller
// clears the mark, so the next note-on with the same id and key gets the next entry.
int NoteOutputTracker::ownNoteOf (const MidiFxNoteEvent& event) const
{
    int own = -1;
    visitNotesWithId (event.id, [&] (int t)
    {
        if (! links[(size_t) t].ahead || trackedNotes.getReference (t).note != event.keyNote)
            return false;
        own = t;
        return true;
    });
    return own;
}

void NoteOutputTracker::renderNoteOff (const MidiFxNoteEvent& event, int pos)
{
    // The note-off carries the id of its own note-on once numbered.
    bool ended = false;
    visitNotesWithId (event.id, [&] (int t)
    {
        const auto& tracked = trackedNotes.getReference (t);
        if (tracked.note != event.keyNote || tracked.released || links[(size_t) t].ahead)
            return false;
        endNote (t, pos);
        ended = true;
        return true;
    });
    if (ended)
        return;

    // Without a known id: every sounding note of the key.
    for (int t = keyLists.first[(size_t) listOf (event.keyNote)]; t >= 0;)
    {
        // Read before endNote, which unlinks the note and so clears its link to the next one.
        const int next = links[(size_t) t].nextOfKey;
        const auto& tracked = trackedNotes.getReference (t);

        // A key struck again before its note-off keeps its new entry.
        if (tracked.note == event.keyNote && ! hasEnded (tracked.mappedNote))
            endNote (t, pos);

        t = next;
    }
}

void NoteOutputTracker::renderEvents (juce::MidiBuffer& midi, MidiFxNoteEventList& events, int numSamples)
{
    if (numSamples < 1)
        return;

    // The events reach the buffer when the scope closes, after the whole list has been rendered.
    const MidiBlockWriter::Scope scope (writer, midi);
    renderEvents (writer, events, numSamples);
}

void NoteOutputTracker::renderEvents (MidiBlockWriter& midi, MidiFxNoteEventList& events, int numSamples)
{
    if (numSamples < 1)
        return;

    jassert (midi.isCollecting());
    output = &midi;
    beginRender (events);
    const auto lastSample = numSamples - 1;

    // Released notes leave their lists at once and the array at the end.
    for (auto& event : events)
    {
        auto pos = juce::jlimit (0, lastSample, event.samplePosition);

        if (! event.isNoteOn)
        {
            renderNoteOff (event, pos);
            continue;
        }

        // The event's own note: ids run round, so in a block of more notes
        // than ids another key's note, or a later one of the same key, may
        // carry the same id. Each note-on starts one note.
        const int own = ownNoteOf (event);
        // From here on a note-off may end this note, even if the event itself is skipped below for
        // having no output note.
        if (own >= 0)
            links[(size_t) own].ahead = false;

        if (event.outputNote < 0)
            continue;

        const auto visitOwn = [&] (auto visit)
        {
            // Without an entry of its own, the note-on applies to every tracked note with its id
            // and key, which may be none; the note-on is sent all the same.
            if (own >= 0)
                visit (own);
            else
                visitNotesWithId (event.id, [&] (int t)
                {
                    if (trackedNotes.getReference (t).note == event.keyNote)
                        visit (t);
                    return false;
                });
        };

        if (event.velocity > 0.0f)
        {
            if (event.outputNote != event.keyNote)
                visitOwn ([&] (int t) { setMappedNote (t, event.outputNote); });

            // Another note already sounds on this output note: end it first. A
            // note-on later in the list has not sounded yet and is left alone.
            for (int t = noteLists.first[(size_t) listOf (event.outputNote)]; t >= 0; t = links[(size_t) t].nextOfNote)
            {
                const auto& tracked = trackedNotes.getReference (t);
                if (tracked.mappedNote == event.outputNote && tracked.noteId != event.id)
                {
                    // The two are set apart: at 100 the old note ends at 90 and the new one starts
                    // at 110; at 4 they fall on 0 and 14. The break is needed because endNote
                    // clears the link the loop would follow.
                    endNote (t, juce::jlimit (0, lastSample, pos - 10));
                    pos += 10;
                    break;
                }
            }

            // The shift may pass the end of the block: in 64 samples, a note moved from 60 to 70
            // starts at 63. If both messages land on one sample, the note-off was added first and
            // stays first.
            const auto onAt = juce::jmin (pos, lastSample);
            addNoteOn (midi, channel, event.outputNote, event.velocity, onAt);

            visitOwn ([&] (int t)
            {
                auto& tracked = trackedNotes.getReference (t);
                if (! tracked.released)
                {
                    if (! tracked.sounding)
                    {
                        // Linked only now, so that later events of the block can find it by key
                        // and by output note; onPos then keeps its note-off from coming before
                        // this note-on.
                        tracked.sounding = true;
                        link (t);
                    }
                    tracked.onPos = onAt;
                }
            });
        }
        else
        {
            // A note that a unit dropped: nothing sounds, nothing to end later.
            visitOwn ([&] (int t)
            {
                unlink (t);
                trackedNotes.getReference (t).released = true;
            });
        }
    }

    // Only now may the array shrink, since no list position is used after this point.
    removeReleased();
    output = nullptr;
}
