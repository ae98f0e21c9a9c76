#include "E2ePlugins.h"

#include <atomic>
#include <thread>

using torvine2e::Format;

namespace
{

// A host as the busy ones behave: its audio thread renders one instance, a
// worker loads states into it and moves parameters, and the host's own thread
// meanwhile creates instances, loads a state into each and destroys them.
class StateThreadsE2e : public ::testing::TestWithParam<Format>
{
protected:
    static constexpr int runMs = 3000;
    static constexpr int maxRunMs = 90000;
    static constexpr int minInstances = 3;

    // Pumps the host's message loop until the flag is raised; the workers need
    // it for the host side of VST3 state and parameter calls.
    static void pumpUntil (const std::atomic<bool>& flag)
    {
        while (! flag.load())
            torvinhost::OfflineHost::pumpMessages (5);
    }
};

TEST_P (StateThreadsE2e, RenderStateLoadsAndInstanceChurnRunSideBySide)
{
    auto host = torvine2e::loadFresh (GetParam());
    ASSERT_NE (host, nullptr);
    ASSERT_TRUE (torvine2e::pumpUntilReady (GetParam()));

    // Two states that differ in a parameter and in the preset name's tree.
    juce::String error;
    const auto first = host->getState();
    ASSERT_TRUE (host->setParameter ("Settings ModSrc1", 1.0, error)) << error;
    ASSERT_TRUE (host->setParameter ("Synth Tune", 7.0, error)) << error;
    torvine2e::deliverPending();
    const auto second = host->getState();
    ASSERT_NE (first, second);
    const juce::MemoryBlock states[] = { first, second };

    auto& plugin = *host->getInstance();
    plugin.setNonRealtime (true);
    plugin.prepareToPlay (torvine2e::testRate, torvine2e::testBlock);

    std::atomic<bool> stop { false }, renderDone { false }, statesDone { false };
    std::atomic<int> blocks { 0 }, badBlocks { 0 }, loads { 0 };

    std::thread renderer ([&]
    {
        juce::AudioBuffer<float> buffer (2, torvine2e::testBlock);
        juce::MidiBuffer midi;

        for (int n = 0; ! stop.load(); ++n)
        {
            buffer.clear();
            midi.clear();
            if (n % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 24, (juce::uint8) 100), 0);
            if (n % 8 == 6)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);

            plugin.processBlock (buffer, midi);

            if (! torvine2e::allFiniteBelow (buffer, 20.0f))
                badBlocks.fetch_add (1);
            blocks.fetch_add (1);
        }

        renderDone.store (true);
    });

    std::thread loader ([&]
    {
        juce::String loaderError;

        for (int n = 0; ! stop.load(); ++n)
        {
            host->setState (states[n % 2]);
            host->setParameter ("Settings ModSrc1", (double) (n % 2), loaderError);
            host->setParameter ("Synth Tune", (double) (n % 13 - 6), loaderError);
            if (n % 4 == 3)
                host->getState();
            loads.fetch_add (1);
        }

        statesDone.store (true);
    });

    // The host's thread: instances come and go, each with a state loaded.
    int instances = 0;
    const auto start = juce::Time::getMillisecondCounter();
    auto elapsed = [start] { return (int) (juce::Time::getMillisecondCounter() - start); };

    while ((elapsed() < runMs || instances < minInstances) && elapsed() < maxRunMs)
    {
        auto other = torvine2e::loadFresh (GetParam());
        if (other == nullptr)
            break;
        other->setState (states[instances % 2]);
        torvine2e::deliverPending();
        other->getState();
        other.reset();
        ++instances;
        torvine2e::deliverPending();
    }

    stop.store (true);
    pumpUntil (renderDone);
    pumpUntil (statesDone);
    renderer.join();
    loader.join();
    plugin.releaseResources();

    EXPECT_GE (instances, minInstances);
    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (loads.load(), 0);
    EXPECT_EQ (badBlocks.load(), 0);

    // A state load is complete when the call returns.
    for (const auto& state : states)
    {
        host->setState (state);
        EXPECT_EQ (host->getState(), state);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, StateThreadsE2e, ::testing::Values (Format::vst3, Format::vst2),
                          torvine2e::FormatName());

} // namespace
