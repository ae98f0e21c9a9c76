/*
 * Sorts a block of host MIDI into note events, outgoing messages, queued controller values and
 * display values. handleMidiInput() does the sorting, with heldNotes supplying the note-offs of
 * keys struck again; during the call an index by key speeds up its removals. numberNoteEvents()
 * gives the collected events their ids by matching them with the tracked notes, chained per key.
 * Wheel moves from the editor wait in queues until addEditorWheels() writes them as MIDI, and
 * applyQueuedControllers() turns queued controller values into parameter values.
 */
#include "core/MidiInputStage.h"

#include "core/PluginSettingState.h"
#include "core/VxParamBase.h"
#include "models/SynthGlobalData.h"

#include <algorithm>
#include <type_traits>
#include <cmath>

MidiInputStage::MidiInputStage (PluginSettingState& settingsToUse, const SynthGlobalData& global, Timers timersToStart)
    : settings (settingsToUse), synthGlobalData (global), timers (timersToStart)
{
    // A dense block's note-ons and note-offs, with the note-offs of keys
    // struck again, and its keys held.
    noteEvents.ensureStorageAllocated (2 * MidiBlockWriter::eventsWithoutGrowing);
    heldNotes.ensureStorageAllocated (heldRoom);
    // Fixed in size: linkTrackedNote() leaves notes from this index on unlinked, and
    // nextTrackedOfKey() scans for those instead.
    nextOfKey.resize ((size_t) maxLinkedNotes);
    // The marks are used in memory on which no constructor has run, which calls for a trivial
    // type.
    static_assert (std::is_trivial_v<TakenKeys>);
    takenKeyMemory.allocate (sizeof (TakenKeys) * (size_t) numNoteIds);
    takenKeys = reinterpret_cast<TakenKeys*> (takenKeyMemory.get());
}

// The limit keeps the 14-bit mask in addEditorWheels() from wrapping a value: 20000 goes out as
// 16383, not as 3616.
void MidiInputStage::pushPitchWheel (float value) { pitchBendQueue.push (juce::jlimit (0.0f, 16383.0f, value)); }
void MidiInputStage::pushModWheel (float value) { modWheelQueue.push (juce::jlimit (0.0f, 127.0f, value)); }

void MidiInputStage::addEditorWheels (juce::MidiBuffer& midi, int channel)
{
    float wheel = 0.0f;
    // At most one message per wheel goes out in a call, placed at the block's first sample.
    if (modWheelQueue.popLast (wheel))
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, 1, ((int) std::nearbyint (wheel)) & 0x7f), 0);
    if (pitchBendQueue.popLast (wheel))
        midi.addEvent (juce::MidiMessage::pitchWheel (channel, ((int) wheel) & 0x3fff), 0);
}

