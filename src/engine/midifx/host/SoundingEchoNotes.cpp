/*
 * Keeps sounding echo repeats in one list per output note, with a bit for each occupied list, so
 * ending an id visits only notes that sound. Starting appends to a list; ending moves matching
 * entries into a shared scratch list, which the header's end functions then walk. A list, its bit
 * and the total count must change together.
 */
#include "engine/midifx/host/SoundingEchoNotes.h"

#include <algorithm>

namespace
{
bool isNote (int note) noexcept { return note >= 0 && note < 128; }
} // namespace

SoundingEchoNotes::SoundingEchoNotes()
{
    for (auto& list : notes)
        list.reserve (8);
    notes[(size_t) others].reserve (64);
    ended.reserve (256);
}

void SoundingEchoNotes::takeOver (int note, int repeatId) noexcept
{
    // For 0..127 one id stands for the whole note, whatever its entries carry.
    if (isNote (note))
    {
        noteIds[(size_t) note] = repeatId;
        return;
    }

    for (auto& e : notes[(size_t) others])
        if (e.note == note)
            e.repeatId = repeatId;
}

void SoundingEchoNotes::start (int repeatId, int note, int onPos)
{
    const auto group = isNote (note) ? note : others;
    notes[(size_t) group].push_back ({ nextOrder++, note, onPos, block, repeatId });
    if (group < others)
        noteIds[(size_t) group] = repeatId;
    // Group 64 is bit 0 of word 1; group 128 falls in word 2, which collect handles apart from its
    // bit loop.
    used[(size_t) group >> 6] |= (uint64_t) 1 << (group & 63);
    ++count;
}

void SoundingEchoNotes::take (int group)
{
    auto& list = notes[(size_t) group];
    ended.insert (ended.end(), list.begin(), list.end());
    count -= (int) list.size();
    list.clear();
    used[(size_t) group >> 6] &= ~((uint64_t) 1 << (group & 63));
}

void SoundingEchoNotes::collect (int repeatId, bool all)
{
    ended.clear();
    int groups = 0;

    for (int word = 0; word < 2; ++word)
    {
        // The loop runs on a copy of the word, so take can clear bits meanwhile.
        for (auto bits = used[(size_t) word]; bits != 0; bits &= bits - 1)
        {
            const int group = word * 64 + __builtin_ctzll (bits);
            if (all || noteIds[(size_t) group] == repeatId)
            {
                take (group);
                ++groups;
            }
        }
    }

    auto& rest = notes[(size_t) others];
    if (! rest.empty())
    {
        size_t kept = 0;
        const auto before = ended.size();
        for (const auto& e : rest)
        {
            if (all || e.repeatId == repeatId)
                ended.push_back (e);
            else
                rest[kept++] = e;
        }
        rest.resize (kept);
        count -= (int) (ended.size() - before);
        if (ended.size() > before)
            ++groups;
        if (rest.empty())
            used[(size_t) others >> 6] &= ~((uint64_t) 1 << (others & 63));
    }

    // One note's repeats are in order already; several interleave.
    if (groups > 1)
        std::sort (ended.begin(), ended.end(), [] (const Entry& a, const Entry& b) { return a.order < b.order; });
}

void SoundingEchoNotes::clear() noexcept
{
    for (auto& list : notes)
        list.clear();
    // noteIds can stay stale: it is read only for occupied notes, and start overwrites it.
    used = {};
    count = 0;
}
