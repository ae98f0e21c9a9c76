/*
 * Checks that rendering does not touch the heap once the engine has warmed up. The tests share one
 * scheme: build the rig and the MIDI buffers, play the material once or more so that storage can
 * reach its working size, then set the counter to zero, switch it on and play the same material
 * again. The counter is global, so it is switched off before an expectation runs, as building a
 * failure message may allocate.
 */
#include <gtest/gtest.h>

#include "engine/voice/VoiceTestRig.h"
#include "engine/voice/mod/ModulatorRig.h"

#include "support/AllocationCounter.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
TEST (VoiceRenderAllocationTest, CounterSeesAllocations)
{
    // The other tests expect a count of 0, which means something only if the counter does notice
    // an allocation. This one makes some on purpose.
    AllocationCounter::count = 0;
    AllocationCounter::counting = true;
    auto buffer = std::make_unique<juce::AudioBuffer<float>> (2, 16);
    AllocationCounter::counting = false;
    buffer->clear();
    EXPECT_GT (AllocationCounter::count, 0);
}

TEST (VoiceRenderAllocationTest, RenderingAllocatesNothingAfterWarmUp)
{
    for (const int mode : { 0, 1, 2 })
    {
        // Modes 0, 3, 4 and 5 (mode 4 on a sine wavetable); 1 and 2 below.
        for (const int oscMode : { 0, 3, 4, 5 })
        {
            VoiceTestRig rig (48000.0);
            rig.setMode (mode, 14);
            rig.global.masterLimiter.store (true);
            rig.global.oscMode.store (oscMode);

            // levelMemory owns the samples and levels is merely a view of them, so both have to
            // stay in scope while the rig renders.
            juce::HeapBlock<char> levelMemory;
            juce::dsp::AudioBlock<float> levels (levelMemory, UserWavetableSlot::maxLevels, UserWavetableSlot::tableSize + 1);
            levels.clear();
            std::vector<float> sine (UserWavetableSlot::tableSize);
            for (size_t i = 0; i < sine.size(); ++i)
                sine[i] = (float) std::sin (juce::MathConstants<double>::twoPi * (double) i / (double) sine.size());
            // All four slots, and every voice for each slot, are given the same block. In each
            // slot the block is set first, then its levels are cleared and the sine is appended.
            for (int slot = 0; slot < 4; ++slot)
            {
                rig.osc.setWavetableBlock (levels, slot);
                rig.osc.clearWavetableLevels (slot);
                rig.osc.appendWavetableLevel (sine.data(), 2.0 / 3.0, slot);
                for (int k = 0; k < rig.synth.getNumVoices(); ++k)
                    rig.voice (k)->setWavetableLevels (slot, levels);
            }

            // Every MIDI path: notes, pedal, wheels, pressure, aftertouch, bend.
            juce::MidiBuffer busy;
            // Notes 40 to 63 start 17 samples apart, the last at 391, so they fit into one block
            // of 480. With 24 notes for 20 voices, not every note can have a voice to itself.
            for (int n = 0; n < 24; ++n)
                busy.addEvent (juce::MidiMessage::noteOn (1, 40 + n, (juce::uint8) (20 + n)), n * 17);
            busy.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 100);
            busy.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 150);
            busy.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 200);
            busy.addEvent (juce::MidiMessage::channelPressureChange (1, 70), 250);
            busy.addEvent (juce::MidiMessage::aftertouchChange (1, 45, 100), 300);
            // Every second note is released between 320 and 342, while the pedal pressed at 100 is
            // still down; it comes up at 400.
            for (int n = 0; n < 24; n += 2)
                busy.addEvent (juce::MidiMessage::noteOff (1, 40 + n), 320 + n);
            busy.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 400);

            // Covers all 24 notes, so the ones not released in the busy block end here.
            juce::MidiBuffer release = VoiceTestRig::notes (40, 24, false);

            for (int round = 0; round < 2; ++round)
            {
                rig.render (busy);
                rig.renderFor (0.05);
                rig.render (release);
                rig.renderFor (0.2);
            }

            AllocationCounter::count = 0;
            AllocationCounter::counting = true;
            for (int round = 0; round < 3; ++round)
            {
                // The rounds run with boost off, on and off again, and the changed flag is raised
                // each time, so switching it in both directions falls within the counted stretch.
                rig.global.masterBoost.store (round == 1);
                rig.global.masterBoostChanged.store (true);
                rig.render (busy);
                rig.render();
                rig.render (release);
                rig.render();
            }
            AllocationCounter::counting = false;

            EXPECT_EQ (AllocationCounter::count, 0) << "mode " << mode << ", oscillator mode " << oscMode;
        }
    }
}

