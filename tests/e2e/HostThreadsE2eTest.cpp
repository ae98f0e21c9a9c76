// Hosts that load a project or scan plug-ins in parallel make, prepare, play
// and destroy instances on several threads of their own at once, so that the
// last instance of the process goes while others come; and a host may unload
// the library and load it again. None of it may crash or hang, and an
// instance made afterwards still starts up and plays.

#include "RawPlugin.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

using torvine2e::Format;

namespace
{

// Ends the process with a message when the guarded work has not finished
// within its bound: a hang fails at once, saying where each thread was,
// instead of running into ctest's timeout.
class Watchdog
{
public:
    static constexpr int maxThreads = 8;

    Watchdog (const char* whatToGuard, std::chrono::seconds bound) : what (whatToGuard)
    {
        for (auto& s : steps)
            s.store (-1);

        thread = std::thread ([this, bound]
        {
            std::unique_lock<std::mutex> lock (mutex);
            if (changed.wait_for (lock, bound, [this] { return finished; }))
                return;

            std::fprintf (stderr, "%s hung (not done after %d s); the threads' last steps:", what, (int) bound.count());
            for (int t = 0; t < maxThreads; ++t)
                if (steps[t].load() >= 0)
                    std::fprintf (stderr, " [%d] %s", t, stepName (steps[t].load()));
            std::fprintf (stderr, "\n");
            std::fflush (stderr);
            std::_Exit (EXIT_FAILURE);
        });
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        changed.notify_all();
        thread.join();
    }

    enum Step { making, preparing, rendering, destroying, waiting };

    void note (int worker, Step step) { steps[worker].store (step); }

private:
    static const char* stepName (int step)
    {
        const char* names[] = { "making", "preparing", "rendering", "destroying", "waiting" };
        return names[step];
    }

    const char* what;
    std::atomic<int> steps[maxThreads];
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    std::thread thread;
};

// Lets a group of threads go on together.
class Barrier
{
public:
    explicit Barrier (int count) : expected (count) {}

    void arriveAndWait()
    {
        std::unique_lock<std::mutex> lock (mutex);
        const auto generation = passed;
        if (++arrived == expected)
        {
            arrived = 0;
            ++passed;
            changed.notify_all();
            return;
        }
        changed.wait (lock, [&] { return passed != generation; });
    }

private:
    const int expected;
    int arrived = 0, passed = 0;
    std::mutex mutex;
    std::condition_variable changed;
};

// Whether a fresh instance of the module starts up and sounds a note: its
// start-up runs on the plug-in's own message thread, which must therefore
// still work.
bool freshInstanceSounds (const torvine2e::PluginModule& module)
{
    torvine2e::RawInstance instance (module);
    if (! instance.make() || ! instance.prepare (torvine2e::testRate, torvine2e::testBlock))
        return false;

    juce::AudioBuffer<float> block (2, torvine2e::testBlock);
    return torvine2e::pumpUntil ([&] { return instance.render (block, 60) && torvine2e::hasSignal (block); }, 60000);
}

// The threads the process runs now.
int threadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

class HostThreadsE2e : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        // A sanitizer's runtime starts a thread of its own with the process's
        // first other thread: that one is in the count before the plug-in's.
        std::thread ([] {}).join();
        threadsBefore = threadCount();
    }

    // The framework's threads are detached: once the last instance has gone,
    // their ends are awaited here, so that none is still on its way out (in a
    // library being unloaded, or when the process ends).
    void TearDown() override
    {
        EXPECT_TRUE (torvine2e::pumpUntil ([this] { return threadCount() <= threadsBefore; }, 30000))
            << "the plug-in left threads running: " << threadCount() << " against " << threadsBefore;
    }

    int threadsBefore = 0;
    static constexpr int threads = 4;
    static constexpr int instancesPerThread = 2;
    static constexpr int rounds = 4;
    // For a hang, far beyond a sanitizer build's run time.
    static constexpr auto hangBound = std::chrono::seconds (300);
};