void MidiInputStage::handleMidiInput (const juce::MidiBuffer& hostMidi, juce::MidiBuffer& out, int n)
{
    bool queued = false;
    const MidiBlockWriter::Scope scope (outWriter, out);
    // Has to run before the first note. From here until closeHeldGaps() below, heldNotes may
    // contain entries marked gapKey that stand for no held key.
    indexHeldKeys();

    for (const auto metadata : hostMidi)
    {
        const int p = metadata.samplePosition;
        const auto* bytes = metadata.data;
        const int type = bytes[0] & 0xf0;

        // A channel message cut short (a host may hand fewer bytes than its
        // status needs) is dropped: read whole, it would take bytes the host
        // never gave.
        if (bytes[0] >= 0x80 && bytes[0] < 0xf0
            && metadata.numBytes < juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]))
            continue;

        // Notes are read from their bytes, as a MidiMessage would read them.
        if (metadata.numBytes >= 3 && (type == 0x80 || type == 0x90))
        {
            // By the MIDI standard a note-on with velocity 0 is a note-off.
            if (type == 0x80 || bytes[2] == 0)
                addNoteOff (bytes[1], p);
            else
                addNoteOn (bytes[1], bytes[2], p, n);
            continue;
        }

        const auto message = metadata.getMessage();
        const int msgChannel = juce::jmax (1, message.getChannel());

        if (message.isPitchWheel())
        {
            const int w = message.getPitchWheelValue();
            outWriter.add (juce::MidiMessage::pitchWheel (msgChannel, w), p);
            pitchWheelDisplayValue.store (w);
            pitchWheelDisplayPending.store (true);
        }
        else if (message.isController())
        {
            const int c = message.getControllerNumber();
            const int d = message.getControllerValue();

            // The controller that completes the learning is used up by it: it is neither queued
            // nor passed on.
            if (settings.midiLearnArmed.load() && c < PluginSettingState::numControllers)
            {
                settings.completeMidiLearn (c);
                timers.bridge.requestTimer (timers.saveLearn, 50);
                continue;
            }

            // The factor lies slightly above 1/127, so 127 gives about 1.00001 and is cut to 1; 64
            // gives about 0.504.
            controllerQueue.push (c, juce::jmin ((float) d * 0.0078741f, 1.0f), settings.getMidiCcRow (c));
            queued = true;

            if (c == 1)
            {
                // A nonzero override keeps the wheel from the output and the display, but its
                // value has already been queued above.
                if (synthGlobalData.modSourceOverride2.load() == 0)
                {
                    modWheelDisplayValue.store (d);
                    modWheelDisplayPending.store (true);
                    outWriter.add (juce::MidiMessage::controllerEvent (msgChannel, 1, d), p);
                }
            }
            else
            {
                outWriter.add (juce::MidiMessage::controllerEvent (msgChannel, c, d), p);
            }

            if (c == 64)
                outWriter.add (message, p);
        }
        else if (message.isChannelPressure())
        {
            if (synthGlobalData.modSourceOverride1.load() == 0)
                outWriter.add (message, p);
        }
        else if (message.isAftertouch())
        {
            if (synthGlobalData.modSourceOverride1.load() == 0)
                outWriter.add (message, p);
        }
    }

    // The gaps go first, so that heldNotes holds real entries again after the block; then the
    // index is dropped, as its positions no longer fit the list.
    closeHeldGaps();
    heldIndexed = false;

    if (modWheelDisplayPending.load() || pitchWheelDisplayPending.load())
        timers.bridge.requestTimer (timers.wheelDisplay, 5);
    if (queued)
        timers.bridge.requestTimer (timers.controllerQueue, 2);
}

// Maps each key to its position in heldNotes, so that a removal needs one lookup instead of a
// search. The list must be free of gaps: heldGaps restarts at 0, and closeHeldGaps() returns early
// on 0, so older gaps could stay behind.
void MidiInputStage::indexHeldKeys() noexcept
{
    heldAt.fill (-1);
    heldGaps = 0;
    heldIndexed = true;

    for (int i = 0; i < heldNotes.size(); ++i)
    {
        const int key = heldNotes.getReference (i).second;
        if (! isKey (key))
            continue;

        // A key held twice (not written by this stage) is searched for.
        if (heldAt[(size_t) key] >= 0)
        {
            heldIndexed = false;
            return;
        }
        heldAt[(size_t) key] = i;
    }
}

// Moves the entries once for all removals and keeps their order. Positions in heldAt are stale
// afterwards, so a caller must rebuild the index or stop using it.
void MidiInputStage::closeHeldGaps() noexcept
{
    if (heldGaps == 0)
        return;

    auto* const end = std::remove_if (heldNotes.begin(), heldNotes.end(),
                                      [] (const MidiFxIdKeyPair& held) { return held.second == gapKey; });
    const int remaining = (int) (end - heldNotes.begin());
    heldNotes.removeRange (remaining, heldNotes.size() - remaining);
    heldGaps = 0;
}

// Shows each removed entry to visitRemoved before it is overwritten; a key that isn't held changes
// nothing. With the index, an entry is only marked as a gap, because moving the others would spoil
// the positions in heldAt. Without it, the list closes up at once.
template <typename Visit>
void MidiInputStage::removeHeldKey (int key, Visit visitRemoved)
{
    if (heldIndexed)
    {
        if (isKey (key))
        {
            const int at = heldAt[(size_t) key];
            if (at >= 0)
            {
                auto& held = heldNotes.getReference (at);
                visitRemoved (held);
                held.second = gapKey;
                heldAt[(size_t) key] = -1;
                ++heldGaps;
            }
            return;
        }

        // Any other number: every entry of it, in order.
        for (auto& held : heldNotes)
        {
            if (held.second == key)
            {
                visitRemoved (held);
                held.second = gapKey;
                ++heldGaps;
            }
        }
        return;
    }

    // One pass: the entries of the key are visited in order and the others
    // close up behind them.
    auto* const end = heldNotes.end();
    auto* kept = std::find_if (heldNotes.begin(), end, [key] (const MidiFxIdKeyPair& held) { return held.second == key; });

    if (kept == end)
        return;

    // kept never runs ahead of held, so no entry is overwritten before it has been looked at.
    for (auto* held = kept; held != end; ++held)
    {
        if (held->second == key)
            visitRemoved (*held);
        else
            *kept++ = *held;
    }

    const int remaining = (int) (kept - heldNotes.begin());
    heldNotes.removeRange (remaining, heldNotes.size() - remaining);
}

