#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "engine/midifx/host/DenseMidiBlock.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryHome.h"

#include <atomic>
#include <thread>

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// What the audio thread may not do: start timers, wait for the message
// thread, or allocate, however much MIDI arrives while the message thread is
// busy elsewhere.
namespace
{
struct AudioThread : public ::testing::Test
{
    void SetUp() override
    {
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
        p = std::make_unique<TorvinAudioProcessor>();
        p->timerCallback (TorvinAudioProcessor::timerReady);
        p->prepareToPlay (48000.0, 256);
        runBlock ({});
    }

    void TearDown() override
    {
        p.reset();
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
    }

    int row (const char* id) const { return p->parameterTable.indexOf (id); }
    float parameter (const char* id) const { return p->getParameterValue (row (id)); }
    float rangeAt (const char* id, float proportion) const
    {
        const auto r = p->parameterTable.ranges[row (id)];
        return r.start + (r.end - r.start) * proportion;
    }

    void runBlock (juce::MidiBuffer midi)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        p->processBlock (buffer, midi);
    }

    // Runs one block on a thread of its own, as a host's audio thread would;
    // false when it did not finish within the time given.
    bool runBlockOnAudioThread (const juce::MidiBuffer& midi, int timeoutMs, int* allocations = nullptr)
    {
        std::atomic<bool> done { false };
        std::thread audio ([&]
        {
            // The host's buffer has room for what is written back, as the wrappers' have.
            juce::MidiBuffer copy (midi);
            copy.ensureSize (64 * 1024);
            juce::AudioBuffer<float> buffer (2, 256);
            AllocationCounter::start();
            p->processBlock (buffer, copy);
            const int count = AllocationCounter::stop();
            if (allocations != nullptr)
                *allocations = count;
            done.store (true);
        });
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! done.load() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (1);
        const bool finished = done.load();
        waitingForAudio = false;
        audio.join();
        return finished;
    }

    template <typename Predicate>
    static bool pumpUntil (Predicate&& condition, int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }
        return true;
    }

    static juce::String storedEntry (int controller)
    {
        juce::PropertiesFile props (PluginSettingState::getSettingsOptions());
        return props.getValue ("midimap" + juce::String (controller + 1), "<missing>");
    }

    // Heap bytes in use, also counting what grows through realloc, which the
    // allocation counter does not see; 0 where the C library cannot say.
    static long long heapInUse()
    {
       #if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
        const auto info = mallinfo2();
        return (long long) (info.uordblks + info.hblkhd);
       #else
        return 0;
       #endif
    }

    bool anyDeferredTimerRunning() const
    {
        for (int id : { TorvinAudioProcessor::timerControllerQueue, TorvinAudioProcessor::timerWheelDisplay,
                        TorvinAudioProcessor::timerSaveLearn, TorvinAudioProcessor::timerPresetModified,
                        TorvinAudioProcessor::timerUndoGroup })
            if (p->isTimerRunning (id))
                return true;
        return false;
    }

    std::unique_ptr<TorvinAudioProcessor> p;
    std::atomic<bool> waitingForAudio { false };
};

// Holds the message thread inside a parameter change until the audio thread
// has finished its block, or the time is up.
struct StallingListener : public juce::AudioProcessorValueTreeState::Listener
{
    explicit StallingListener (std::atomic<bool>& waitFlag) : waiting (waitFlag) {}
    void parameterChanged (const juce::String&, float) override
    {
        ++calls;
        entered = true;
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (waiting.load() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (1);
        releasedByAudio = ! waiting.load();
    }
    std::atomic<bool>& waiting;
    std::atomic<bool> entered { false };
    bool releasedByAudio = false;
    int calls = 0;
};
} // namespace

TEST_F (AudioThread, ABlockWithMidiStartsNoTimerAndAllocatesNothing)
{
    for (int id = 0; id <= TorvinAudioProcessor::timerReady; ++id)
        p->stopTimer (id);

    p->setMidiCcEntry (7, "synth_mastervol");
    p->armMidiLearn ("synth_filter1_cf");
    p->getMidiInput().pushModWheel (40.0f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 10), 0); // completes the learn
    for (int k = 0; k < 8; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k, (juce::uint8) 100), 1 + k);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 20);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 0), 21); // the learned controller
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 22);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 23);
    for (int k = 0; k < 8; ++k)
        midi.addEvent (juce::MidiMessage::noteOff (1, 48 + k), 100 + k);

    int allocations = -1;
    ASSERT_TRUE (runBlockOnAudioThread (midi, 5000, &allocations));
    EXPECT_EQ (allocations, 0);
    EXPECT_FALSE (anyDeferredTimerRunning());

    // Host automation on the audio thread starts nothing either.
    std::thread automation ([this] { p->setParameterValue (row ("synth_filter1_reso"), rangeAt ("synth_filter1_reso", 0.7f)); });
    automation.join();
    EXPECT_FALSE (anyDeferredTimerRunning());

    // The message thread picks the work up: the values land, the learn is
    // written to the settings file, the editor's wheels and the preset's
    // modified mark follow.
    ASSERT_NE (parameter ("synth_mastervol"), rangeAt ("synth_mastervol", 1.0f));
    ASSERT_NE (parameter ("synth_filter1_cf"), rangeAt ("synth_filter1_cf", 0.0f));
    EXPECT_TRUE (pumpUntil ([&] { return parameter ("synth_mastervol") == rangeAt ("synth_mastervol", 1.0f); }, 2000));
    EXPECT_FLOAT_EQ (parameter ("synth_filter1_cf"), rangeAt ("synth_filter1_cf", 0.0f));
    EXPECT_EQ (p->getMidiCcEntry (74), "synth_filter1_cf");
    EXPECT_TRUE (pumpUntil ([] { return storedEntry (74) == "synth_filter1_cf"; }, 2000));
    EXPECT_TRUE (pumpUntil ([&] { return p->getPresetName().endsWith ("*"); }, 2000));
}

