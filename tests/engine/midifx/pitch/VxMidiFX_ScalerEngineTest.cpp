/*
 * Checks a unit that maps notes through a 12-entry table relative to a root, first through the
 * static quantiseNote and then in a running rig. Table text and root are set on the models and
 * reach the engine in a block without events. The rig tests also cover what a many-to-one map
 * brings with it: dropped notes, and two keys that share one sounding note.
 */
#include <gtest/gtest.h>

#include "engine/midifx/MidiFxRig.h"
#include "engine/midifx/pitch/VxMidiFX_ScalerEngine.h"

namespace
{
using Table = VxMidiFX_ScalerEngine::Table;

// The index is the semitone above the root and the entry is the semitone it becomes. An entry of
// -1 drops the note, and 12 reaches into the next octave.
const Table identity { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
const Table major { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 };

TEST (VxMidiFX_ScalerEngine, QuantiseNote)
{
    Table dropOne = identity;
    dropOne[1] = -1;
    Table upAtEleven = identity;
    upAtEleven[11] = 12;

    struct Case
    {
        const Table* table;
        int root;
        bool shift;
        int note, expected;
    };

    // Without shift the root is taken off, the rest mapped and the root added back: 63 with root 2
    // is 61, mapped to 60, giving 62. With shift the note is mapped as it is and then raised by
    // the root: 61 becomes 60, then 62. Unshifted notes below the root come out as the root.
    const Case cases[] = {
        { &identity, 0, false, 61, 61 },
        { &major, 0, false, 61, 60 },
        { &major, 0, false, 66, 65 },
        { &major, 2, false, 63, 62 },
        { &major, 2, true, 61, 62 },
        { &identity, 5, false, 0, 5 },
        { &identity, 5, false, 4, 5 },
        { &identity, 5, true, 60, 65 },
        { &identity, 5, true, 125, 127 },
        { &dropOne, 0, false, 61, -1 },
        { &dropOne, 3, false, 64, -1 },
        { &dropOne, 3, true, 13, -1 },
        { &upAtEleven, 0, false, 71, 72 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (VxMidiFX_ScalerEngine::quantiseNote (c.note, c.root, *c.table, c.shift), c.expected)
            << "note " << c.note << " root " << c.root << " shift " << c.shift;
}

TEST (VxMidiFX_ScalerEngine, DroppedNoteIsNotStarted)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:40");
    rig.models.scale.setScaleTableText ("SCALE:0 -1 2 3 4 5 6 7 8 9 10 11");
    rig.run();
    rig.press (61);
    EXPECT_TRUE (rig.run().empty());
    rig.release (61);
    // The tracker kept the key; its note-off goes to a note that never sounded.
    EXPECT_TRUE (MidiFxRig::noteOns (rig.run()).empty());
    EXPECT_TRUE (rig.soundingNotes().empty());
    EXPECT_TRUE (rig.tracker.trackedNotes.isEmpty());
}

TEST (VxMidiFX_ScalerEngine, TwoKeysOnOneNoteEndTheFirstBeforeTheSecond)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:40");
    rig.models.scale.setScaleTableText ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    rig.run();
    rig.press (60, 0);
    rig.run();
    rig.press (61, 100);
    // Keys 60 and 61 both map to 60, so the second start moves from 100 to 120 to leave the
    // note-off ahead of it.
    EXPECT_EQ (rig.run(), (std::vector<SentMessage> { { 100, 0x80, 60, 0 }, { 120, 0x90, 60, 100 } }));

    rig.release (60, 10);
    EXPECT_TRUE (rig.run().empty()) << "the first key's note already ended";
    rig.release (61, 10);
    EXPECT_EQ (rig.run(), (std::vector<SentMessage> { { 10, 0x80, 60, 0 } }));
}

TEST (VxMidiFX_ScalerEngine, NewMapAndRootWaitForAQuietBlock)
{
    MidiFxRig rig;
    rig.setOrder ("MIDIFX:40");
    rig.run();
    rig.press (60);
    rig.run();
    rig.models.scale.setScaleTableText ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    rig.set ("fx_scale_root", 2.0f);
    rig.press (63);
    // The new map and root would turn 63 into 62, or 64 with shift, so an unchanged 63 proves that
    // neither is in use yet.
    EXPECT_EQ (MidiFxRig::noteOns (rig.run()).front().note, 63) << "old map and root while notes pass";
    rig.run();
    EXPECT_EQ (rig.host.scalerEngine.getRootInUse(), 2);
    EXPECT_EQ (rig.host.scalerEngine.getActiveTable(), major);
}
} // namespace
