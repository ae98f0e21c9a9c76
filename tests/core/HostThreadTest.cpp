#include <gtest/gtest.h>

#include "core/PluginStateFormat.h"
#include "core/TorvinAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace juce
{
// The framework's own step of the Linux message loop (the plug-in wrappers use it too).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Takes the lock as a waiting GUI thread would, without running messages;
// false once the bound (for a deadlock, not a wait) has passed. Tries in a
// loop: ThreadSanitizer does not see a lock taken by a timed wait.
bool lockWithin (std::mutex& mutex, std::chrono::seconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (! mutex.try_lock())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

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

    // Runs the message loop until `done` holds or `ms` pass; returns whether it held.
    template <typename Predicate>
    static bool pumpUntil (Predicate&& done, int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
        while (! done())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }
        return true;
    }

    std::unique_ptr<TorvinAudioProcessor> processor;
};
} // namespace

TEST_F (HostThread, StateCallsLeaveTheTreesToTheMessageThread)
{
    // A state from another instance under another preset name, so the restore
    // writes the name tree.
    TorvinAudioProcessor other;
    other.setPresetName ("From the host");
    const int tuneRow = other.parameterTable.indexOf ("synth_transp");
    other.setParameterValue (tuneRow, 7.0f);
    juce::MemoryBlock chunk;
    other.getStateInformation (chunk);

    TreeWriteWatcher watcher;
    std::vector<juce::ValueTree> trees;
    for (auto* tree : { &processor->presetNameTree, &processor->veloCurveTree, &processor->midiFxTree,
                        &processor->fxRackTree, &processor->uiStateTree, &processor->mpeEnvTree,
                        &processor->arpTree, &processor->scaleTree, &processor->presetInfoTree })
    {
        trees.push_back (*tree);
        trees.back().addListener (&watcher);
    }

    juce::MemoryBlock saved, restored;
    float tuneOnReturn = 0.0f;
    callFromHostThread ([&]
    {
        processor->getStateInformation (saved);
        processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        tuneOnReturn = processor->getParameterValue (tuneRow);
        processor->getStateInformation (restored);
    });

    // The host reads the restored parameters as soon as the call returns, and
    // a save right after the restore already holds the restored state.
    EXPECT_EQ (tuneOnReturn, 7.0f);
    EXPECT_EQ (restored, chunk);
    EXPECT_NE (saved, chunk);

    while (processor->isHostStatePending())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    for (auto& tree : trees)
        tree.removeListener (&watcher);

    EXPECT_GT (watcher.writes.load(), 0);
    EXPECT_EQ (watcher.unguardedWrites.load(), 0);
    EXPECT_EQ (processor->presetName.toString(), juce::String ("From the host"));

    juce::MemoryBlock onMessageThread;
    processor->getStateInformation (onMessageThread);
    EXPECT_EQ (onMessageThread, chunk);
}

TEST_F (HostThread, StateCallsAndConstructionNeverWaitForTheMessageThread)
{
    juce::MemoryBlock chunk;
    processor->setPresetName ("Held");
    processor->getStateInformation (chunk);

    std::mutex hostLock;
    std::atomic<bool> locked { false }, finished { false };
    juce::String builtName;

    std::thread host ([&]
    {
        std::unique_ptr<TorvinAudioProcessor> built;
        {
            const std::lock_guard<std::mutex> hold (hostLock);
            locked.store (true);
            built = std::make_unique<TorvinAudioProcessor>();
            built->setStateInformation (chunk.getData(), (int) chunk.getSize());
            juce::MemoryBlock state;
            processor->getStateInformation (state);
            processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
            built->getStateInformation (state);
            if (auto xml = PluginStateFormat::unwrapChunk (state.getData(), (int) state.getSize(), built->stateType))
                builtName = xml->getStringAttribute ("presetName");
        }
        built.reset();
        finished.store (true);
    });

    while (! locked.load())
        std::this_thread::yield();

    // The message thread waits for the host's lock without running messages;
    // the bound is for a call that deadlocked, not a wait for one that works.
    const bool gotLock = lockWithin (hostLock, std::chrono::seconds (60));
    EXPECT_TRUE (gotLock) << "a host call waited for the message thread";
    if (gotLock)
        hostLock.unlock();

    while (! finished.load())
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::yield();
    host.join();

    EXPECT_EQ (builtName, juce::String ("Held"));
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
    // The message thread takes the raises up on its poll.
    pumpUntil ([&] { return (int) processor->getEditorBridge().refreshCounter.getValue() == 7; }, 10000);

    EXPECT_EQ (source->offThreadWrites.load(), 0);
    EXPECT_EQ ((int) processor->getEditorBridge().refreshCounter.getValue(), 7);

    // On the message thread the counter moves at once.
    processor->setParameterValue (rows[0], 0.0f);
    EXPECT_EQ ((int) processor->getEditorBridge().refreshCounter.getValue(), 8);
}

TEST_F (HostThread, AStateWithTextBeforeANestedElementIsSavedWhileItIsPending)
{
    // The framework's one-line writer fails on an element with children that
    // follows text; a state taken from such a chunk must still be written.
    TorvinAudioProcessor other;
    auto state = other.createStateXml();
    auto* ui = state.getChildByName ("uistate");
    ASSERT_NE (ui, nullptr);
    ui->addTextElement ("note");
    ui->createNewChildElement ("outer")->createNewChildElement ("inner")->setAttribute ("x", 1);

    // The second form (a comment in the start tag) goes to the framework's parser whole.
    const auto text = state.toString();
    for (const auto& form : { text, text.replace ("<TORVIN ", "<TORVIN <!-- a comment --> ") })
    {
        juce::MemoryOutputStream chunk;
        chunk.writeInt (0x21324356);
        chunk.writeInt ((int) form.getNumBytesAsUTF8());
        chunk << form;
        chunk.writeByte (0);

        juce::MemoryBlock saved;
        // No message runs meanwhile, so the state is still pending when it is saved.
        std::thread host ([&]
        {
            processor->setStateInformation (chunk.getData(), (int) chunk.getDataSize());
            processor->getStateInformation (saved);
        });
        host.join();
        ASSERT_TRUE (processor->isHostStatePending());

        const auto read = PluginStateFormat::readChunk (saved.getData(), (int) saved.getSize(), "TORVIN");
        ASSERT_NE (read, nullptr);
        EXPECT_EQ (read->attributes.text ("presetName"), state.getStringAttribute ("presetName"));
        auto* savedUi = read->element->getChildByName ("uistate");
        ASSERT_NE (savedUi, nullptr);
        EXPECT_EQ (savedUi->getAllSubText(), juce::String ("note"));
        ASSERT_NE (savedUi->getChildByName ("outer"), nullptr);
        EXPECT_NE (savedUi->getChildByName ("outer")->getChildByName ("inner"), nullptr);
    }

    EXPECT_TRUE (pumpUntil ([&] { return ! processor->isHostStatePending(); }, 5000));
}