TEST_P (HostThreadsE2e, InstancesComeAndGoOnSeveralHostThreadsAtOnce)
{
    const torvine2e::PluginModule module (GetParam());
    ASSERT_TRUE (module.isLoaded());

    std::atomic<int> made { 0 }, refused { 0 }, badBlocks { 0 };
    Barrier roundStart (threads);

    {
        Watchdog watchdog ("making and destroying instances on host threads", hangBound);
        std::vector<std::thread> workers;

        for (int t = 0; t < threads; ++t)
        {
            workers.emplace_back ([&, t]
            {
                juce::AudioBuffer<float> block (2, torvine2e::testBlock);
                std::unique_ptr<torvine2e::RawInstance> carried;

                for (int round = 0; round < rounds; ++round)
                {
                    // Each round begins with every instance of the last one gone,
                    // but for one that the first thread keeps from each odd round
                    // and destroys while the others make the next instances.
                    watchdog.note (t, Watchdog::waiting);
                    roundStart.arriveAndWait();
                    if (carried != nullptr)
                    {
                        watchdog.note (t, Watchdog::destroying);
                        carried.reset();
                    }

                    std::vector<std::unique_ptr<torvine2e::RawInstance>> instances;
                    for (int i = 0; i < instancesPerThread; ++i)
                    {
                        watchdog.note (t, Watchdog::making);
                        auto instance = std::make_unique<torvine2e::RawInstance> (module);
                        const bool madeOne = instance->make();
                        watchdog.note (t, Watchdog::preparing);
                        if (madeOne && instance->prepare (torvine2e::testRate, torvine2e::testBlock))
                            made.fetch_add (1);
                        else
                            refused.fetch_add (1);
                        instances.push_back (std::move (instance));
                    }

                    watchdog.note (t, Watchdog::rendering);
                    for (auto& instance : instances)
                        if (! instance->render (block, 48 + t) || ! torvine2e::allFiniteBelow (block, 20.0f))
                            badBlocks.fetch_add (1);

                    if (t == 0 && round % 2 == 1)
                    {
                        carried = std::move (instances.back());
                        instances.pop_back();
                    }

                    watchdog.note (t, Watchdog::destroying);
                    instances.clear();
                }

                watchdog.note (t, Watchdog::destroying);
                carried.reset();
                watchdog.note (t, Watchdog::waiting);
            });
        }

        for (auto& worker : workers)
            worker.join();
    }

    EXPECT_EQ (made.load(), threads * instancesPerThread * rounds);
    EXPECT_EQ (refused.load(), 0);
    EXPECT_EQ (badBlocks.load(), 0);

    // The last instance has gone: a new one still starts up.
    const Watchdog watchdog ("starting an instance after the others", hangBound);
    EXPECT_TRUE (freshInstanceSounds (module)) << "an instance made after the others stays silent";
}

// The last instance of the process goes on one host thread while another
// makes the next. The framework tears its state down at the very end of the
// last destruction, a short window inside a longer call: the next instance
// is begun at a different point of the destruction each time (as a fraction
// of how long the last one took), so that some attempts fall into it.
TEST_P (HostThreadsE2e, LastInstanceGoesWhileAnotherThreadMakesTheNext)
{
    const torvine2e::PluginModule module (GetParam());
    ASSERT_TRUE (module.isLoaded());
    Watchdog watchdog ("the last instance going while the next comes", hangBound);

    using Clock = std::chrono::steady_clock;
    juce::AudioBuffer<float> block (2, torvine2e::testBlock);
    auto makeOne = [&]
    {
        auto instance = std::make_unique<torvine2e::RawInstance> (module);
        const bool ok = instance->make() && instance->prepare (torvine2e::testRate, torvine2e::testBlock)
                        && instance->render (block, 60) && torvine2e::allFiniteBelow (block, 20.0f);
        return ok ? std::move (instance) : nullptr;
    };

    auto current = makeOne();
    ASSERT_NE (current, nullptr);
    auto start = Clock::now();
    current.reset();
    auto lastDestruction = Clock::now() - start;
    current = makeOne();
    ASSERT_NE (current, nullptr);

    const double fractions[] = { 0.5, 0.7, 0.8, 0.9, 0.95, 1.0 };
    int made = 0;
    for (const auto fraction : fractions)
    {
        const auto previous = lastDestruction;
        std::atomic<bool> begun { false };
        watchdog.note (0, Watchdog::destroying);
        watchdog.note (1, Watchdog::waiting);
        std::thread destroyer ([&]
        {
            start = Clock::now();
            begun.store (true);
            current.reset();
            lastDestruction = Clock::now() - start;
        });

        while (! begun.load())
            std::this_thread::yield();
        const auto due = start + std::chrono::duration_cast<Clock::duration> (previous * fraction);
        while (Clock::now() < due)
            std::this_thread::yield();

        watchdog.note (1, Watchdog::making);
        auto next = makeOne();
        destroyer.join();
        made += next != nullptr ? 1 : 0;
        current = std::move (next);
        if (current == nullptr)
            current = makeOne();
    }

    EXPECT_EQ (made, (int) std::size (fractions));
    current.reset();
    EXPECT_TRUE (freshInstanceSounds (module)) << "an instance made after the others stays silent";
}

TEST_P (HostThreadsE2e, LibraryLoadsAgainAfterItWasUnloaded)
{
    const Watchdog watchdog ("loading the library again", hangBound);

    {
        const torvine2e::PluginModule module (GetParam());
        ASSERT_TRUE (module.isLoaded());
        torvine2e::RawInstance instance (module);
        ASSERT_TRUE (instance.make());
        ASSERT_TRUE (instance.prepare (torvine2e::testRate, torvine2e::testBlock));
        juce::AudioBuffer<float> block (2, torvine2e::testBlock);
        EXPECT_TRUE (instance.render (block, 60));
    }

    // Loaded again (the VST2 library has really left the process by now; the
    // VST3 one stays mapped, held by the C++ runtime's unique symbols).
    const torvine2e::PluginModule module (GetParam());
    ASSERT_TRUE (module.isLoaded());
    EXPECT_TRUE (freshInstanceSounds (module)) << "an instance of the library loaded again stays silent";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostThreadsE2e, ::testing::Values (Format::vst3, Format::vst2),
                          torvine2e::FormatName());

} // namespace