void MidiInputStage::addNoteOff (int key, int p)
{
    // The id of the key's last entry.
    int id = -1;
    removeHeldKey (key, [&id] (const MidiFxIdKeyPair& held) { id = held.first; });
    // A note-off for a key that isn't held is still added, with id -1; numberNoteEvents() may yet
    // match it to a tracked note.
    noteEvents.add ({ false, id, juce::jmax (p, 0), false, 0.0f, key, key });
}

void MidiInputStage::addNoteOn (int key, int velocity, int p, int n)
{
    // A key still held ends first.
    int q = p;
    // The old note ends a sample before the strike and the new one starts a sample after it: at
    // position 100 of 512, the note-off lands on 99 and the note-on on 101. At the block's edges
    // both stay inside: a strike at 0 ends the old note at 0, and one at 511 starts at 511.
    removeHeldKey (key, [&] (const MidiFxIdKeyPair& held)
    {
        noteEvents.add ({ false, held.first, juce::jmax (p - 1, 0), false, 0.0f, key, key });
        q = juce::jmin (p + 1, n - 1);
    });
    // The gaps close up before the list would outgrow the room it was given.
    if (heldIndexed && heldGaps > 0 && heldNotes.size() >= heldRoom)
    {
        // Closing the gaps shifts the entries, so the index is rebuilt before the new key's
        // position is entered.
        closeHeldGaps();
        indexHeldKeys();
    }

    // The size before the add is the index the new entry will get. Its id stays 0 until
    // numberNoteEvents() fills it in.
    if (heldIndexed && isKey (key))
        heldAt[(size_t) key] = heldNotes.size();
    heldNotes.add ({ 0, key });

    noteEvents.add ({ true, -1, q, false, (float) velocity / 127.0f, key, key });
}

// Works through the events in order and links each new note at once, so that a later note-off in
// the same block can find it. Example: key 60 is tracked with id 5, the counter stands at 5 and
// the block brings off, on, off. The first note-off takes 5, the note-on gets 6 and the second
// note-off takes 6.
void MidiInputStage::numberNoteEvents()
{
    auto& tracked = noteOutputTracker.trackedNotes;

    // A new stamp makes the marks of earlier blocks stale without clearing the table.
    if (++blockStamp == 0)
    {
        // After 2^32 blocks: no stale mark may look current.
        std::fill (takenKeys, takenKeys + numNoteIds, TakenKeys {});
        blockStamp = 1;
    }

    for (auto& chain : keyChains)
        chain = KeyChain {};

    for (int t = 0; t < tracked.size(); ++t)
        linkTrackedNote (t);

    for (auto& event : noteEvents)
    {
        if (! isKey (event.keyNote))
            continue;

        if (! event.isNoteOn)
        {
            // The oldest note of the key that is still to be ended: a key struck
            // twice in one block ends each note with its own note-off. A note
            // counts as ended once an earlier note-off of its key carries its id.
            const int key = event.keyNote;
            auto& chain = keyChains[(size_t) key];
            int t = nextTrackedOfKey (key, chain.passed);

            while (t >= 0 && isTaken (key, tracked.getReference (t).noteId))
            {
                // Moving passed along with each skipped note spares the key's next note-off from
                // walking over it again.
                chain.passed = t;
                t = nextTrackedOfKey (key, t);
            }

            // The note-off goes to the note's mappedNote, which may differ from the key. With no
            // tracked note left, the event keeps the id from heldNotes, or -1, and its own key as
            // output.
            if (t >= 0)
            {
                const auto& note = tracked.getReference (t);
                event.id = note.noteId;
                event.outputNote = note.mappedNote;
                chain.passed = t;
            }

            markTaken (key, event.id);
        }
        else
        {
            auto& counter = noteOutputTracker.idCounter;
            // Ids run from 0 to 16382; the one after 16382 is 0.
            counter = counter + 1 >= 16383 ? 0 : counter + 1;
            event.id = counter;
            tracked.add (TrackedNote (event.keyNote, event.keyNote, event.velocity, event.flag, counter));
            linkTrackedNote (tracked.size() - 1);

            auto& chain = keyChains[(size_t) event.keyNote];
            chain.lastOnId = counter;
            chain.struck = true;
        }
    }

    // A held key takes the id of its last note-on in the block.
    for (auto& held : heldNotes)
        if (isKey (held.second) && keyChains[(size_t) held.second].struck)
            held.first = keyChains[(size_t) held.second].lastOnId;
}

