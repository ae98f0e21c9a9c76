#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"

#include <thread>

namespace juce
{
// The framework's Linux message loop, one message at a time.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
struct EditorBridgeTimers : public ::testing::Test
{
    int pulse() { return (int) bridge().displayPulse.getValue(); }
    EditorBridge& bridge() { return processor.getEditorBridge(); }

    template <typename Predicate>
    static bool pumpUntil (Predicate&& condition, int ms)
    {
        const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
        while (! condition() && juce::Time::getMillisecondCounter() < until)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        return condition();
    }

    TorvinAudioProcessor processor;
};
} // namespace

TEST_F (EditorBridgeTimers, DisplayPulseFollowsTheModulatorDisplayFlags)
{
    std::atomic<bool>* flags[] = { &processor.lfoData.displayChanged, &processor.stepSeqData.displayChanged,
                                   &processor.sahData.displayChanged };
    // Start-up: the editor's polls wait for the display start, whose toggle
    // turns the void value into 1.
    ASSERT_TRUE (processor.isTimerRunning (TorvinAudioProcessor::timerDisplayStart));
    flags[0]->store (true);
    processor.pollEditorDisplays();
    EXPECT_TRUE (flags[0]->load()) << "polled before the display start";
    processor.timerCallback (TorvinAudioProcessor::timerDisplayStart);
    EXPECT_EQ (pulse(), 1);
    EXPECT_FALSE (processor.isTimerRunning (TorvinAudioProcessor::timerDisplayStart));

    for (auto* flag : flags)
        flag->store (false);
    processor.pollEditorDisplays();
    EXPECT_EQ (pulse(), 1) << "no flag, no pulse";

    int expected = 1;
    for (auto* flag : flags)
    {
        flag->store (true);
        processor.pollEditorDisplays();
        expected = 1 - expected;
        EXPECT_EQ (pulse(), expected);
        for (auto* other : flags)
            EXPECT_FALSE (other->load()) << "every flag is cleared";
    }

    // The processor's timers stop when they fire.
    processor.startTimer (TorvinAudioProcessor::timerEngineReset, 1000);
    processor.timerCallback (TorvinAudioProcessor::timerEngineReset);
    EXPECT_FALSE (processor.isTimerRunning (TorvinAudioProcessor::timerEngineReset));
}

// A prepared instance with no input and no editor: once start-up is over no
// timer of it runs (the parameter state's flush timer included) and the scope
// renders nothing, yet a request or a parameter change from the audio thread
// still wakes the message thread and starts its timer.
TEST_F (EditorBridgeTimers, AnIdleInstanceRunsNoTimerUntilTheAudioThreadAsks)
{
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    auto runningTimers = [this]
    {
        juce::StringArray ids;
        for (int id : bridge().getRunningTimerIds())
            ids.add (juce::String (id));
        if (processor.parameterFlushTimer().isTimerRunning())
            ids.add ("parameter flush");
        if (processor.scopeThread.isThreadRunning())
            ids.add ("scope thread");
        return ids.joinIntoString (" ");
    };
    EXPECT_TRUE (pumpUntil ([&] { return runningTimers().isEmpty() && processor.isReadyForOutput(); }, 5000))
        << "still running: " << runningTimers();

    bridge().refreshCounter = 5;
    std::thread audio ([this]
    {
        processor.startTimer (TorvinAudioProcessor::timerRefreshCounter, 20);
        bridge().raiseRefreshCounter();
    });
    audio.join();
    EXPECT_TRUE (pumpUntil ([this] { return (int) bridge().refreshCounter.getValue() == 7; }, 2000));
    EXPECT_TRUE (pumpUntil ([&] { return runningTimers().isEmpty(); }, 1000)) << "still running: " << runningTimers();

    // A host automating a parameter on the audio thread: the value reaches the
    // state tree, then the timers stop again.
    const int row = processor.parameterTable.indexOf ("synth_vib_rate");
    ASSERT_GE (row, 0);
    auto* parameter = processor.parameters.getParameter ("synth_vib_rate");
    const float normalised = parameter->getValue() < 0.5f ? 0.75f : 0.25f;
    std::thread automation ([&] { parameter->setValueNotifyingHost (normalised); });
    automation.join();
    const auto inTree = [&]
    {
        const auto tree = processor.parameters.state.getChildWithProperty ("id", "synth_vib_rate");
        return (float) tree.getProperty ("value") == processor.getParameterValue (row);
    };
    EXPECT_TRUE (pumpUntil (inTree, 2000));
    EXPECT_TRUE (pumpUntil ([&] { return runningTimers().isEmpty(); }, 2000)) << "still running: " << runningTimers();
}

