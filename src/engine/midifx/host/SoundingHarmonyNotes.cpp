/*
 * Records the sounding harmony notes, with a bit per pitch and a counter per id that let the
 * header's end functions skip or cut short their search. What start adds to both, forget must take
 * away exactly, or later searches miss notes.
 */
#include "engine/midifx/host/SoundingHarmonyNotes.h"

namespace
{
constexpr int room = 256;
}

SoundingHarmonyNotes::SoundingHarmonyNotes() : perId ((size_t) numIds, 0)
{
    notes.reserve (room);
}

void SoundingHarmonyNotes::beginBlock() noexcept
{
    for (auto& s : notes)
        s.onPos = 0;
}

void SoundingHarmonyNotes::start (const SoundingNote& note)
{
    jassert (! juce::isPositiveAndBelow (note.note, 128) || ! hasPitch (note.note));
    notes.push_back (note);

    if (juce::isPositiveAndBelow (note.note, 128))
        pitches[(size_t) note.note >> 6] |= (uint64_t) 1 << (note.note & 63);
    if (juce::isPositiveAndBelow (note.noteId, numIds))
        ++perId[(size_t) note.noteId];
}

void SoundingHarmonyNotes::forget (const SoundingNote& note) noexcept
{
    if (juce::isPositiveAndBelow (note.note, 128))
        pitches[(size_t) note.note >> 6] &= ~((uint64_t) 1 << (note.note & 63));
    if (juce::isPositiveAndBelow (note.noteId, numIds))
        --perId[(size_t) note.noteId];
}

void SoundingHarmonyNotes::clear() noexcept
{
    // Undoing note by note avoids zeroing all 16384 counters.
    for (const auto& s : notes)
        forget (s);
    notes.clear();
}
