#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"

#include <atomic>
#include <functional>
#include <thread>

namespace juce
{
// The framework's own step of the Linux message loop (the plug-in wrappers use it too).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
bool messageThreadIsExcluded()
{
    return juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager();
}

// Counts tree changes that arrive while the message thread could run at the same time.
struct TreeWriteWatcher : public juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        ++writes;
        if (! messageThreadIsExcluded())
            ++unguardedWrites;
    }

    std::atomic<int> writes { 0 }, unguardedWrites { 0 };
};

// A value that counts the writes made off the message thread.
struct ThreadCheckingSource : public juce::Value::ValueSource
{
    juce::var getValue() const override { return value; }

    void setValue (const juce::var& newValue) override
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++offThreadWrites;
        value = newValue;
        sendChangeMessage (false);
    }

    juce::var value;
    std::atomic<int> offThreadWrites { 0 };
};

// The test thread is the message thread; hosts call in from threads of their own.
struct HostThread : public ::testing::Test
{
    void SetUp() override { processor = std::make_unique<TorvinAudioProcessor>(); }

    // Runs the call on another thread while the message loop keeps running here.
    static void callFromHostThread (const std::function<void()>& call)
    {
        std::atomic<bool> done { false };
        std::thread host ([&] { call(); done.store (true); });
        while (! done.load())
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        host.join();
    }

    static void pumpMessages (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    std::unique_ptr<TorvinAudioProcessor> processor;
};
} // namespace

TEST_F (HostThread, StateCallsKeepTheMessageThreadOutOfTheTrees)
{
    // A state from another instance under another preset name, so the restore
    // writes the name tree; the first save of an instance writes the curve text.
    TorvinAudioProcessor other;
    other.setPresetName ("From the host");
    juce::MemoryBlock chunk;
    other.getStateInformation (chunk);

    struct Case
    {
        const char* name;
        std::function<juce::ValueTree (TorvinAudioProcessor&)> watchedTree;
        std::function<void (TorvinAudioProcessor&)> call;
    };

    const Case cases[] = {
        { "getStateInformation", [] (TorvinAudioProcessor& p) { return p.veloCurveTree; },
          [] (TorvinAudioProcessor& p) { juce::MemoryBlock block; p.getStateInformation (block); } },
        { "setStateInformation", [] (TorvinAudioProcessor& p) { return p.presetNameTree; },
          [&] (TorvinAudioProcessor& p) { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<TorvinAudioProcessor>();
        TreeWriteWatcher watcher;
        auto tree = c.watchedTree (*processor);
        tree.addListener (&watcher);
        callFromHostThread ([&] { c.call (*processor); });
        tree.removeListener (&watcher);

        EXPECT_GT (watcher.writes.load(), 0);
        EXPECT_EQ (watcher.unguardedWrites.load(), 0);
    }

    // The state is applied when the host's call returns.
    EXPECT_EQ (processor->presetName.toString(), juce::String ("From the host"));
}

TEST_F (HostThread, RefreshCounterIsRaisedOnlyOnTheMessageThread)
{
    auto* source = new ThreadCheckingSource();
    processor->getEditorBridge().refreshCounter.referTo (juce::Value (source));
    source->value = 5;

    // Host automation of the two modulation-source switches, from its own thread.
    const int rows[] = { processor->parameterTable.indexOf ("settings_modsrc1"),
                         processor->parameterTable.indexOf ("settings_modsrc2") };
    callFromHostThread ([&]
    {
        for (int row : rows)
            processor->setParameterValue (row, 1.0f);
    });
    pumpMessages (50);

    EXPECT_EQ (source->offThreadWrites.load(), 0);
    EXPECT_EQ ((int) processor->getEditorBridge().refreshCounter.getValue(), 7);

    // On the message thread the counter moves at once.
    processor->setParameterValue (rows[0], 0.0f);
    EXPECT_EQ ((int) processor->getEditorBridge().refreshCounter.getValue(), 8);
}
