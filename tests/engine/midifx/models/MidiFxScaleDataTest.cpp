/*
 * Tests how a scale text becomes a table of twelve notes and how that table reaches the engine.
 * Text arrives through setScaleTableText or the "scale_map" property of the tree given to the
 * constructor, is parsed into a pending table and raises tableChanged. takePendingTable copies the
 * table out and clears the flag, but gives up at once if another thread holds the lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/midifx/models/MidiFxScaleData.h"

namespace
{
    using Table = MidiFxScaleData::Table;

    // Entries not listed stay 0, as they do in a parsed short text. At most twelve values may be
    // given, since the index is not checked.
    Table makeTable (std::initializer_list<int> v)
    {
        Table t {};
        size_t i = 0;
        for (int x : v)
            t[i++] = x;
        return t;
    }
}

// Both flags start raised, so the first takePendingTable delivers the identity map even if no text
// is ever set.
TEST (MidiFxScaleData, StartsWithIdentityMapAndPendingFlags)
{
    juce::ValueTree tree ("scale");
    MidiFxScaleData m (tree);
    EXPECT_EQ (m.getScaleTableText(), "SCALE:0 1 2 3 4 5 6 7 8 9 10 11");
    EXPECT_EQ (m.getPendingTable(), MidiFxScaleData::identityTable());
    EXPECT_TRUE (m.tableChanged.load());
    EXPECT_TRUE (m.rootChanged.load());
    EXPECT_FLOAT_EQ (m.root.load(), 0.0f);
    EXPECT_FALSE (m.rootShift.load());
}

// The first six characters are skipped unread, and each token after them gives one entry limited
// to -1 to 12. So "-5 13 99" becomes -1, 12, 12. A token counts up to its first non-digit, which
// makes "5abc" 5 and "x7" 0.
TEST (MidiFxScaleData, ParsesScaleTexts)
{
    struct Case { const char* name; juce::String text; Table expected; };
    const Case cases[] = {
        { "identity", "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", MidiFxScaleData::identityTable() },
        { "major", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", makeTable ({ 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 }) },
        { "clamped", "SCALE:-5 13 99 -1 12 0 0 0 0 0 0 0", makeTable ({ -1, 12, 12, -1, 12 }) },
        { "extra numbers ignored", "SCALE:1 1 1 1 1 1 1 1 1 1 1 1 7 7 7", makeTable ({ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }) },
        { "short text leaves zeros", "SCALE:3 4", makeTable ({ 3, 4 }) },
        { "mixed separators", "SCALE:\t1\r\n2  3\n\n4", makeTable ({ 1, 2, 3, 4 }) },
        { "leading integer of a token", "SCALE:5abc x7 -2z", makeTable ({ 5, 0, -1 }) },
        { "prefix is not checked", "XXXXXX2 3", makeTable ({ 2, 3 }) },
        { "huge digits do not overflow", "SCALE:99999999999999999999 -99999999999999999999", makeTable ({ 12, -1 }) },
        { "shorter than the prefix", "SCA", Table {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MidiFxScaleData::parseScaleText (c.text), c.expected) << c.name;
}

TEST (MidiFxScaleData, SetScaleTableTextStoresAndFlags)
{
    juce::ValueTree tree ("scale");
    MidiFxScaleData m (tree);
    // The flag starts raised, so it is cleared by hand to make a new change visible.
    m.tableChanged.store (false);

    // The same text as stored changes nothing.
    m.setScaleTableText ("SCALE:0 1 2 3 4 5 6 7 8 9 10 11");
    EXPECT_FALSE (m.tableChanged.load());

    m.setScaleTableText ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    EXPECT_TRUE (m.tableChanged.load());
    EXPECT_EQ (m.getPendingTable(), makeTable ({ 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 }));

    // An empty text is stored but leaves the map.
    m.tableChanged.store (false);
    m.setScaleTableText ({});
    EXPECT_FALSE (m.tableChanged.load());
    EXPECT_EQ (m.getScaleTableText(), "");
    EXPECT_EQ (m.getPendingTable(), makeTable ({ 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 }));
}

// 100000 numbers must not write past the twelfth entry.
TEST (MidiFxScaleData, OversizedTextFillsOnlyTwelveEntries)
{
    juce::ValueTree tree ("scale");
    MidiFxScaleData m (tree);
    m.setScaleTableText ("SCALE:" + juce::String::repeatedString ("3 ", 100000));
    EXPECT_EQ (m.getPendingTable(), makeTable ({ 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 }));
}

// The model listens to the tree it was given. ValueTree calls its listeners inside setProperty, so
// the effect can be checked on the next line.
TEST (MidiFxScaleData, FollowsTheScaleTreeMapProperty)
{
    juce::ValueTree tree ("scale");
    {
        // The inner scope destroys the model while the tree lives on.
        MidiFxScaleData m (tree);
        m.tableChanged.store (false);

        tree.setProperty ("other", "SCALE:5 5 5 5 5 5 5 5 5 5 5 5", nullptr);
        EXPECT_FALSE (m.tableChanged.load());

        tree.setProperty ("scale_map", "SCALE:11 10 9 8 7 6 5 4 3 2 1 0", nullptr);
        EXPECT_TRUE (m.tableChanged.load());
        EXPECT_EQ (m.getPendingTable(), makeTable ({ 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 }));
    }

    // The destroyed model must no longer be called (a sanitizer build catches a stale listener).
    tree.setProperty ("scale_map", "SCALE:1 1 1 1 1 1 1 1 1 1 1 1", nullptr);
    EXPECT_EQ (tree.getProperty ("scale_map").toString(), "SCALE:1 1 1 1 1 1 1 1 1 1 1 1");
}

TEST (MidiFxScaleData, EngineTakesTheTableOnce)
{
    juce::ValueTree tree ("scale");
    MidiFxScaleData m (tree);
    m.setScaleTableText ("SCALE:-1 1 2 3 4 5 6 7 8 9 10 12");

    // Starts as a table that differs from the pending one, so a copy that did not happen would
    // show.
    Table dest = MidiFxScaleData::identityTable();
    EXPECT_TRUE (m.takePendingTable (dest));
    EXPECT_EQ (dest, makeTable ({ -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12 }));
    EXPECT_FALSE (m.tableChanged.load());

    // Zeroed so that a second, unwanted copy would be seen; without a pending change the
    // destination must stay as it is.
    dest = Table {};
    EXPECT_FALSE (m.takePendingTable (dest));
    EXPECT_EQ (dest, Table {});
}

// The lock has to be held by a second thread, because a JUCE critical section lets its owner enter
// again and would not block the test's own thread.
TEST (MidiFxScaleData, EngineDoesNotWaitWhileTheEditorHoldsTheLock)
{
    juce::ValueTree tree ("scale");
    MidiFxScaleData m (tree);
    m.setScaleTableText ("SCALE:2 2 2 2 2 2 2 2 2 2 2 2");

    std::atomic<bool> locked { false }, release { false };
    std::thread holder ([&] {
        const juce::ScopedLock sl (m.lock);
        locked = true;
        while (! release)
            std::this_thread::yield();
    });

    // Waits until the lock is really held, otherwise the call below could win the race and take
    // the table.
    while (! locked)
        std::this_thread::yield();

    Table dest = MidiFxScaleData::identityTable();
    EXPECT_FALSE (m.takePendingTable (dest));
    EXPECT_EQ (dest, MidiFxScaleData::identityTable());
    EXPECT_TRUE (m.tableChanged.load());   // still pending

    // Must come before join, since the holder spins until it sees this.
    release = true;
    holder.join();

    EXPECT_TRUE (m.takePendingTable (dest));
    EXPECT_EQ (dest, makeTable ({ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 }));
}

TEST (MidiFxScaleData, WriteToStateCarriesRootShiftAndText)
{
    juce::ValueTree tree ("scale");
    MidiFxScaleData m (tree);
    m.initialise();
    m.handlesParameter ("fx_scale_root", 4.0f);
    m.handlesParameter ("fx_scale_rootshft", 1.0f);
    m.setScaleTableText ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    m.writeToState();

    const auto& s = m.moduleState;
    EXPECT_DOUBLE_EQ ((double) s.getProperty ("fx_scale_root"), 4.0);
    EXPECT_TRUE (s.getProperty ("fx_scale_rootshft").isBool());
    EXPECT_TRUE ((bool) s.getProperty ("fx_scale_rootshft"));
    EXPECT_EQ (s.getProperty ("fx_scale_table").toString(), "SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    EXPECT_FALSE (s.hasProperty ("fx_scale_onoff"));
    // Root, shift and text only: the on/off switch and the modulation ids are not saved.
    EXPECT_EQ (s.getNumProperties(), 3);
}
