/*
 * Exercises the four user wavetables of OscData, each 2048 doubles, from the written samples to
 * the float levels that voices play. A changed table marks its slot dirty and raises one shared
 * rebuild request; the rebuild side takes the request first and then copies each dirty slot under
 * the model's lock. Finished levels go into a second storage and become playable only when the
 * audio side takes them. Two tests run a real second thread against these hand-overs and use
 * tables filled with one value, so that a mixture of two writes shows up.
 */
#include "models/OscData.h"

#include "models/StateText.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <thread>
#include <vector>

namespace
{
    using Table = std::array<double, UserWavetableSlot::tableSize>;

    Table tableOf (std::function<double (int)> f)
    {
        Table t;
        for (int i = 0; i < (int) t.size(); ++i)
            t[(size_t) i] = f (i);
        return t;
    }

    Table copyOf (const OscData& model, int n)
    {
        Table t;
        model.copyUserWavetable (t.data(), n);
        return t;
    }

    // Encodes samples independently of the model, so its texts can be checked against a second
    // source. The form is the byte count, a full stop and the base64 characters.
    juce::String textOfDoubles (const std::vector<double>& values)
    {
        std::vector<juce::uint64> words (values.size());

        for (size_t i = 0; i < values.size(); ++i)
        {
            juce::uint64 bits;
            // Copying the bytes gives the exact bit pattern, NaN included, without reading a
            // double through an integer pointer. The words are then put in little-endian order, so
            // the text is the same on every platform.
            std::memcpy (&bits, &values[i], sizeof (bits));
            words[i] = juce::ByteOrder::swapIfBigEndian (bits);
        }

        return juce::MemoryBlock (words.data(), words.size() * sizeof (juce::uint64)).toBase64Encoding();
    }

    // Clears every hand-over flag, as the editor and the rebuild would.
    void settle (OscData& model)
    {
        // The request goes first, as a rebuild would do it. With no other thread holding the lock,
        // each take below succeeds and does not raise the request again.
        model.takeRebuildRequest();
        Table scratch;
        for (int n = 0; n < OscData::numWavetables; ++n)
        {
            // The samples are not needed; the call is made because taking a table is what clears
            // its rebuildDirty flag.
            model.takeWavetableForRebuild (n, scratch.data());
            model.userWavetables[n].displayDirty = false;
        }
    }
}

TEST (UserWavetables, StartAsTheRamp)
{
    OscData model;
    const auto t = copyOf (model, 2);
    EXPECT_DOUBLE_EQ (t[0], -1.0);
    EXPECT_NEAR (t[1] - t[0], OscData::rampStep, 1e-15);
    // The ramp must stop short of 1. A step of 2/2048, for example, ends near 0.99902, while
    // 2/2047 would land on 1 itself.
    EXPECT_LT (t[2047], 1.0);
    EXPECT_GT (t[2047], 0.99);

    for (auto& slot : model.userWavetables)
    {
        EXPECT_TRUE (slot.rebuildDirty.load());
        EXPECT_TRUE (slot.displayDirty.load());
        EXPECT_EQ (slot.levelCount.load(), 0);
    }

    EXPECT_TRUE (model.rebuildPending.load());
}

TEST (UserWavetables, TextRoundTripIsBitExact)
{
    OscData source;
    const auto text = source.getUserWavetableText (0);
    EXPECT_TRUE (text.startsWith ("16384."));
    // 2048 doubles are 16384 bytes, or 131072 bits. At 6 bits a character that takes 21846
    // characters without padding, and the prefix "16384." adds 6, which makes 21852.
    EXPECT_EQ (text.length(), 21852);

    const auto odd = tableOf ([] (int i) { return std::sin (i * 0.01) * 0.7 + 1.0e-300 * i; });
    source.setUserWavetable (odd.data(), 3);

    OscData target;
    settle (target);
    ASSERT_TRUE (target.loadUserWavetableText (source.getUserWavetableText (3), 1));
    const auto loaded = copyOf (target, 1);
    // Comparing bytes is stricter than comparing values: it would also catch a changed sign of
    // zero or a rounding in the last bit.
    EXPECT_EQ (std::memcmp (loaded.data(), odd.data(), sizeof (double) * odd.size()), 0);

    ASSERT_TRUE (target.loadUserWavetableText (text, 2));
    const auto ramp = copyOf (target, 2);
    const auto original = copyOf (source, 0);
    EXPECT_EQ (std::memcmp (ramp.data(), original.data(), sizeof (double) * ramp.size()), 0);
}