// Appends the note at index t to the end of its key's chain. Calls come with rising t, so a chain
// runs in list order. Chains store indices, so no tracked note may be removed while they are in
// use.
void MidiInputStage::linkTrackedNote (int t) noexcept
{
    const int key = noteOutputTracker.trackedNotes.getReference (t).note;

    if (t >= maxLinkedNotes || ! isKey (key))
        return;

    auto& chain = keyChains[(size_t) key];
    nextOfKey[(size_t) t] = -1;

    if (chain.last >= 0)
        nextOfKey[(size_t) chain.last] = t;
    else
        chain.first = t;

    chain.last = t;
}

// Returns the index of the key's first tracked note beyond after, or -1 if there is none; a
// negative after starts at the head of the chain. Linked notes take one step, and the scan covers
// only those from maxLinkedNotes on.
int MidiInputStage::nextTrackedOfKey (int key, int after) noexcept
{
    const auto& tracked = noteOutputTracker.trackedNotes;
    auto& chain = keyChains[(size_t) key];

    if (after < maxLinkedNotes)
    {
        const int next = after < 0 ? chain.first : nextOfKey[(size_t) after];
        if (next >= 0)
            return next;
    }

    // Past the linked notes: scan, and never the same stretch twice.
    for (int t = juce::jmax (after + 1, maxLinkedNotes, chain.scannedTo); t < tracked.size(); ++t)
    {
        if (tracked.getReference (t).note == key)
        {
            // Stays on the note found rather than past it, so that asking again with the same
            // after gives the same note.
            chain.scannedTo = t;
            return t;
        }
    }

    // Notes added later in the block get this index or a higher one, so the next scan still meets
    // them.
    chain.scannedTo = tracked.size();
    return -1;
}

bool MidiInputStage::isTaken (int key, int noteId) const noexcept
{
    if (! juce::isPositiveAndBelow (noteId, numNoteIds))
        return false;

    // Each id has one bit per key, in two 64-bit words: key 100 is bit 36 of word 1. Bits count
    // only under the current stamp.
    const auto& marks = takenKeys[(size_t) noteId];
    return marks.stamp == blockStamp && (marks.bits[(size_t) key >> 6] >> (key & 63) & 1) != 0;
}

void MidiInputStage::markTaken (int key, int noteId) noexcept
{
    if (! juce::isPositiveAndBelow (noteId, numNoteIds))
        return;

    auto& marks = takenKeys[(size_t) noteId];
    // An entry from an earlier block is replaced whole, or its old bits would pass as current
    // under the new stamp.
    if (marks.stamp != blockStamp)
        marks = TakenKeys { blockStamp, { 0, 0 } };

    marks.bits[(size_t) key >> 6] |= (uint64_t) 1 << (key & 63);
}

void MidiInputStage::applyQueuedControllers (VxParamBase& holder)
{
    controllerQueue.drain ([&holder] (const ControllerQueue::Entry& entry)
    {
        // An entry whose row lies outside the parameter table is skipped, and draining goes on
        // with the next.
        if (! juce::isPositiveAndBelow (entry.row, holder.parameterTable.ranges.size()))
            return;
        const auto& range = holder.parameterTable.ranges.getReference (entry.row);
        // Spreads 0 to 1 over the parameter's range: 0.5 on a range from 20 to 220 gives 120.
        holder.setParameterValue (entry.row, range.start + (range.end - range.start) * entry.value);
    });
}
