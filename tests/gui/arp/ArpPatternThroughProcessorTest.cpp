// A mode-2 pattern programmed in the arpeggiator's editor is what the
// processor's MIDI-effect chain plays.

#include "gui/midifx/MidiFxRackFixture.h"

namespace
{
using torvin_test::mouseAt;
using torvin_test::pumpUntil;

struct ArpThroughProcessor : public torvin_test::MidiFxRackFixture
{
    void clickGrid (ArpUnitPanel& u, int step, int row)
    {
        auto& cell = u.grid.cells[(size_t) step];
        const auto p = cell.getBounds().getPosition() + cell.rows[(size_t) row].getCentre().toInt();
        u.grid.mouseDown (mouseAt (u.grid, p, p));
        u.grid.mouseUp (mouseAt (u.grid, p, p));
    }

    // The notes the synthesiser's voices hold, each time they change, over
    // that many samples, with the keys pressed after a first block.
    std::vector<std::vector<int>> play (std::initializer_list<int> keys, int samples)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (2, processor->getTotalNumOutputChannels()), 512);
        std::vector<std::vector<int>> steps;
        std::vector<int> last;
        for (int start = 0; start < samples; start += 512)
        {
            juce::MidiBuffer midi;
            if (start == 512) // after a first block that takes the chain order over
                for (int k : keys)
                    midi.addEvent (juce::MidiMessage::noteOn (1, k, (juce::uint8) 100), 0);
            buffer.clear();
            processor->processBlock (buffer, midi);

            std::vector<int> now;
            for (int v = 0; v < processor->synthesiser.getNumVoices(); ++v)
                if (auto* voice = processor->synthesiser.getVoice (v); voice != nullptr && voice->isKeyDown())
                    now.push_back (voice->getCurrentlyPlayingNote());
            std::sort (now.begin(), now.end());
            if (now != last && ! now.empty())
                steps.push_back (now);
            last = now;
        }
        processor->releaseResources();
        return steps;
    }
};

TEST_F (ArpThroughProcessor, GridPatternProgrammedInTheEditorIsWhatTheChainPlays)
{
    // Plugged through the rack's insert slot: the chain order reaches the engine.
    processor->setPlayConfigDetails (0, 2, 48000.0, 512);
    processor->timerCallback (TorvinAudioProcessor::timerReady);
    processor->prepareToPlay (48000.0, 512);
    content().slots[0]->handleMenuResult (1007);
    panel->setSize (1200, 230);
    ASSERT_TRUE (pumpUntil ([&] { return content().getArpPanel() != nullptr && ! arp().isTimerRunning (0); }));
    auto& u = arpUnit (0);

    u.modeSelector.buttons[1]->triggerClick();                                     // "Mode2"
    u.numberBoxes[ArpUnitPanel::stepSizeBox].setValue (3.0, juce::sendNotificationSync); // 4 steps
    ASSERT_TRUE (pumpUntil ([&] { return u.grid.isVisible() && u.grid.cells[3].isVisible(); }));
    EXPECT_EQ (value ("fx_arpunit1_arpmode"), 1.0f);
    EXPECT_EQ (value ("fx_arpunit1_size"), 3.0f);

    clickGrid (u, 0, 3);   // step 1: note slot 1 (bottom row)
    clickGrid (u, 1, 2);   // step 2: slot 2
    clickGrid (u, 2, 1);   // step 3: slot 3
    clickGrid (u, 3, 3);   // step 4: slots 1 and 3 together
    clickGrid (u, 3, 1);
    ASSERT_TRUE (pumpUntil ([&] { return ! u.grid.hasPendingWrites(); }));

    const auto steps = play ({ 67, 60, 64 }, 6000 * 6 + 1000);
    ASSERT_GE (steps.size(), 6u);
    const std::vector<std::vector<int>> expected { { 60 }, { 64 }, { 67 }, { 60, 67 }, { 60 }, { 64 } };
    for (size_t i = 0; i < expected.size(); ++i)
    {
        auto got = steps[i];
        std::sort (got.begin(), got.end());
        EXPECT_EQ (got, expected[i]) << "step " << i + 1;
    }
}
} // namespace