TEST (UserWavetables, AnyLoadedTableRaisesTheRebuildRequest)
{
    OscData source;
    const auto text = source.getUserWavetableText (0);

    for (int n = 0; n < OscData::numWavetables; ++n)
    {
        OscData model;
        // A new model starts with every flag raised, so they must be cleared before a load can be
        // seen to raise them.
        settle (model);
        ASSERT_FALSE (model.rebuildPending.load());

        EXPECT_TRUE (model.loadUserWavetableText (text, n));
        EXPECT_TRUE (model.rebuildPending.load()) << "slot " << n;
        EXPECT_TRUE (model.userWavetables[n].rebuildDirty.load());
        EXPECT_TRUE (model.userWavetables[n].displayDirty.load());

        for (int other = 0; other < OscData::numWavetables; ++other)
        {
            if (other != n)
            {
                // The request is shared by all slots, but the dirty flag must name only the loaded
                // one, or the rebuild would redo tables that have not changed.
                EXPECT_FALSE (model.userWavetables[other].rebuildDirty.load());
            }
        }
    }
}

TEST (UserWavetables, WellFormedTextOfAnotherSizeLoadsSilence)
{
    OscData model;
    settle (model);

    // 1024 doubles give a valid text of 8192 bytes, half a table. It is accepted and loads zeros
    // rather than being rejected, so the slot changes and needs a rebuild.
    const juce::String text = textOfDoubles (std::vector<double> (1024, 0.5));
    ASSERT_TRUE (text.startsWith ("8192."));
    EXPECT_TRUE (model.loadUserWavetableText (text, 1));

    for (double s : copyOf (model, 1))
        ASSERT_EQ (s, 0.0);

    EXPECT_TRUE (model.userWavetables[1].rebuildDirty.load());
    EXPECT_TRUE (model.rebuildPending.load());
}

TEST (UserWavetables, MalformedTextsLeaveTableAndFlagsAsTheyAre)
{
    OscData source;
    const auto good = source.getUserWavetableText (0);

    // Each entry breaks one part of the format: the prefix, the full stop, the number of
    // characters or the alphabet. With a count of 16385 the text would need 21847 characters, one
    // more than it has.
    const juce::String cases[] = {
        "",
        "garbage",
        good.replace ("16384.", "16384"),                 // no full stop
        good.dropLastCharacters (100),                     // truncated
        good.dropLastCharacters (1),
        good + "AAAA",                                     // surplus characters
        good.replace ("16384.", "16385."),                 // count does not fit the data
        "999999999." + good.fromFirstOccurrenceOf (".", false, false),
        "99999999999999999999.AAAA",                       // absurd count
        good.replaceSection (100, 1, "!"),                 // foreign character
        "-16384." + good.fromFirstOccurrenceOf (".", false, false),
    };

    for (const auto& text : cases)
    {
        OscData model;
        const auto before = copyOf (model, 0);

        // A pending rebuild of the current table must survive a rejected text.
        EXPECT_FALSE (model.loadUserWavetableText (text, 0)) << text.substring (0, 20);
        // A new model has its flags up, so this pass catches a failed load that clears them. The
        // pass after settle starts with them down and catches one that raises them.
        EXPECT_TRUE (model.userWavetables[0].rebuildDirty.load());
        EXPECT_TRUE (model.rebuildPending.load());

        const auto after = copyOf (model, 0);
        EXPECT_EQ (std::memcmp (before.data(), after.data(), sizeof (double) * before.size()), 0);

        settle (model);
        model.loadUserWavetableText (text, 0);
        EXPECT_FALSE (model.userWavetables[0].rebuildDirty.load());
        EXPECT_FALSE (model.userWavetables[0].displayDirty.load());
        EXPECT_FALSE (model.rebuildPending.load());
    }
}

