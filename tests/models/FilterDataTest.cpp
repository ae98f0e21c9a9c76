/*
 * Checks FilterData from two sides: parameter changes that land in the two filter records and the
 * shared route, balance and link fields, and the display values handed from the audio side to the
 * editor. The display path runs from setDisplayValues() or refreshIdleDisplay() to
 * takeDisplayValues(), guarded by displayLock and announced by displayChanged. Two tests hold that
 * lock on a second thread to show which calls may not block on it.
 */
#include "models/FilterData.h"

#include "ModelTestSupport.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace
{
    struct FilterDataTest : ::testing::Test
    {
        FilterData model;
        void SetUp() override { model.initialise(); }

        FilterDisplayValues shown (int slot) { return model.getDisplayValues (slot); }
    };
}

TEST_F (FilterDataTest, IdListOrder)
{
    // Each filter takes 26 ids, so filter 2 starts at 26 and the shared parameters at 52. Cutoff
    // has three modulation slots and fills seven places, 2 to 8, while resonance has two slots and
    // fills five, 9 to 13.
    ASSERT_EQ (model.parameterIds.size(), 63);

    const std::pair<int, const char*> expected[] = {
        { 0, "synth_filter1_type" }, { 2, "synth_filter1_cf" }, { 5, "synth_filter1_cf_modsrc3" },
        { 8, "synth_filter1_cf_moddep3" }, { 9, "synth_filter1_reso" }, { 14, "synth_filter1_modenv" },
        { 19, "synth_filter1_key" }, { 24, "synth_filter1_noizin" }, { 25, "synth_filter1_envsrc" },
        { 26, "synth_filter2_type" }, { 51, "synth_filter2_envsrc" }, { 52, "synth_filter_route" },
        { 53, "synth_filter_parabal" }, { 57, "synth_filter_parabal_moddep2" }, { 58, "synth_filter_cflink" },
        { 62, "synth_filter_cflink_moddep2" },
    };

    for (const auto& e : expected)
        modeltest::expectIdAt (model, e.first, e.second);
}

TEST_F (FilterDataTest, ConstructionValues)
{
    // The flag starts raised, so the first takeDisplayValues() delivers the initial state even
    // when no parameter has moved.
    EXPECT_TRUE (model.displayChanged.load());
    EXPECT_FLOAT_EQ (model.parallelBalance.value.load(), 0.5f);

    for (int s = 0; s < 2; ++s)
    {
        const auto d = shown (s);
        EXPECT_EQ (d.slot, s);
        // The shown cutoff starts at 1.0 while the cutoff parameter starts at 0.9. They are
        // separate values, and the display only follows once something updates it.
        EXPECT_FLOAT_EQ (d.cutoff, 1.0f);
        EXPECT_EQ (d.typeCode, 0);
        EXPECT_FLOAT_EQ (model.filters[s].cutoff.value.load(), 0.9f);
        EXPECT_TRUE (model.filters[s].osc1In.load());
        EXPECT_TRUE (model.filters[s].noiseIn.load());
    }
}

