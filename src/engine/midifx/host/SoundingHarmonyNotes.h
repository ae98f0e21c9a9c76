#pragma once

#include "engine/midifx/host/MidiFxNoteRecords.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The harmony notes the MIDI-effect host started and must still end, in the
// order they started. A note starts only once every sounding one on its pitch
// has ended, so each pitch sounds at most once: a pitch and an id are found
// without a search through every note.
class SoundingHarmonyNotes
{
public:
    SoundingHarmonyNotes();

    const std::vector<SoundingNote>& getNotes() const noexcept { return notes; }
    bool empty() const noexcept { return notes.empty(); }

    // A new block: notes started earlier may end anywhere in it.
    void beginBlock() noexcept;

    // Ends the notes on the pitch, calling endNote (note) for each in order.
    template <typename EndNote>
    void endPitch (int pitch, EndNote&& endNote)
    {
        const bool listed = juce::isPositiveAndBelow (pitch, 128);
        if (notes.empty() || (listed && ! hasPitch (pitch)))
            return;
        endWhere ([pitch] (const SoundingNote& s) { return s.note == pitch; }, listed ? 1 : -1, endNote);
    }

    // Ends the notes of an id, calling endNote (note) for each in order.
    template <typename EndNote>
    void endId (int noteId, EndNote&& endNote)
    {
        const bool counted = juce::isPositiveAndBelow (noteId, numIds);
        if (notes.empty() || (counted && perId[(size_t) noteId] == 0))
            return;
        endWhere ([noteId] (const SoundingNote& s) { return s.noteId == noteId; },
                  counted ? (int) perId[(size_t) noteId] : -1, endNote);
    }

    // A note whose pitch no sounding note holds.
    void start (const SoundingNote& note);

    void clear() noexcept;

private:
    static constexpr int numIds = 16384;

    bool hasPitch (int pitch) const noexcept { return ((pitches[(size_t) pitch >> 6] >> (pitch & 63)) & 1) != 0; }
    void forget (const SoundingNote& note) noexcept;

    // The matching notes end in order and the others close up; the search
    // stops after the last of `count` matches (all of them for -1).
    template <typename Match, typename EndNote>
    void endWhere (Match matches, int count, EndNote& endNote)
    {
        auto it = std::find_if (notes.begin(), notes.end(), matches);
        if (it == notes.end())
            return;

        auto kept = it;
        for (; it != notes.end(); ++it)
        {
            if (! matches (*it))
            {
                *kept++ = *it;
                continue;
            }

            const auto ended = *it;
            forget (ended);
            endNote (ended);

            if (--count == 0)
            {
                kept = std::copy (it + 1, notes.end(), kept);
                break;
            }
        }

        notes.erase (kept, notes.end());
    }

    std::vector<SoundingNote> notes;
    std::array<uint64_t, 2> pitches {};  // 0..127 as bits
    std::vector<uint16_t> perId;         // notes of each id 0..16383
};