TEST_F (AudioThread, ABlockDoesNotWaitForTheMessageThreadApplyingControllers)
{
    p->setMidiCcEntry (7, "synth_mastervol");
    juce::MidiBuffer cc;
    cc.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    runBlock (cc);

    StallingListener listener (waitingForAudio);
    p->parameters.addParameterListener ("synth_mastervol", &listener);

    // The message thread applies the queued value and stalls in the change
    // while an audio thread renders a block with more controllers.
    waitingForAudio = true;
    std::atomic<bool> finished { false };
    std::thread audio ([&]
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 20), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1);
        juce::AudioBuffer<float> buffer (2, 256);
        // The block starts once the message thread is inside the change.
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (! listener.entered.load() && juce::Time::getMillisecondCounter() < end)
            std::this_thread::yield();
        p->processBlock (buffer, midi);
        finished = true;
        waitingForAudio = false;
    });
    p->timerCallback (TorvinAudioProcessor::timerControllerQueue);
    waitingForAudio = false;
    audio.join();
    p->parameters.removeParameterListener ("synth_mastervol", &listener);

    EXPECT_EQ (listener.calls, 1);
    EXPECT_TRUE (finished.load());
    EXPECT_TRUE (listener.releasedByAudio) << "the block waited for the message thread";

    // The value queued meanwhile is applied by the next run.
    p->timerCallback (TorvinAudioProcessor::timerControllerQueue);
    EXPECT_FLOAT_EQ (parameter ("synth_mastervol"), rangeAt ("synth_mastervol", 20.0f * 0.0078741f));
}

TEST_F (AudioThread, ThousandsOfControllersWhileTheMessageThreadStallsKeepTheNewestValues)
{
    p->setMidiCcEntry (7, "synth_mastervol");
    p->setMidiCcEntry (74, "synth_filter1_cf");
    p->setMidiCcEntry (71, "synth_filter1_reso");

    // 40 blocks of 150 values, none applied in between.
    const auto heapBefore = heapInUse();
    for (int block = 0; block < 40; ++block)
    {
        juce::MidiBuffer midi;
        for (int k = 0; k < 50; ++k)
        {
            const int value = (block * 50 + k) % 128;
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, value), k);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 127 - value), k);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 71, value / 2), k);
        }
        juce::AudioBuffer<float> buffer (2, 256);
        AllocationCounter::start();
        p->processBlock (buffer, midi);
        const int allocations = AllocationCounter::stop();
        ASSERT_EQ (allocations, 0) << "block " << block;
    }
    // 6000 values queued in a growing list would take about 100 kB.
    EXPECT_LT (heapInUse() - heapBefore, 32 * 1024);

    p->timerCallback (TorvinAudioProcessor::timerControllerQueue);
    const int last = (39 * 50 + 49) % 128;
    EXPECT_FLOAT_EQ (parameter ("synth_mastervol"), rangeAt ("synth_mastervol", juce::jmin ((float) last * 0.0078741f, 1.0f)));
    EXPECT_FLOAT_EQ (parameter ("synth_filter1_cf"), rangeAt ("synth_filter1_cf", juce::jmin ((float) (127 - last) * 0.0078741f, 1.0f)));
    EXPECT_FLOAT_EQ (parameter ("synth_filter1_reso"), rangeAt ("synth_filter1_reso", juce::jmin ((float) (last / 2) * 0.0078741f, 1.0f)));

    // The queue works as before once the message thread keeps up again.
    juce::MidiBuffer again;
    again.addEvent (juce::MidiMessage::controllerEvent (1, 7, 0), 0);
    runBlock (again);
    p->timerCallback (TorvinAudioProcessor::timerControllerQueue);
    EXPECT_FLOAT_EQ (parameter ("synth_mastervol"), rangeAt ("synth_mastervol", 0.0f));
}

// A dense block (a thousand events over two octaves, most keys struck again
// while down, Midi Out on) allocates nothing and grows no list on the audio
// thread, through the default patch and through the MIDI-effect units.
TEST_F (AudioThread, ADenseBlockGrowsNothingOnTheAudioThread)
{
    p->setParameterValue (row ("midioutonoff"), 1.0f);
    for (const bool units : { false, true })
    {
        if (units)
        {
            // Every unit but the arpeggiator and the note echo, whose repeats
            // of a block this dense take more room than it keeps.
            p->midiFxOrder = "MIDIFX:10 20 30 40 50 60";
            p->midiFxHost.valueChanged (p->midiFxOrder);
            for (const auto* id : { "fx_oct_onoff", "fx_tp_onoff", "fx_harm_onoff", "fx_scale_onoff", "fx_vel_onoff",
                                    "fx_chance_onoff" })
                p->setParameterValue (row (id), 1.0f);
            p->setParameterValue (row ("fx_oct"), 1.0f);
            runBlock ({});
        }

        juce::Random random (units ? 2 : 1);
        juce::MidiBuffer midi;
        writeDenseMidiBlock (random, MidiBlockWriter::eventsWithoutGrowing, 256,
                             [&] (const juce::MidiMessage& m, int position) { midi.addEvent (m, position); });
        const auto heapBefore = heapInUse();
        int allocations = -1;
        ASSERT_TRUE (runBlockOnAudioThread (midi, 20000, &allocations));
        EXPECT_EQ (allocations, 0) << (units ? "with units" : "default patch");
        EXPECT_LT (heapInUse() - heapBefore, 4 * 1024) << (units ? "with units" : "default patch");
    }
}
