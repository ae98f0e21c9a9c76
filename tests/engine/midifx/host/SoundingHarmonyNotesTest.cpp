#include <gtest/gtest.h>

#include "engine/midifx/host/SoundingHarmonyNotes.h"

#include <vector>

namespace
{
// A plain list searched from its start each time, as the host kept them before.
struct PlainList
{
    template <typename Match>
    std::vector<SoundingNote> endWhere (Match matches)
    {
        std::vector<SoundingNote> ended;
        for (auto it = notes.begin(); it != notes.end();)
        {
            if (matches (*it))
            {
                ended.push_back (*it);
                it = notes.erase (it);
            }
            else
            {
                ++it;
            }
        }
        return ended;
    }

    std::vector<SoundingNote> notes;
};

bool same (const std::vector<SoundingNote>& a, const std::vector<SoundingNote>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].noteId != b[i].noteId || a[i].note != b[i].note || a[i].onPos != b[i].onPos)
            return false;
    return true;
}

// Random starts (each after its pitch ended, as the host starts them) and ends
// by pitch and by id, ids shared by several pitches and ids outside the
// counted range among them: the notes ended, their order and the notes left
// are those of a plain list.
TEST (SoundingHarmonyNotes, EndsWhatAPlainListEndsInItsOrder)
{
    SoundingHarmonyNotes notes;
    PlainList plain;
    juce::Random random (3);

    for (int step = 0; step < 20000; ++step)
    {
        const int pitch = random.nextInt (10) == 0 ? 128 + random.nextInt (3) : 40 + random.nextInt (30);
        const int id = random.nextInt (8) == 0 ? -1 - random.nextInt (2) : random.nextInt (12) * 1365;
        std::vector<SoundingNote> ended;
        const auto collect = [&ended] (const SoundingNote& s) { ended.push_back (s); };

        switch (random.nextInt (6))
        {
            case 0:
            case 1:
            case 2:
                notes.endPitch (pitch, collect);
                ASSERT_TRUE (same (ended, plain.endWhere ([pitch] (const SoundingNote& s) { return s.note == pitch; })))
                    << "step " << step;
                notes.start ({ id, pitch, step & 511 });
                plain.notes.push_back ({ id, pitch, step & 511 });
                break;
            case 3:
            case 4:
                notes.endId (id, collect);
                ASSERT_TRUE (same (ended, plain.endWhere ([id] (const SoundingNote& s) { return s.noteId == id; })))
                    << "step " << step;
                break;
            default:
                notes.endPitch (pitch, collect);
                ASSERT_TRUE (same (ended, plain.endWhere ([pitch] (const SoundingNote& s) { return s.note == pitch; })))
                    << "step " << step;
                break;
        }

        ASSERT_TRUE (same (notes.getNotes(), plain.notes)) << "step " << step;

        if (step % 5000 == 4999)
        {
            notes.clear();
            plain.notes.clear();
        }
    }
}
} // namespace
