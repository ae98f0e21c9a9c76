/*
 * Runs the whole MIDI-effect chain with busy settings and expects no memory allocation once it has
 * warmed up. Each block size plays the same stretch of chords twice: the first pass lets
 * containers grow uncounted, the second is counted. The rig's parts are driven directly because
 * its run() builds new buffers and vectors for each block.
 */
#include <gtest/gtest.h>

#include "engine/midifx/MidiFxRig.h"
#include "support/AllocationCounter.h"

namespace
{
TEST (MidiFxChainAllocation, EveryUnitOnAllocatesNothingAfterWarmUp)
{
    for (const int blockSize : { 64, 512 })
    {
        MidiFxRig rig (48000.0, blockSize);
        rig.events.ensureStorageAllocated (512);
        rig.heldKeys.ensureStorageAllocated (256);
        rig.setOrder ("MIDIFX:30 10 20 40 50 60 70 80");
        rig.set ("fx_harm_pshift1", 7.0f);
        rig.set ("fx_harm_pshift2", -12.0f);
        rig.set ("fx_tp", 2.0f);
        rig.set ("fx_vel_rnd", 0.5f);
        rig.set ("fx_chance_ch", 0.7f);
        rig.set ("fx_arpunit1_onoff", 1.0f);
        rig.set ("fx_arpunit2_onoff", 1.0f);
        rig.set ("fx_arpunit1_mode", 9.0f);
        rig.set ("fx_arpunit2_mode", 12.0f);
        rig.set ("fx_arpunit2_spd", 8.0f);
        rig.set ("fx_arpunit1_shuffle", 0.4f);
        rig.set ("fx_arpunit1_stepslide3", 1.0f);
        rig.set ("fx_arpunit1_stepprob2", 0.5f);
        rig.globals.modSourceOverride1 = 1;
        rig.globals.modSourceOverride2 = 1;
        const auto curve = [] { MidiFxVeloData::Curve c {}; c.fill (0.8f); return c; }();
        rig.models.velo.setCurve (curve.data(), (int) curve.size());

        // These buffers live across all blocks and are only cleared, so the storage reserved here
        // stays in use.
        juce::MidiBuffer midi;
        midi.ensureSize (65536);
        MidiFxEchoReleaseList echoReleases;
        echoReleases.ensureStorageAllocated (256);

        // Counting covers just the three processing calls. Numbering the events adds to the
        // tracker's list and is test work, so it stays outside, as does clearing the events
        // afterwards.
        auto block = [&] (bool counted)
        {
            rig.numberEvents();
            midi.clear();
            echoReleases.clearQuick();
            AllocationCounter::counting = counted;
            rig.host.processChain (midi, rig.tracker, rig.events, rig.heldKeys, 1, rig.host.getSamplesPerBeat(), blockSize);
            rig.tracker.renderEvents (midi, rig.events, blockSize);
            rig.host.processTimedUnits (midi, rig.events, echoReleases, rig.heldKeys, 1, blockSize);
            AllocationCounter::counting = false;
            rig.events.clearQuick();
        };

        auto busyStretch = [&] (bool counted)
        {
            // Each round holds five keys for 40 blocks, then lets the notes ring out for 10. The
            // start key moves up a semitone per round, and positions stay below 64 to fit the
            // shorter block.
            for (int round = 0; round < 6; ++round)
            {
                for (int k = 0; k < 5; ++k)
                    rig.press (48 + 5 * k + round, 3 * k);
                for (int b = 0; b < 40; ++b)
                    block (counted);
                for (int k = 0; k < 5; ++k)
                    rig.release (48 + 5 * k + round, 7 * k);
                for (int b = 0; b < 10; ++b)
                    block (counted);
            }
        };

        busyStretch (false);
        AllocationCounter::count = 0;
        busyStretch (true);
        EXPECT_EQ (AllocationCounter::count, 0) << blockSize << "-sample blocks";
    }
}
} // namespace
