/*
 * Checks the list of sounding echo repeats, each kept with its id, note and start position. Ending
 * an id, or all of them, hands the repeats to a callback in the order they started and removes
 * them. A new repeat first takes over those already on its note: their id changes, but their
 * entries stay.
 */
#include <gtest/gtest.h>

#include "engine/midifx/host/SoundingEchoNotes.h"

#include <utility>
#include <vector>

namespace
{
using Ends = std::vector<std::pair<int, int>>;  // (note, onPos)

// Starts a repeat as the host does: the note's sounding repeats take its id first.
void startRepeat (SoundingEchoNotes& notes, int id, int note, int onPos)
{
    // Has to come before start: an older id that ends later then finds nothing on this note and
    // cannot cut the newer repeat short.
    notes.takeOver (note, id);
    notes.start (id, note, onPos);
}

Ends endId (SoundingEchoNotes& notes, int id)
{
    Ends ends;
    notes.end (id, [&ends] (int note, int onPos) { ends.push_back ({ note, onPos }); });
    return ends;
}

TEST (SoundingEchoNotes, AnIdEndsItsRepeatsOverAllNotesInTheOrderTheyStarted)
{
    SoundingEchoNotes notes;
    startRepeat (notes, 5, 60, 10);
    notes.start (5, 64, 20);  // a harmonized copy of the same repeat
    startRepeat (notes, 7, 67, 5);
    notes.start (5, 300, 25);  // a note outside 0..127
    startRepeat (notes, 5, 60, 30);
    ASSERT_EQ (notes.size(), 5);

    EXPECT_EQ (endId (notes, 5), (Ends { { 60, 10 }, { 64, 20 }, { 300, 25 }, { 60, 30 } }));
    EXPECT_EQ (notes.size(), 1);
    EXPECT_TRUE (endId (notes, 5).empty());
    EXPECT_EQ (endId (notes, 7), (Ends { { 67, 5 } }));
    EXPECT_TRUE (notes.empty());
}

TEST (SoundingEchoNotes, ARepeatTakesOverItsNoteAndEarlierBlocksEndFromZero)
{
    SoundingEchoNotes notes;
    startRepeat (notes, 1, 60, 100);
    startRepeat (notes, 3, 72, 50);
    startRepeat (notes, 9, 300, 40);
    // Positions count within one block, so repeats carried over get onPos 0: the one started at
    // 100 ends below as { 60, 0 }.
    notes.beginBlock();
    startRepeat (notes, 2, 60, 200);
    notes.takeOver (72, 4);  // a repeat that never sounded still takes the note over
    notes.takeOver (300, 8);

    EXPECT_TRUE (endId (notes, 1).empty());
    EXPECT_TRUE (endId (notes, 3).empty());
    EXPECT_TRUE (endId (notes, 9).empty());
    EXPECT_EQ (endId (notes, 2), (Ends { { 60, 0 }, { 60, 200 } }));
    EXPECT_EQ (endId (notes, 4), (Ends { { 72, 0 } }));
    EXPECT_EQ (endId (notes, 8), (Ends { { 300, 0 } }));
    EXPECT_TRUE (notes.empty());
}

TEST (SoundingEchoNotes, EndingAllGoesInStartOrderAndLeavesNothing)
{
    SoundingEchoNotes notes;
    // The id doubles as onPos, which makes the start order visible in the result. The second 64
    // moves the first one's entry to id 4, yet that entry still ends first, at 1.
    for (const auto& [id, note] : std::vector<std::pair<int, int>> { { 1, 64 }, { 2, 60 }, { 3, 200 }, { 4, 64 }, { 5, 61 } })
        startRepeat (notes, id, note, id);

    Ends ends;
    notes.endAll ([&ends] (int note, int onPos) { ends.push_back ({ note, onPos }); });
    EXPECT_EQ (ends, (Ends { { 64, 1 }, { 60, 2 }, { 200, 3 }, { 64, 4 }, { 61, 5 } }));
    EXPECT_TRUE (notes.empty());
    EXPECT_TRUE (endId (notes, 4).empty());
}
} // namespace