TEST (UserWavetables, NonFiniteSamplesBecomeZero)
{
    std::vector<double> values (2048, 0.25);
    values[0] = std::numeric_limits<double>::quiet_NaN();
    values[1] = std::numeric_limits<double>::infinity();
    values[2] = -std::numeric_limits<double>::infinity();
    // This value is finite but huge, so it is limited to sampleLimit instead of becoming zero like
    // the three before it.
    values[3] = 1.0e300;

    OscData model;
    ASSERT_TRUE (model.loadUserWavetableText (textOfDoubles (values), 0));
    const auto t = copyOf (model, 0);
    EXPECT_EQ (t[0], 0.0);
    EXPECT_EQ (t[1], 0.0);
    EXPECT_EQ (t[2], 0.0);
    EXPECT_EQ (t[3], OscData::sampleLimit);
    EXPECT_EQ (t[4], 0.25);

    // Samples passed in directly must go through the same cleaning as those read from text.
    const Table direct = tableOf ([] (int i) { return i == 7 ? std::nan ("") : 0.1; });
    model.replaceUserWavetable (direct.data(), 2);
    EXPECT_EQ (copyOf (model, 2)[7], 0.0);

    // The text written back holds only finite values.
    EXPECT_TRUE (model.getUserWavetableText (0).startsWith ("16384."));
}

TEST (UserWavetables, WriterProtocolAndRebuildHandOver)
{
    OscData model;
    settle (model);

    const auto table = tableOf ([] (int i) { return i % 2 == 0 ? 0.5 : -0.5; });
    model.replaceUserWavetable (table.data(), 2);
    EXPECT_TRUE (model.userWavetables[2].rebuildDirty.load());
    // Replacing a table asks for a rebuild but leaves displayDirty down, whereas loading a text
    // raises both.
    EXPECT_FALSE (model.userWavetables[2].displayDirty.load());

    // Taking the request clears it but leaves the dirty flags alone. They tell the rebuild which
    // slots to copy, and each falls only when its own table is taken.
    ASSERT_TRUE (model.takeRebuildRequest());
    EXPECT_FALSE (model.rebuildPending.load());

    Table copy {};
    // Slot 0 is not dirty, so nothing is handed over. Slot 2 succeeds once and then refuses, since
    // the first take cleared its flag.
    EXPECT_FALSE (model.takeWavetableForRebuild (0, copy.data()));
    ASSERT_TRUE (model.takeWavetableForRebuild (2, copy.data()));
    EXPECT_EQ (copy, table);
    EXPECT_FALSE (model.userWavetables[2].rebuildDirty.load());
    EXPECT_FALSE (model.takeWavetableForRebuild (2, copy.data()));

    // setUserWavetable changes the samples only.
    model.setUserWavetable (table.data(), 1);
    EXPECT_FALSE (model.userWavetables[1].rebuildDirty.load());
    EXPECT_FALSE (model.rebuildPending.load());

    // Out-of-range slots and null pointers do nothing.
    model.replaceUserWavetable (table.data(), 4);
    // Slot 4 is just past the last index, 3. Neither that call nor the null one may leave a
    // request behind, because a rebuild would find no changed table.
    model.replaceUserWavetable (nullptr, 0);
    model.copyUserWavetableUnlocked (nullptr, 0);
    EXPECT_FALSE (model.rebuildPending.load());
    EXPECT_FALSE (model.loadUserWavetableText (model.getUserWavetableText (0), -1));
}

TEST (UserWavetables, RebuildSkipsASlotWhileAWriterHoldsTheLock)
{
    OscData model;
    settle (model);
    const auto table = tableOf ([] (int) { return 0.25; });
    model.replaceUserWavetable (table.data(), 0);
    ASSERT_TRUE (model.takeRebuildRequest());

    std::promise<void> locked, release;
    auto releaseFuture = release.get_future();
    // The lock has to be held by another thread: a juce::CriticalSection can be entered again by
    // its owner, so holding it here would not make the take fail.
    std::thread writer ([&]
    {
        const juce::ScopedLock sl (model.lock);
        locked.set_value();
        releaseFuture.wait();
    });

    // The take must not start before the writer really has the lock.
    locked.get_future().wait();
    Table copy {};
    // The take has to give up at once instead of waiting, as the writer lets go only after release
    // is set further down. These checks are EXPECT, since leaving the test before the join would
    // destroy a running thread and end the program.
    EXPECT_FALSE (model.takeWavetableForRebuild (0, copy.data()));
    EXPECT_TRUE (model.userWavetables[0].rebuildDirty.load());
    // The refused take raises the request again. Without that, the slot would stay dirty with
    // nothing to prompt another attempt.
    EXPECT_TRUE (model.rebuildPending.load());
    release.set_value();
    writer.join();

    ASSERT_TRUE (model.takeRebuildRequest());
    ASSERT_TRUE (model.takeWavetableForRebuild (0, copy.data()));
    EXPECT_EQ (copy, table);
}