TEST_F (FilterDataTest, ChangesLandInTheirFields)
{
    struct Case { const char* id; float value; std::function<double()> read; double expected; };
    auto& f = model.filters;
    FilterData& m = model;
    // The read functions return double so that bool, int and float fields fit one table. Fractions
    // are cut off for choices (2.9 gives pole 2), and a switch at exactly 0.5 is off. The input
    // switches are tested with off values because they start switched on, so an ignored change
    // would show.
    const Case cases[] = {
        { "synth_filter1_type", 3.0f, [&] { return f[0].type.load(); }, 3 },
        { "synth_filter2_pole", 2.9f, [&] { return f[1].pole.load(); }, 2 },
        { "synth_filter1_cf", 0.3f, [&] { return f[0].cutoff.value.load(); }, 0.3f },
        { "synth_filter2_cf_modsrc3", 5.0f, [&] { return f[1].cutoff.sources[2].load(); }, 5 },
        { "synth_filter2_cf_moddep2", -0.4f, [&] { return f[1].cutoff.depths[1].load(); }, -0.4f },
        { "synth_filter1_reso", 0.7f, [&] { return f[0].resonance.value.load(); }, 0.7f },
        { "synth_filter1_reso_modsrc2", 9.0f, [&] { return f[0].resonance.source2.load(); }, 9 },
        { "synth_filter2_modenv", 0.6f, [&] { return f[1].envDepth.value.load(); }, 0.6f },
        { "synth_filter2_modenv_moddep1", 0.1f, [&] { return f[1].envDepth.depth1.load(); }, 0.1f },
        { "synth_filter1_key", 0.5f, [&] { return f[0].keyTrack.load(); }, 0.5f },
        { "synth_filter2_drive", 0.8f, [&] { return f[1].drive.load(); }, 0.8f },
        { "synth_filter1_osc1in", 0.0f, [&] { return f[0].osc1In.load(); }, 0 },
        { "synth_filter1_osc2in", 0.5f, [&] { return f[0].osc2In.load(); }, 0 },
        { "synth_filter2_osc3in", 0.0f, [&] { return f[1].osc3In.load(); }, 0 },
        { "synth_filter2_noizin", 0.0f, [&] { return f[1].noiseIn.load(); }, 0 },
        { "synth_filter2_envsrc", 3.0f, [&] { return f[1].envSource.load(); }, 3 },
        { "synth_filter_route", 1.0f, [&] { return m.route.load(); }, 1 },
        { "synth_filter_parabal", 0.2f, [&] { return m.parallelBalance.value.load(); }, 0.2f },
        { "synth_filter_parabal_modsrc1", 11.0f, [&] { return m.parallelBalance.source1.load(); }, 11 },
        { "synth_filter_cflink", -0.3f, [&] { return m.cutoffLink.value.load(); }, -0.3f },
        { "synth_filter_cflink_moddep2", 0.9f, [&] { return m.cutoffLink.depth2.load(); }, 0.9f },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (model.handlesParameter (c.id, c.value)) << c.id;
        EXPECT_NEAR (c.read(), c.expected, 1e-6) << c.id << " = " << c.value;
    }
}

TEST_F (FilterDataTest, ThreeCutoffSlots)
{
    // The third slot has index 2 in the arrays. It becomes active once source 5 and depth -0.2 are
    // both set, since a negative depth counts as much as a positive one, and one active slot is
    // enough to raise the flag for the whole cutoff.
    model.handlesParameter ("synth_filter1_cf_modsrc3", 5.0f);
    model.handlesParameter ("synth_filter1_cf_moddep3", -0.2f);
    auto& cutoff = model.filters[0].cutoff;
    EXPECT_TRUE (cutoff.slotActive[2].load());
    EXPECT_FALSE (cutoff.slotActive[0].load());
    EXPECT_FALSE (cutoff.slotActive[1].load());
    EXPECT_TRUE (cutoff.modulated.load());
    EXPECT_FALSE (model.filters[1].cutoff.modulated.load());

    // Depth 0 switches the slot off again although its source is still 5. As no other slot is
    // active, the overall flag falls with it.
    model.handlesParameter ("synth_filter1_cf_moddep3", 0.0f);
    EXPECT_FALSE (cutoff.modulated.load());
}

TEST_F (FilterDataTest, SectionFlags)
{
    model.handlesParameter ("synth_filter_cflink_modsrc2", 14.0f);
    model.handlesParameter ("synth_filter_cflink_moddep2", 0.5f);
    // slotMask holds one bit per slot, so slot 2 alone gives binary 10, which is 2. It must return
    // to 0 together with the modulated flag.
    EXPECT_EQ (model.cutoffLink.slotMask.load(), 2);
    EXPECT_TRUE (model.cutoffLink.modulated.load());
    model.handlesParameter ("synth_filter_cflink_moddep2", 0.0f);
    EXPECT_EQ (model.cutoffLink.slotMask.load(), 0);
    EXPECT_FALSE (model.cutoffLink.modulated.load());

    model.handlesParameter ("synth_filter2_reso_modsrc1", 1.0f);
    model.handlesParameter ("synth_filter2_reso_moddep1", 0.1f);
    EXPECT_TRUE (model.filters[1].resonance.modulated.load());
    EXPECT_FALSE (model.filters[0].resonance.modulated.load());

    model.handlesParameter ("synth_filter_parabal_modsrc2", 2.0f);
    model.handlesParameter ("synth_filter_parabal_moddep2", 0.4f);
    EXPECT_TRUE (model.parallelBalance.modulated.load());
}