TEST (VoiceRenderAllocationTest, OscillatorModesOneAndTwoAllocateNothingAfterWarmUp)
{
    // 3OSC with seven-voice unison and every wave; Mod OSC through all its modes.
    for (const int oscMode : { 1, 2 })
    {
        VoiceTestRig rig (48000.0);
        rig.global.oscMode.store (oscMode);
        for (int u = 0; u < 3; ++u)
        {
            rig.osc.units[u].enabled.store (true);
            rig.osc.units[u].unisonCount.store (6);
            rig.global.mixerLevels[u].value.store (1.0f);
        }
        juce::MidiBuffer on = VoiceTestRig::notes (48, 12, true), off = VoiceTestRig::notes (48, 12, false);

        auto play = [&] (int variant)
        {
            for (int u = 0; u < 3; ++u)
            {
                rig.osc.units[u].wave.store ((float) (variant % 4));
                rig.osc.units[u].wave2.store ((float) (variant % 3));
            }
            // Twenty variants meet each combination of mode, sync and FM option exactly once.
            // Variants v and v + 10 share mode and sync but differ in the FM option: 7 gives mode
            // 2, sync 1, option 1, and 17 gives mode 2, sync 1, option 0.
            rig.global.modOscMode.store (variant % 5);
            rig.global.modOscSyncMode.store ((variant / 5) % 2);
            rig.global.modOscFmOption.store ((variant / 2) % 2);
            rig.render (on);
            rig.render();
            rig.render (off);
            rig.render();
        };

        // The warm-up goes through the same variants as the counted run, so no setting is met for
        // the first time while counting.
        for (int variant = 0; variant < 20; ++variant)
            play (variant);

        AllocationCounter::count = 0;
        AllocationCounter::counting = true;
        for (int variant = 0; variant < 20; ++variant)
            play (variant);
        AllocationCounter::counting = false;

        EXPECT_EQ (AllocationCounter::count, 0) << "oscillator mode " << oscMode;
    }
}

TEST (VoiceRenderAllocationTest, ModulatorsAllocateNothingAfterWarmUp)
{
    // Every modulator busy, per voice and shared, retriggered by notes, with
    // the editor's traces recording.
    for (const int trigger : { 0, 1 })
    {
        ModulatorRig rig (48000.0, 480);
        rig.setExtremeSettings (trigger);
        rig.global.bpm.store (133.0f);
        rig.global.stepSeqModes[1].store (1);

        juce::MidiBuffer notes = VoiceTestRig::notes (48, 8, true);
        juce::MidiBuffer release = VoiceTestRig::notes (48, 8, false);

        const auto play = [&]
        {
            // Lowered at every play, so that the traces are recorded in the counted rounds as well
            // and not just during the warm-up.
            rig.lfo.units[0].phaseTraceReady.store (false);
            rig.stepSeq.traceReady.store (false);
            rig.render (notes);
            rig.render();
            rig.render (release);
            rig.render();
        };

        for (int round = 0; round < 3; ++round)
            play();

        AllocationCounter::count = 0;
        AllocationCounter::counting = true;
        for (int round = 0; round < 3; ++round)
            play();
        AllocationCounter::counting = false;

        EXPECT_EQ (AllocationCounter::count, 0) << "trigger " << trigger;
    }
}
} // namespace
