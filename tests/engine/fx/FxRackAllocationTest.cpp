/*
 * Plays seven effect chains through the rack and counts heap allocations made while it processes.
 * Each case in the table supplies an order text, a one-time set-up and a function that moves
 * parameters before each block. The test plays the same 200 rounds twice, first as an uncounted
 * warm-up and then with counting on. The counter is global, so it is switched on only around the
 * rack's own call and zeroed before each counted pass. A last test checks that the compressor
 * hands its level readings to its model.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "engine/fx/host/ChainRig.h"

#include <cmath>
#include <functional>

namespace
{
// Every engine family in a chain of its own, every modulation slot on a
// source, switches, modes and times moving block by block, the rack bypass
// toggling, the order changing: after a warm-up, processing allocates nothing.
struct Case
{
    const char* name;
    // Entries are engine type numbers times ten, in chain order.
    const char* order;
    // The engine count the rack must show once the warm-up is over.
    int engines;
    // Runs once, before the order is set, so the engines are built from these settings.
    std::function<void (ChainRig&)> setUp;
    // Runs before each block, outside the counted section, with the round number as its only
    // clock.
    std::function<void (ChainRig&, int round)> vary;
};

// Switches and modes move with different periods, so that their combinations change from round to
// round.
const Case cases[] = {
    { "delays and reverb, sine LFO", "FxChain:100 120 320", 3,
      [] (ChainRig& r)
      {
          r.models.delay.handlesParameter ("fx_delay_ppong", 1.0f);
          r.models.modDelay.handlesParameter ("fx_moddelay_xfb", 1.0f);
          r.models.modDelay.handlesParameter ("fx_moddelay_mwave", 0.0f);
          r.models.modDelay.handlesParameter ("fx_moddelay_mrate", 1.0f);
      },
      [] (ChainRig& r, int round)
      {
          // The delay is off in one round of seven and the reverb in one of five, so now and then
          // both are off together, first in round 31.
          r.models.delay.handlesParameter ("fx_delay_onoff", round % 7 == 3 ? 0.0f : 1.0f);
          r.models.reverb.handlesParameter ("fx_reverb_onoff", round % 5 == 1 ? 0.0f : 1.0f);
          r.models.delay.handlesParameter ("fx_delay_time", (float) (round % 10) * 0.1f);
          // Bypass lasts a single block: on in round 39, off again in round 40.
          r.rack.setBypass (round % 40 == 39);
      } },
    { "delays and reverb, random LFO", "FxChain:100 120 320", 3,
      [] (ChainRig& r)
      {
          r.models.modDelay.handlesParameter ("fx_moddelay_mwave", 1.0f);
          r.models.modDelay.handlesParameter ("fx_moddelay_mrate", 1.0f);
      },
      [] (ChainRig& r, int round) { r.models.delay.handlesParameter ("fx_delay_time", (float) (round % 10) * 0.1f); } },
    { "order changes relink the chain", "FxChain:100 120 320", 3,
      [] (ChainRig&) {},
      [] (ChainRig& r, int round)
      {
          // Every rebuild fades out, relinks and fades in on the audio thread.
          if (round % 30 == 10)
              r.order.setOrderText (round % 60 == 10 ? "FxChain:320 200 100" : "FxChain:100 120 320");
      } },
    { "modulation effects", "FxChain:200 210 220 230 240", 5,
      [] (ChainRig& r) { r.models.trePan.handlesParameter ("fx_trepan_sync", 2.0f); },
      [] (ChainRig& r, int round)
      {
          r.models.chorus.handlesParameter ("fx_chorus_onoff", round % 7 == 3 ? 0.0f : 1.0f);
          r.models.phaser.handlesParameter ("fx_phaser_onoff", round % 5 == 1 ? 0.0f : 1.0f);
          // Sweeps from -1 to 0.8 in steps of 0.2, so the feedback changes sign within ten rounds.
          r.models.flanger.handlesParameter ("fx_flanger_fb", (float) (round % 10) * 0.2f - 1.0f);
          r.models.fshift.handlesParameter ("fx_freqshift_freq", (float) (round % 10) * 0.2f - 1.0f);
          r.models.trePan.handlesParameter ("fx_trepan_wave", (float) (round % 3));
          // 3.0 stands for one block in fifty, and the next round overwrites it with -1.0.
          r.models.trePan.transportStartPosition.store (round % 50 == 0 ? 3.0 : -1.0);
      } },
    { "delay family, lo-fi and grain shifter", "FxChain:110 130 140 250 260", 5,
      [] (ChainRig& r)
      {
          r.models.grainDelay.handlesParameter ("fx_graindelay_tune", 7.0f);
          r.models.lofiDelay.handlesParameter ("fx_lofidelay_bit", 0.3f);
          r.models.revDelay.handlesParameter ("fx_revdelay_ppong", 1.0f);
      },
      [] (ChainRig& r, int round)
      {
          r.models.revDelay.handlesParameter ("fx_revdelay_time", (float) (round % 10) * 0.1f);
          r.models.grainDelay.handlesParameter ("fx_graindelay_onoff", round % 9 == 4 ? 0.0f : 1.0f);
          r.models.lofiDelay.handlesParameter ("fx_lofidelay_mode", (float) (round % 3));
          r.models.lofi.handlesParameter ("fx_lofi_mode", (float) (round % 3));
          r.models.lofi.handlesParameter ("fx_lofi_bit", (float) (round % 4) * 0.3f);
          // Steps through the whole numbers from -12 to 12 and then jumps back.
          r.models.gshift.handlesParameter ("fx_grainshift_tune", (float) (round % 25 - 12));
      } },
    { "filters, combs and scope", "FxChain:150 160 170 180 190 340", 6,
      [] (ChainRig& r) { r.models.dualComb.handlesParameter ("fx_dualcomb_xfb", 1.0f); },
      [] (ChainRig& r, int round)
      {
          // Four types against ten values of the next parameter give twenty different pairs before
          // the pattern repeats.
          r.models.svf.handlesParameter ("fx_svf_ftype", (float) (round % 4));
          r.models.svf.handlesParameter ("fx_svf_cf", (float) (round % 10) * 0.1f);
          r.models.eq.handlesParameter ("fx_eq3_midgain", round % 6 == 0 ? 0.5f : -0.5f);
          // Four rounds at 0 are followed by four at 0.6.
          r.models.eq.handlesParameter ("fx_eq3_hp", round % 8 < 4 ? 0.0f : 0.6f);
          r.models.formant.handlesParameter ("fx_formant_vowel", (float) (round % 5) * 0.2f);
          r.models.comb.handlesParameter ("fx_comb_onoff", round % 7 == 3 ? 0.0f : 1.0f);
          r.models.eq.handlesParameter ("fx_eq3_onoff", round % 11 == 5 ? 0.0f : 1.0f);
      } },
    { "distortion, dynamics and utility", "FxChain:270 280 290 300 310 330", 6,
      [] (ChainRig& r) { r.models.comp.handlesParameter ("fx_comp_makeup", 1.0f); },
      [] (ChainRig& r, int round)
      {
          // The counter shifts the pattern by one round per engine, so at most one of the six is
          // off at a time: the clip in round 4, the overdrive in round 3, and none in rounds 5 to
          // 7.
          int k = 0;
          // The casts give the braced list a single element type, which the loop needs to deduce
          // it. The first id of each model is taken to be its on/off switch.
          for (FxDataModelBase* m : { (FxDataModelBase*) &r.models.clip, (FxDataModelBase*) &r.models.odDist, (FxDataModelBase*) &r.models.comp,
                                      (FxDataModelBase*) &r.models.gate, (FxDataModelBase*) &r.models.envShaper, (FxDataModelBase*) &r.models.util })
              m->handlesParameter (m->parameterIds[0], (round + k++) % 9 == 4 ? 0.0f : 1.0f);
          r.models.clip.handlesParameter ("fx_clip_mode", (float) (round % 4));
          // Integer division holds each mode for seven rounds: 0 in rounds 0 to 6, 1 in rounds 7
          // to 13.
          r.models.odDist.handlesParameter ("fx_oddist_mode", (float) (round / 7 % 2));
          r.models.util.handlesParameter ("fx_utility_wid", (float) (round % 10) * 0.1f);
      } },
};

TEST (FxRackAllocationTest, EveryEngineFamilyProcessesWithoutAllocating)
{
    for (const auto& c : cases)
    {
        ChainRig rig (480);
        rig.modulateEverySlot();
        c.setUp (rig);
        rig.scalars.setSample (0, 1, 0.7f);
        rig.order.setOrderText (c.order);

        juce::AudioBuffer<float> buffer (2, rig.block);
        // Only the rack's processing is counted; the test's own parameter
        // strings allocate.
        auto play = [&] (int round, bool count)
        {
            // The round offset carries the sine on from block to block, so the source has no jump
            // at a block edge.
            for (int i = 0; i < rig.block; ++i)
                rig.sources.setSample (0, i, std::sin ((float) (i + round * rig.block) * 0.01f));
            c.vary (rig, round);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < rig.block; ++i)
                    buffer.setSample (ch, i, 0.5f * std::sin (0.03f * (float) (i + round * rig.block) + (float) ch));
            // Counting spans this one call, so neither the signal loops nor the parameter changes
            // can add to the total.
            AllocationCounter::counting = count;
            rig.process (buffer);
            AllocationCounter::counting = false;
        };

        // The warm-up goes through the same rounds as the counted pass, so one-time work caused by
        // a setting or an order change happens here.
        for (int round = 0; round < 200; ++round)
            play (round, false);
        // Without this check a chain that was never built would allocate nothing and pass.
        ASSERT_EQ (rig.rack.getNumEngines(), c.engines) << c.name;

        AllocationCounter::count = 0;
        // Rounds restart at 0 but the rig keeps its state. In the relinking case the order set in
        // warm-up round 190 is still in force, so round 10 asks for the same one and the first
        // real change comes in round 40.
        for (int round = 0; round < 200; ++round)
            play (round, true);
        EXPECT_EQ (AllocationCounter::count, 0) << c.name;

        // The buffer holds the output of the last round only.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < rig.block; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << c.name;
    }
}

TEST (FxRackAllocationTest, TheDynamicsEnginesReportTheirLevels)
{
    ChainRig rig (480);
    rig.order.setOrderText ("FxChain:290");
    juce::AudioBuffer<float> buffer (2, rig.block);
    // The order is set just before, so the blocks must cover building the chain as well as feeding
    // the compressor a signal.
    for (int round = 0; round < 60; ++round)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < rig.block; ++i)
                buffer.setSample (ch, i, 0.8f * std::sin (0.03f * (float) (i + round * rig.block)));
        rig.process (buffer);
    }
    std::vector<float> levels;
    levels.reserve (1024);
    rig.models.comp.takeLevels (levels);
    // Only the arrival of readings is checked, not their values.
    EXPECT_FALSE (levels.empty());
}
} // namespace