TEST_F (FilterDataTest, TypeOffBlanksTheCurveAtOnce)
{
    // The type has to be on first, because setDisplayValues() leaves the shown values of a filter
    // with type 0 unchanged.
    model.handlesParameter ("synth_filter2_type", 1.0f);
    ASSERT_TRUE (model.setDisplayValues ({ 1, 0.2f, 0.5f, 2 }, 1));
    FilterDisplayValues taken[2];
    ASSERT_TRUE (model.takeDisplayValues (taken));
    EXPECT_EQ (taken[1].typeCode, 2);
    // Taking the values clears the flag, so the raised flag checked further down can only come
    // from switching the type off.
    EXPECT_FALSE (model.displayChanged.load());

    // 0.6 is truncated to type 0, which means off. The shown type code drops to 0 inside this
    // call, without waiting for another setDisplayValues().
    model.handlesParameter ("synth_filter2_type", 0.6f);
    EXPECT_EQ (model.filters[1].type.load(), 0);
    EXPECT_TRUE (model.displayChanged.load());
    EXPECT_EQ (shown (1).typeCode, 0);
}

TEST_F (FilterDataTest, TypeOffWhileTheEditorHoldsTheLockIsAppliedLater)
{
    model.handlesParameter ("synth_filter1_type", 1.0f);
    model.setDisplayValues ({ 0, 0.2f, 0.5f, 1 }, 0);
    FilterDisplayValues taken[2];
    model.takeDisplayValues (taken);

    // Two promises fix the order of events: "locked" reports that the other thread owns the lock,
    // and "release" lets it go. The lock needs a second thread because a JUCE CriticalSection can
    // be entered again by the thread that already holds it, so nothing would be refused on one
    // thread.
    std::promise<void> locked, release;
    auto releaseFuture = release.get_future();
    std::thread editor ([&]
    {
        const juce::ScopedLock sl (model.displayLock);
        locked.set_value();
        releaseFuture.wait();
    });

    // Without this wait the change could arrive before the lock is taken, and the refused case
    // would not be tested. If handlesParameter() blocked on the lock, the test would hang, as the
    // release only comes after it.
    locked.get_future().wait();
    model.handlesParameter ("synth_filter1_type", 0.0f);   // must not wait for the editor
    // The lock is refused, so these values are dropped and the call reports false. Code 3 must not
    // turn up in the take below.
    EXPECT_FALSE (model.setDisplayValues ({ 0, 0.9f, 0.9f, 3 }, 0));
    release.set_value();
    editor.join();

    // The type change made during the hold was remembered, and this take applies it: the call
    // reports something new and the code is 0 instead of the earlier 1.
    ASSERT_TRUE (model.takeDisplayValues (taken));
    EXPECT_EQ (taken[0].typeCode, 0);
}

// The audio thread only tries the lock and drops its values when refused, so
// a display polling with nothing new must leave the lock alone.
TEST_F (FilterDataTest, AnIdlePollLeavesTheLockFree)
{
    // The first take uses up the flag raised at construction. Only with the flag down does the
    // later poll count as idle.
    FilterDisplayValues taken[2];
    model.takeDisplayValues (taken);
    ASSERT_FALSE (model.displayChanged.load());

    std::promise<void> locked;
    std::atomic<bool> polled { false };
    bool polledWhileHeld = false;
    std::thread holder ([&]
    {
        const juce::ScopedLock sl (model.displayLock);
        locked.set_value();
        // The deadline keeps a failure from becoming a deadlock. If the poll did block on the
        // lock, the holder would give up after five seconds, polledWhileHeld would stay false and
        // the test would fail with its message.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (! polled.load() && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        // Written while the lock is still held. A plain bool is enough, because the test reads it
        // only after join().
        polledWhileHeld = polled.load();
    });

    locked.get_future().wait();
    EXPECT_FALSE (model.takeDisplayValues (taken));
    polled = true;
    holder.join();
    EXPECT_TRUE (polledWhileHeld) << "the poll waited for the lock";
}

