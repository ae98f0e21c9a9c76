// A host thread that holds a lock of the host's own calls the state entry
// points while the host's GUI thread, the plug-in's message thread with the
// editor open, waits for that lock (as it does to open an editor or to hand
// it a scale factor). The calls must complete without the message thread.

#include "E2ePlugins.h"
#include "RawPlugin.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using torvine2e::Format;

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

// The plug-in's VST3 component, or nullptr for a VST2 instance.
Steinberg::Vst::IComponent* vst3Component (juce::AudioPluginInstance& instance)
{
    struct ComponentFinder final : public juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    ComponentFinder finder;
    instance.getExtensions (finder);
    return finder.component;
}

// The state as the plug-in's own entry point hands it over: the VST2 chunk
// through the host's dispatcher, the VST3 component state through the
// component itself (the framework's host side insists on the message thread).
juce::MemoryBlock rawState (juce::AudioPluginInstance& instance, Format format)
{
    juce::MemoryBlock block;
    if (format == Format::vst2)
    {
        instance.getStateInformation (block);
        return block;
    }

    auto* component = vst3Component (instance);
    Steinberg::MemoryStream stream;
    if (component != nullptr && component->getState (&stream) == Steinberg::kResultOk)
        block.append (stream.getData(), (size_t) stream.getSize());
    return block;
}

void setRawState (juce::AudioPluginInstance& instance, Format format, const juce::MemoryBlock& state)
{
    if (format == Format::vst2)
    {
        instance.setStateInformation (state.getData(), (int) state.getSize());
        return;
    }

    auto* component = vst3Component (instance);
    Steinberg::MemoryStream stream (const_cast<void*> (state.getData()), (Steinberg::TSize) state.getSize());
    if (component != nullptr)
        component->setState (&stream);
}

class HostLockE2e : public ::testing::TestWithParam<Format>
{
protected:
    // A bound for a call that deadlocked, not a wait for one that works.
    static constexpr auto deadlockBound = std::chrono::seconds (60);

    template <typename Condition>
    static void pumpUntil (Condition&& met)
    {
        while (! met())
            torvinhost::OfflineHost::pumpMessages (5);
    }
};

TEST_P (HostLockE2e, StateCallsCompleteWhileTheMessageThreadWaitsForTheHostLock)
{
    auto host = torvine2e::loadFresh (GetParam());
    ASSERT_NE (host, nullptr);
    auto& instance = *host->getInstance();
    ASSERT_TRUE (torvine2e::pumpUntilReady (GetParam()));

    const auto initial = rawState (instance, GetParam());
    juce::String error;
    ASSERT_TRUE (host->setParameter ("Synth Tune", 7.0, error)) << error;
    pumpUntil ([&] { return rawState (instance, GetParam()) != initial; });
    torvine2e::deliverPending();
    const auto changed = rawState (instance, GetParam());
    ASSERT_GT (initial.getSize(), 1000u);
    ASSERT_NE (initial, changed);
    setRawState (instance, GetParam(), initial);
    ASSERT_EQ (rawState (instance, GetParam()), initial);

    // With the editor open the plug-in runs its messages on this thread.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    pumpUntil ([&] { return editor->isShowing() && editor->getPeer() != nullptr; });
    torvine2e::deliverPending();

    std::mutex hostLock;
    std::atomic<bool> locked { false }, done { false };
    juce::MemoryBlock afterSet, afterSave;

    std::thread worker ([&]
    {
        const std::lock_guard<std::mutex> hold (hostLock);
        locked.store (true);
        setRawState (instance, GetParam(), changed);
        afterSet = rawState (instance, GetParam());
        afterSave = rawState (instance, GetParam());
        done.store (true);
    });

    while (! locked.load())
        std::this_thread::yield();

    // The GUI thread now waits for the host's lock without running messages.
    const bool gotLock = lockWithin (hostLock, deadlockBound);
    EXPECT_TRUE (gotLock) << "a state call waited for the message thread";
    if (gotLock)
        hostLock.unlock();

    pumpUntil ([&] { return done.load(); });
    worker.join();

    // A state read right after a restore is the restored state, and the
    // message thread then writes the restored state itself.
    EXPECT_EQ (afterSet, changed);
    EXPECT_EQ (afterSave, changed);
    pumpUntil ([&] { return rawState (instance, GetParam()) == changed; });

    editor.reset();
    torvine2e::deliverPending();
}

// A host builds a further instance on a thread of its own while holding its
// lock, and its GUI thread (the plug-in's message thread: an editor is open)
// waits for that lock.
TEST_P (HostLockE2e, ConstructionCompletesWhileTheMessageThreadWaitsForTheHostLock)
{
    auto host = torvine2e::loadFresh (GetParam());
    ASSERT_NE (host, nullptr);
    auto& instance = *host->getInstance();
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    pumpUntil ([&] { return editor->isShowing() && editor->getPeer() != nullptr; });
    torvine2e::deliverPending();

    // A further instance made through the plug-in's own entry point, as a host
    // makes one (the framework's host side would hop to its message thread),
    // in the module the host has loaded already.
    const torvine2e::PluginModule module (GetParam());
    ASSERT_TRUE (module.isLoaded());
    torvine2e::RawInstance further (module);
    std::mutex hostLock;
    std::atomic<bool> locked { false }, done { false }, made { false };
    std::thread worker ([&]
    {
        const std::lock_guard<std::mutex> hold (hostLock);
        locked.store (true);
        made.store (further.make (false));
        done.store (true);
    });

    while (! locked.load())
        std::this_thread::yield();

    const bool gotLock = lockWithin (hostLock, deadlockBound);
    EXPECT_TRUE (gotLock) << "construction waited for the message thread";
    if (gotLock)
        hostLock.unlock();

    pumpUntil ([&] { return done.load(); });
    worker.join();
    EXPECT_TRUE (made.load());

    editor.reset();
    torvine2e::deliverPending();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostLockE2e, ::testing::Values (Format::vst3, Format::vst2),
                          torvine2e::FormatName());

} // namespace
