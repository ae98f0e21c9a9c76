#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The echo repeats the MIDI-effect host started and must still end, kept by
// output note. A repeat on the note of sounding ones takes them over, so all
// repeats of a note carry the id of the last one started there; ending an id
// ends whole notes. Repeats end in the order they started.
class SoundingEchoNotes
{
public:
    SoundingEchoNotes();

    // A new block: repeats started earlier may end anywhere in it.
    void beginBlock() noexcept { ++block; }

    // Every sounding repeat on the note takes the id.
    void takeOver (int note, int repeatId) noexcept;

    // A repeat started at onPos of the current block.
    void start (int repeatId, int note, int onPos);

    // Ends the repeats with the id, in the order they started:
    // endNote (note, onPos), onPos being 0 for repeats of earlier blocks.
    template <typename EndNote>
    void end (int repeatId, EndNote&& endNote)
    {
        collect (repeatId, false);
        for (const auto& e : ended)
            endNote (e.note, onPosOf (e));
    }

    // Ends every repeat, in the order they started.
    template <typename EndNote>
    void endAll (EndNote&& endNote)
    {
        collect (0, true);
        for (const auto& e : ended)
            endNote (e.note, onPosOf (e));
    }

    void clear() noexcept;
    bool empty() const noexcept { return count == 0; }
    int size() const noexcept { return count; }

private:
    static constexpr int others = 128;  // notes outside 0..127

    struct Entry
    {
        uint64_t order;
        int note;
        int onPos;
        uint32_t block;
        int repeatId;  // for the notes outside 0..127; a note's own id otherwise
    };

    int onPosOf (const Entry& e) const noexcept { return e.block == block ? e.onPos : 0; }
    void collect (int repeatId, bool all);
    void take (int group);

    std::array<std::vector<Entry>, others + 1> notes;
    std::array<int, others> noteIds {};
    std::array<uint64_t, 3> used {};  // groups that hold repeats
    std::vector<Entry> ended;
    uint64_t nextOrder = 0;
    uint32_t block = 0;
    int count = 0;
};