TEST_F (EditorBridgeTimers, RefreshCounterStepsAndWraps)
{
    bridge().refreshCounter = 5;
    processor.timerCallback (TorvinAudioProcessor::timerRefreshCounter);
    EXPECT_EQ ((int) bridge().refreshCounter.getValue(), 6);

    bridge().refreshCounter = 8999;
    processor.timerCallback (TorvinAudioProcessor::timerRefreshCounter);
    EXPECT_EQ ((int) bridge().refreshCounter.getValue(), 0);
}

TEST_F (EditorBridgeTimers, AStartedTimerFiresIntoTheProcessor)
{
    processor.startTimer (TorvinAudioProcessor::timerReady, 1);
    EXPECT_FALSE (processor.isReadyForOutput());

    const auto until = juce::Time::getMillisecondCounter() + 2000;
    while (! processor.isReadyForOutput() && juce::Time::getMillisecondCounter() < until)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    EXPECT_TRUE (processor.isReadyForOutput());
    EXPECT_FALSE (processor.isTimerRunning (TorvinAudioProcessor::timerReady));
}

// Off the message thread a start only leaves a request; the message thread
// takes it up and starts the timer with what is left of the interval counted
// from the request, or fires it at once when that has passed.
TEST_F (EditorBridgeTimers, ATimerRequestedFromAnotherThreadKeepsItsDelay)
{
    processor.stopTimer (TorvinAudioProcessor::timerReady);
    bridge().refreshCounter = 5;

    // Returns once the request is made (its clock starts before that).
    auto requestFromAnotherThread = [this] (int timerId, int intervalMs)
    {
        std::thread other ([=] { processor.startTimer (timerId, intervalMs); bridge().raiseRefreshCounter(); });
        other.join();
        return juce::Time::getMillisecondCounter();
    };
    auto waitPast = [] (juce::uint32 start, juce::uint32 ms)
    {
        while (juce::Time::getMillisecondCounter() - start < ms)
            juce::Thread::sleep (1);
    };

    // Long enough that however slowly this runs the interval is not over.
    const auto requested = requestFromAnotherThread (TorvinAudioProcessor::timerReady, 600000);
    EXPECT_FALSE (processor.isTimerRunning (TorvinAudioProcessor::timerReady));
    EXPECT_EQ ((int) bridge().refreshCounter.getValue(), 5);

    waitPast (requested, 100);
    bridge().takeRequests();
    ASSERT_TRUE (processor.isTimerRunning (TorvinAudioProcessor::timerReady));
    EXPECT_LE (bridge().getTimerInterval (TorvinAudioProcessor::timerReady), 600000 - 100 + 1);
    EXPECT_EQ ((int) bridge().refreshCounter.getValue(), 6);
    EXPECT_FALSE (processor.isReadyForOutput());

    // Taken up after its interval: fires at once.
    waitPast (requestFromAnotherThread (TorvinAudioProcessor::timerReady, 20), 40);
    bridge().takeRequests();
    EXPECT_TRUE (processor.isReadyForOutput());
    EXPECT_FALSE (processor.isTimerRunning (TorvinAudioProcessor::timerReady));
    EXPECT_EQ ((int) bridge().refreshCounter.getValue(), 7);
}
