#pragma once

#include <cstdint>

// A note-on as the processor remembers it for the MIDI-effect chain: the chain
// may map the note elsewhere, and the matching note-off takes its id and
// mapped note from here.
struct TrackedNote
{
    int32_t note = 0;        // incoming note number 0..127
    int32_t mappedNote = 0;  // note the chain maps it to
    float velocity = 0.0f;   // 0..1
    bool chainFlag = false;  // carried from the incoming event
    int32_t count = 1;
    int32_t noteId = 0;      // 0..16382
    bool released = false;
    bool sounding = false;   // its note-on has been sent
    int32_t onPos = 0;       // where that note-on went in its block; 0 in later blocks

    TrackedNote() = default;

    TrackedNote (int32_t noteIn, int32_t mappedNoteIn, float velocityIn, bool chainFlagIn, int32_t noteIdIn) noexcept
        : note (noteIn), mappedNote (mappedNoteIn), velocity (velocityIn), chainFlag (chainFlagIn), noteId (noteIdIn)
    {
    }

    // A copy is never marked released, whatever the source holds.
    TrackedNote (const TrackedNote& other) noexcept
        : note (other.note), mappedNote (other.mappedNote), velocity (other.velocity),
          chainFlag (other.chainFlag), count (other.count), noteId (other.noteId), released (false),
          sounding (other.sounding), onPos (other.onPos)
    {
    }

    TrackedNote& operator= (const TrackedNote& other) noexcept
    {
        note = other.note;
        mappedNote = other.mappedNote;
        velocity = other.velocity;
        chainFlag = other.chainFlag;
        count = other.count;
        noteId = other.noteId;
        released = false;
        sounding = other.sounding;
        onPos = other.onPos;
        return *this;
    }
};