TEST (UserWavetables, RebuildNeverSeesAHalfWrittenTable)
{
    OscData model;
    settle (model);
    // Each table holds a single value, so a copy made halfway through a write would contain both
    // 0.25 and -0.75.
    const auto a = tableOf ([] (int) { return 0.25; });
    const auto b = tableOf ([] (int) { return -0.75; });
    std::atomic<bool> done { false };

    std::thread editor ([&]
    {
        for (int i = 0; i < 3000; ++i)
            model.replaceUserWavetable ((i % 2 == 0 ? a : b).data(), 1);
        done = true;
    });

    int copies = 0;
    Table copy;

    // done is read before rebuildPending. The editor sets it after its last write, so once it
    // reads true that write's request is already visible, and the loop goes on until the final
    // table has been taken.
    while (! done.load() || model.rebuildPending.load())
    {
        if (! model.takeRebuildRequest())
            continue;

        if (model.takeWavetableForRebuild (1, copy.data()))
        {
            ++copies;
            const double first = copy[0];
            ASSERT_TRUE (first == 0.25 || first == -0.75);

            for (double s : copy)
                ASSERT_EQ (s, first);
        }
    }

    editor.join();
    EXPECT_GT (copies, 0);
    EXPECT_FALSE (model.userWavetables[1].rebuildDirty.load());
}

