// While the editor is open and its timers poll the processor, the audio
// thread renders without touching the heap.

#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/support/MessagePump.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

TEST (EditorAudioThread, RendersWithoutAllocatingWhileTheEditorPolls)
{
    constexpr int blockSize = 512;
    TorvinAudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, 48000.0, blockSize);
    processor.timerCallback (TorvinAudioProcessor::timerReady); // renders from the first block
    processor.prepareToPlay (48000.0, blockSize);

    // Declared after the processor, so the editor is destroyed first, while the processor it polls
    // still exists.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setSize (1204, 750);
    auto& main = *dynamic_cast<TorvinAudioProcessorEditor&> (*editor).getMainPanel();

    std::atomic<bool> warm { false }, stop { false };
    std::atomic<int> allocations { 0 }, blocks { 0 }, countedBlocks { 0 };

    // Until join() the checks have to be EXPECTs: an ASSERT would return with the thread still
    // joinable, and its destructor would then call std::terminate.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // Reserved up front so that events added to the buffer while a block renders do not have
        // to grow it.
        midi.ensureSize (4096);
        int block = 0;
        while (! stop.load())
        {
            midi.clear();
            // Note-on falls on blocks 0, 20, 40 and so on, note-off ten blocks later. Both compute
            // the same pitch, e.g. blocks 40 and 50 give 48 + 2 = 50.
            if (block % 20 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (block / 20) % 24, (juce::uint8) 100), 0);
            if (block % 20 == 10)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (block / 20) % 24), 0);

            // Read once per block, so a flip of the flag in mid-block cannot turn a warm-up block
            // into a counted one.
            const bool counted = warm.load();
            AllocationCounter::start();
            AllocationCounter::counting = counted;
            processor.processBlock (buffer, midi);
            const int n = AllocationCounter::stop();
            if (counted)
            {
                allocations += n;
                ++countedBlocks;
            }
            ++block;
            ++blocks;
            // A block holds about 10.7 ms of sound, so this pace outruns real time yet leaves the
            // message thread room to work.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // Warm up (a few notes through every voice path), then let the editor's
    // timers run while its controls move and the audio thread renders.
    auto blocksRendered = [&] (int n)
    {
        // Counts from the blocks finished so far. Pumping messages while waiting is what lets the
        // editor's timers fire on this thread.
        const int until = blocks.load() + n;
        return torvin_test::pumpUntil ([&] { return blocks.load() >= until; }, 10000);
    };
    EXPECT_TRUE (blocksRendered (100));
    warm = true;
    auto& master = main.bottomPanel.keyboardPage.keyboardPanel.masterPanel;
    for (int i = 0; i < 8; ++i)
    {
        master.volumeKnob.setValue (0.3 + 0.05 * i, juce::sendNotificationSync);
        main.bottomPanel.settingsPanel->tuneRangeButtons[0].buttons[i % 4].setToggleState (true, juce::sendNotification);
        main.upperPanel.ampSection.pages.masterPage.voicePanel.modeBox.setSelectedItemIndex (i % 3, juce::sendNotificationSync);
        EXPECT_TRUE (blocksRendered (15));
    }
    stop = true;
    audio.join();

    // Guards against an empty pass, since zero allocations mean nothing if no block was counted.
    // The eight rounds of 15 blocks give about 120.
    EXPECT_GT (countedBlocks.load(), 20);
    EXPECT_EQ (allocations.load(), 0);
    processor.releaseResources();
}
