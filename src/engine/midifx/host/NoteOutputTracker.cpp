#include "engine/midifx/host/NoteOutputTracker.h"

#include <cmath>

namespace
{
juce::uint8 statusFor (int base, int channel) noexcept
{
    const auto ch = (channel < 1 || channel > 16) ? 1 : channel;
    return (juce::uint8) (base + (ch - 1));
}

juce::uint8 velocityByte (float velocity) noexcept
{
    if (! (velocity > 0.0f))
        return 0;

    const auto rounded = std::nearbyint ((double) velocity * 127.0);
    return (juce::uint8) juce::jlimit (0.0, 127.0, rounded);
}
} // namespace

NoteOutputTracker::NoteOutputTracker()
{
    trackedNotes.ensureStorageAllocated (256);
    endedNotes.ensureStorageAllocated (256);
}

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

void NoteOutputTracker::reset() noexcept
{
    trackedNotes.clearQuick();
    idCounter = 0;
}

int NoteOutputTracker::nextNoteId() noexcept
{
    idCounter = idCounter + 1 >= 16383 ? 0 : idCounter + 1;
    return idCounter;
}

void NoteOutputTracker::removeNoteId (int noteId) noexcept
{
    for (int i = trackedNotes.size(); --i >= 0;)
        if (trackedNotes.getReference (i).noteId == noteId)
            trackedNotes.remove (i);
}

void NoteOutputTracker::removeReleased() noexcept
{
    // Backwards, so that only notes already checked are shifted down.
    for (int i = trackedNotes.size(); --i >= 0;)
        if (trackedNotes.getReference (i).released)
            trackedNotes.remove (i);
}

void NoteOutputTracker::endAllNotes (juce::MidiBuffer& midi, int samplePosition)
{
    for (const auto& tracked : trackedNotes)
        if (tracked.sounding && ! tracked.released)
            addNoteOff (midi, channel, tracked.mappedNote, samplePosition);

    reset();
}

void NoteOutputTracker::endNote (juce::MidiBuffer& midi, TrackedNote& tracked, int samplePosition)
{
    if (tracked.sounding)
    {
        // Never ahead of its own note-on in the block.
        addNoteOff (midi, channel, tracked.mappedNote, juce::jmax (samplePosition, (int) tracked.onPos));
        endedNotes.add (tracked.mappedNote);
    }

    tracked.released = true;
}

void NoteOutputTracker::renderNoteOff (juce::MidiBuffer& midi, const MidiFxNoteEvent& event, int pos)
{
    // The note-off carries the id of its own note-on once numbered.
    for (auto& tracked : trackedNotes)
    {
        if (tracked.note == event.keyNote && tracked.noteId == event.id && ! tracked.released)
        {
            endNote (midi, tracked, pos);
            return;
        }
    }

    // Without a known id: every sounding note of the key.
    for (auto& tracked : trackedNotes)
    {
        if (tracked.note != event.keyNote || tracked.released || ! tracked.sounding)
            continue;

        // A key struck again before its note-off keeps its new entry.
        if (endedNotes.contains (tracked.mappedNote))
            continue;

        endNote (midi, tracked, pos);
    }
}

void NoteOutputTracker::renderEvents (juce::MidiBuffer& midi, MidiFxNoteEventList& events, int numSamples)
{
    if (numSamples < 1)
        return;

    endedNotes.clearQuick();
    const auto lastSample = numSamples - 1;

    // Notes started in earlier blocks may end anywhere in this one.
    for (auto& tracked : trackedNotes)
        tracked.onPos = 0;

    for (auto& event : events)
    {
        auto pos = juce::jlimit (0, lastSample, event.samplePosition);

        if (! event.isNoteOn)
        {
            renderNoteOff (midi, event, pos);
            removeReleased();
            continue;
        }

        if (event.outputNote < 0)
            continue;

        if (event.velocity > 0.0f)
        {
            if (event.outputNote != event.keyNote)
                for (auto& tracked : trackedNotes)
                    if (tracked.noteId == event.id)
                        tracked.mappedNote = event.outputNote;

            // Another note already sounds on this output note: end it first. A
            // note-on later in the list has not sounded yet and is left alone.
            for (auto& tracked : trackedNotes)
            {
                if (tracked.mappedNote == event.outputNote && tracked.noteId != event.id && tracked.sounding
                    && ! tracked.released)
                {
                    endNote (midi, tracked, juce::jlimit (0, lastSample, pos - 10));
                    pos += 10;
                    break;
                }
            }

            const auto onAt = juce::jmin (pos, lastSample);
            addNoteOn (midi, channel, event.outputNote, event.velocity, onAt);

            for (auto& tracked : trackedNotes)
            {
                if (tracked.noteId == event.id && ! tracked.released)
                {
                    tracked.sounding = true;
                    tracked.onPos = onAt;
                }
            }
        }
        else
        {
            // A note that a unit dropped: nothing sounds, nothing to end later.
            for (auto& tracked : trackedNotes)
                if (tracked.noteId == event.id)
                    tracked.released = true;
        }
    }

    removeReleased();
}