TEST_F (FilterDataTest, SetDisplayValuesComparesBeforeWriting)
{
    // Type 0: untouched.
    EXPECT_TRUE (model.setDisplayValues ({ 0, 0.4f, 0.4f, 1 }, 0));
    // The call above returned true, which means the lock was obtained and the slot is valid, not
    // that anything was stored. With type 0 the code stays 0.
    EXPECT_EQ (shown (0).typeCode, 0);
    FilterDisplayValues taken[2];
    model.takeDisplayValues (taken);

    model.handlesParameter ("synth_filter1_type", 2.0f);
    model.setDisplayValues ({ 0, 0.4f, 0.4f, 4 }, 0);
    EXPECT_TRUE (model.displayChanged.load());
    model.takeDisplayValues (taken);
    // The same four values as before: they are compared with the stored ones and the flag stays
    // down, so the editor has no reason to redraw.
    model.setDisplayValues ({ 0, 0.4f, 0.4f, 4 }, 0);
    EXPECT_FALSE (model.displayChanged.load());
    EXPECT_FALSE (model.takeDisplayValues (taken));

    // Valid slots are 0 and 1, so slot 2 is refused with false.
    EXPECT_FALSE (model.setDisplayValues ({ 0, 0.4f, 0.4f, 4 }, 2));
}

TEST_F (FilterDataTest, IdleRefreshMovesHalfwayEachTime)
{
    EXPECT_FALSE (model.refreshIdleDisplay());   // not due yet

    model.handlesParameter ("synth_filter1_type", 1.0f);
    model.handlesParameter ("synth_filter1_pole", 2.0f);
    model.handlesParameter ("synth_filter1_cf", 0.0f);
    model.handlesParameter ("synth_filter_cflink", 0.0f);
    model.handlesParameter ("synth_filter2_type", 3.0f);
    model.handlesParameter ("synth_filter2_pole", 1.0f);

    // The shown cutoff starts at 1.0 and its parameter is now 0. Each refresh covers half of the
    // remaining distance: 1.0 to 0.5, then 0.25, then 0.125.
    const float expected[] = { 0.5f, 0.25f, 0.125f };

    for (float e : expected)
    {
        // A refresh does nothing until requestIdleRefresh() asks for it, and one request pays for
        // one step only. The refresh lowers displayRefreshDue itself, which is why every round has
        // to ask again.
        EXPECT_FALSE (model.refreshIdleDisplay()) << "nothing due";
        model.requestIdleRefresh();
        ASSERT_TRUE (model.refreshIdleDisplay());
        EXPECT_FALSE (model.displayRefreshDue.load());
        EXPECT_FLOAT_EQ (shown (0).cutoff, e);
    }

    // Unlike the cutoff, the type code does not glide. Type 1 with pole 2 gives code 3, and type 3
    // with pole 1 gives code 6.
    EXPECT_EQ (shown (0).typeCode, 3);
    EXPECT_EQ (shown (1).typeCode, 6);
}

TEST_F (FilterDataTest, TypeCodes)
{
    // Rows are types and columns are poles. Type 0 is always 0 and type 2 always 4, whatever the
    // pole, while types 1 and 3 have one code per pole.
    const int expected[4][3] = { { 0, 0, 0 }, { 1, 2, 3 }, { 4, 4, 4 }, { 5, 6, 7 } };

    for (int type = 0; type < 4; ++type)
        for (int pole = 0; pole < 3; ++pole)
            EXPECT_EQ (FilterData::typeCodeFor (type, pole), expected[type][pole]);

    // A pole outside 0 to 2 falls back to code 0, the same code as a filter that is off.
    EXPECT_EQ (FilterData::typeCodeFor (1, 5), 0);
}