TEST (UserWavetables, LevelsGoIntoTheProcessorsStorage)
{
    OscData model;
    juce::HeapBlock<char> storageData;
    // The block only refers to the memory owned by storageData. It has 20 channels, one for each
    // level, and 2049 samples: a table of 2048 and one more.
    juce::dsp::AudioBlock<float> storage (storageData, 20, 2049);
    storage.clear();
    model.setWavetableBlock (storage, 3);

    std::vector<float> level (2048);
    for (int i = 0; i < 2048; ++i)
        level[(size_t) i] = (float) i / 2048.0f - 0.5f;

    // Five more levels are offered than there are channels. The extra ones must be dropped, so the
    // last limit kept is that of i = 19.
    for (int i = 0; i < 25; ++i)
        model.appendWavetableLevel (level.data(), (2.0 / 3.0) * std::pow (2.0, i), 3);

    auto& slot = model.userWavetables[3];
    EXPECT_EQ (slot.levelCount.load(), 20);
    EXPECT_DOUBLE_EQ (slot.levels[0].limit, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ (slot.levels[19].limit, (2.0 / 3.0) * std::pow (2.0, 19));
    EXPECT_EQ (slot.levels[5].size, 2048);

    for (int ch = 0; ch < 20; ++ch)
    {
        EXPECT_FLOAT_EQ (storage.getSample (ch, 10), level[10]);
        // The extra sample repeats the first, so interpolating past index 2047 can read its
        // right-hand neighbour without wrapping.
        EXPECT_EQ (storage.getSample (ch, 2048), storage.getSample (ch, 0));
    }

    model.clearWavetableLevels (3);
    EXPECT_EQ (slot.levelCount.load(), 0);
    EXPECT_EQ (slot.levels[0].size, 0);
}

namespace
{
    // A slot with both level storages, as the processor hands them over.
    struct TwoStorages
    {
        explicit TwoStorages (OscData& model, int n = 0)
        {
            // front is what the voices play at first and back receives the first build. The memory
            // belongs to the two HeapBlocks, so this object must live as long as the model uses
            // the levels.
            front = juce::dsp::AudioBlock<float> (frontData, 20, 2049);
            back = juce::dsp::AudioBlock<float> (backData, 20, 2049);
            front.clear();
            back.clear();
            model.setWavetableBlock (front, n);
            model.setWavetableBackBlock (back, n);
        }

        juce::HeapBlock<char> frontData, backData;
        juce::dsp::AudioBlock<float> front, back;
    };

    // Builds `levels` levels whose samples and limits all hold `id`.
    void buildLevels (OscData& model, int n, int levels, float id)
    {
        std::vector<float> level (2048, id);
        // The order matters: begin starts an empty build, each append adds one level to it, and
        // publish offers the whole to the audio side. The id in samples and limits lets a reader
        // tell which build it sees.
        model.beginWavetableBuild (n);
        for (int i = 0; i < levels; ++i)
            model.appendBuiltWavetableLevel (level.data(), (double) id, n);
        model.publishWavetableBuild (n);
    }
}

TEST (UserWavetables, BuiltLevelsReachTheVoicesOnlyWhenTaken)
{
    OscData model;
    TwoStorages storages (model, 1);
    auto& slot = model.userWavetables[1];

    std::vector<float> playing (2048, 0.5f);
    // This writes straight to the playing storage, so there is one audible level that the build
    // below must leave alone.
    model.appendWavetableLevel (playing.data(), 0.5, 1);

    buildLevels (model, 1, 3, 2.0f);
    // The build is published but not taken: the count, the block and the samples that voices use
    // are still the old ones.
    EXPECT_EQ (slot.levelCount.load(), 1);
    EXPECT_EQ (slot.levelBlock.getChannelPointer (0), storages.front.getChannelPointer (0));
    EXPECT_EQ (storages.front.getSample (0, 7), 0.5f);

    ASSERT_TRUE (model.takeBuiltWavetables());
    EXPECT_EQ (slot.levelCount.load(), 3);
    EXPECT_DOUBLE_EQ (slot.levels[2].limit, 2.0);
    // Taking swaps the roles of the storages instead of copying samples: back is now played and
    // front is free for the next build.
    EXPECT_EQ (slot.levelBlock.getChannelPointer (0), storages.back.getChannelPointer (0));
    EXPECT_EQ (slot.levelBlock.getSample (2, 2048), 2.0f);
    EXPECT_FALSE (model.takeBuiltWavetables());

    // A second build before the audio thread takes the first replaces it; the
    // next build goes into the storage the voices no longer play.
    buildLevels (model, 1, 2, 3.0f);
    buildLevels (model, 1, 4, 4.0f);
    // back is playing, so it must still hold the 2.0 of the first build after two more builds have
    // been made.
    EXPECT_EQ (storages.back.getSample (0, 0), 2.0f);
    ASSERT_TRUE (model.takeBuiltWavetables());
    EXPECT_EQ (slot.levelCount.load(), 4);
    EXPECT_DOUBLE_EQ (slot.levels[0].limit, 4.0);
    EXPECT_EQ (slot.levelBlock.getChannelPointer (0), storages.front.getChannelPointer (0));
    EXPECT_EQ (storages.front.getSample (3, 100), 4.0f);

    // An empty build (a silent table) leaves no level to play.
    buildLevels (model, 1, 0, 5.0f);
    ASSERT_TRUE (model.takeBuiltWavetables());
    EXPECT_EQ (slot.levelCount.load(), 0);
    EXPECT_EQ (model.userWavetables[0].levelCount.load(), 0);
}

TEST (UserWavetables, HandOverNeverShowsAHalfBuiltTable)
{
    OscData model;
    TwoStorages storages (model);
    const auto& slot = model.userWavetables[0];
    constexpr int builds = 2000;

    std::atomic<bool> done { false };
    std::thread builder ([&]
    {
        // The level count follows from the build number: build 13 has 1 + 13 % 10 = 4 levels. A
        // reader who knows the id can therefore check the count too. Numbers up to 2000 are exact
        // as floats.
        for (int build = 1; build <= builds; ++build)
            buildLevels (model, 0, 1 + build % 10, (float) build);
        done = true;
    });

    // The audio thread's side: what it plays is one whole build, however the
    // builder goes on meanwhile.
    int taken = 0;
    bool whole = true;
    // The loop ends when the builder is done and nothing is waiting, or at the first mismatch. The
    // result is kept in a flag so that the thread is still joined after a failure.
    while (whole && (! done.load() || slot.handover.load() != UserWavetableSlot::handoverIdle))
    {
        if (model.takeBuiltWavetables())
            ++taken;
        // Before the first hand-over there are no levels, hence no id to compare with.
        if (taken == 0)
            continue;

        const double id = slot.levels[0].limit;
        const int count = slot.levelCount.load();
        // A count from one build beside a limit from another would fail here.
        whole = count == 1 + (int) id % 10;

        for (int i = 0; i < count && whole; ++i)
        {
            whole = slot.levels[i].limit == id;
            const auto* samples = slot.levelBlock.getChannelPointer ((size_t) i);
            // The bound is inclusive, so the repeated sample at index 2048 is checked as well.
            for (int k = 0; k <= 2048 && whole; ++k)
                whole = samples[k] == (float) id;
        }
    }

    builder.join();
    // If the loop stopped early, a build may still be waiting; taking it makes the last one
    // current for the check of its limit.
    model.takeBuiltWavetables();
    EXPECT_TRUE (whole) << "after " << taken << " hand-overs";
    EXPECT_GT (taken, 0);
    EXPECT_DOUBLE_EQ (slot.levels[0].limit, (double) builds);
}

TEST (UserWavetables, SmallStorageLimitsTheLevelCount)
{
    OscData model;
    juce::HeapBlock<char> fewData, shortData;
    juce::dsp::AudioBlock<float> few (fewData, 3, 2049);
    // At 2048 samples there is no room for the repeated first sample, so this storage can hold no
    // level at all, however many channels it has.
    juce::dsp::AudioBlock<float> tooShort (shortData, 20, 2048);
    model.setWavetableBlock (few, 0);
    model.setWavetableBlock (tooShort, 1);

    std::vector<float> level (2048, 0.1f);

    for (int i = 0; i < 5; ++i)
    {
        model.appendWavetableLevel (level.data(), 1.0, 0);
        model.appendWavetableLevel (level.data(), 1.0, 1);
        model.appendWavetableLevel (level.data(), 1.0, 2);   // no storage handed over
    }

    // The first slot stops at its 3 channels, and appending without usable storage does nothing.
    EXPECT_EQ (model.userWavetables[0].levelCount.load(), 3);
    EXPECT_EQ (model.userWavetables[1].levelCount.load(), 0);
    EXPECT_EQ (model.userWavetables[2].levelCount.load(), 0);
}

TEST (UserWavetables, ResetRestoresTheRampAndAsksForRebuild)
{
    OscData model;
    const auto table = tableOf ([] (int) { return 0.0; });
    // The slot must differ from the ramp beforehand, or a reset that did nothing would pass.
    model.setUserWavetable (table.data(), 0);
    settle (model);

    model.resetUserWavetables();
    EXPECT_DOUBLE_EQ (copyOf (model, 0)[0], -1.0);
    EXPECT_TRUE (model.rebuildPending.load());

    for (auto& slot : model.userWavetables)
    {
        EXPECT_TRUE (slot.rebuildDirty.load());
        EXPECT_TRUE (slot.displayDirty.load());
    }
}

TEST (UserWavetables, TheStateTextFollowsEveryChangeOfATable)
{
    // The text is kept once made; each way of writing a table must give the new text.
    OscData source;
    const auto sine = tableOf ([] (int i) { return std::sin (i * 0.003); });
    source.setUserWavetable (sine.data(), 0);
    const auto sineText = source.getUserWavetableText (0);
    const auto half = tableOf ([] (int i) { return i * 0.0001; });

    // The reset entry first writes another table and asks for its text. Otherwise the kept text
    // would already be that of the ramp, and a reset that failed to renew it would go unnoticed.
    const std::vector<std::pair<const char*, std::function<void (OscData&)>>> writes {
        { "set", [&] (OscData& m) { m.setUserWavetable (half.data(), 1); } },
        { "replace", [&] (OscData& m) { m.replaceUserWavetable (half.data(), 1); } },
        { "load", [&] (OscData& m) { ASSERT_TRUE (m.loadUserWavetableText (sineText, 1)); } },
        { "reset", [&] (OscData& m) { m.setUserWavetable (half.data(), 1); (void) m.getUserWavetableText (1); m.resetUserWavetables(); } },
    };

    for (const auto& [name, write] : writes)
    {
        OscData model;
        // This first call makes the model keep a text, so that the write has something outdated to
        // replace.
        const auto before = model.getUserWavetableText (1);
        EXPECT_EQ (model.getUserWavetableText (1), before) << name;
        write (model);

        const auto table = copyOf (model, 1);
        // The expected text is encoded from the samples now in the slot, not taken from the model,
        // so an outdated text cannot match.
        EXPECT_EQ (model.getUserWavetableText (1), textOfDoubles ({ table.begin(), table.end() })) << name;
    }
}
