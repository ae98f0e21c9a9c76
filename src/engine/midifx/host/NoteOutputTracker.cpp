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

void NoteOutputTracker::renderEvents (juce::MidiBuffer& midi, MidiFxNoteEventList& events, int numSamples)
{
    if (numSamples < 1)
        return;

    endedNotes.clearQuick();
    const auto lastSample = numSamples - 1;

    for (auto& event : events)
    {
        auto pos = juce::jlimit (0, lastSample, event.samplePosition);

        if (! event.isNoteOn)
        {
            for (auto& tracked : trackedNotes)
            {
                // A note already ended in this block has nothing left to end.
                if (tracked.note != event.keyNote || tracked.released)
                    continue;

                // A key struck again before its note-off keeps its new entry.
                if (endedNotes.contains (tracked.mappedNote))
                    continue;

                endedNotes.add (tracked.mappedNote);
                addNoteOff (midi, channel, tracked.mappedNote, pos);
                tracked.released = true;
            }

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

            // Another note already sounds on this output note: end it first.
            for (auto& tracked : trackedNotes)
            {
                if (tracked.mappedNote == event.outputNote && tracked.noteId != event.id && ! tracked.released)
                {
                    addNoteOff (midi, channel, tracked.mappedNote, juce::jlimit (0, lastSample, pos - 10));
                    tracked.released = true;
                    pos += 10;
                    break;
                }
            }

            addNoteOn (midi, channel, event.outputNote, event.velocity, juce::jmin (pos, lastSample));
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
