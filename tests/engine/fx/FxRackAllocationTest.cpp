#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "engine/fx/host/ChainRig.h"
#include "engine/fx/models/FxChorusData.h"
#include "engine/fx/models/FxFlangerData.h"
#include "engine/fx/models/FxFshiftData.h"
#include "engine/fx/models/FxPhaserData.h"
#include "engine/fx/models/FxTrePanData.h"
#include "engine/fx/models/EqData.h"
#include "engine/fx/models/FxCombData.h"
#include "engine/fx/models/FxDualCombData.h"
#include "engine/fx/models/FxFormantData.h"
#include "engine/fx/models/FxSvfData.h"
#include "engine/fx/scope/TriggeredScope.h"

namespace
{
TEST (FxRackAllocationTest, EveryBuiltEngineProcessesWithoutAllocating)
{
    for (const int wave : { 0, 1 })
    {
        ChainRig rig (480);
        // Every modulatable group of every engine on a source, both slots.
        auto modulateAll = [] (FxDataModelBase& model)
        {
            for (const auto& id : model.parameterIds)
            {
                if (id.endsWith ("_modsrc1"))
                    model.handlesParameter (id, 8.0f);
                else if (id.endsWith ("_modsrc2"))
                    model.handlesParameter (id, 2.0f);
                else if (id.contains ("_moddep"))
                    model.handlesParameter (id, 0.4f);
            }
        };
        modulateAll (rig.delay);
        modulateAll (rig.modDelay);
        modulateAll (rig.reverb);
        rig.delay.handlesParameter ("fx_delay_ppong", 1.0f);
        rig.modDelay.handlesParameter ("fx_moddelay_xfb", 1.0f);
        rig.modDelay.handlesParameter ("fx_moddelay_mwave", (float) wave);
        rig.modDelay.handlesParameter ("fx_moddelay_mrate", 1.0f);
        rig.scalars.setSample (0, 1, 0.7f);

        rig.order.setOrderText ("FxChain:100 120 320");
        rig.settle();
        ASSERT_EQ (rig.rack.getNumEngines(), 3);

        juce::AudioBuffer<float> buffer (2, rig.block);
        const juce::String delayOnOff ("fx_delay_onoff"), reverbOnOff ("fx_reverb_onoff"), delayTime ("fx_delay_time");
        auto play = [&] (int round)
        {
            for (int i = 0; i < rig.block; ++i)
                rig.sources.setSample (0, i, std::sin ((float) (i + round * rig.block) * 0.01f));
            rig.delay.handlesParameter (delayOnOff, round % 7 == 3 ? 0.0f : 1.0f);
            rig.reverb.handlesParameter (reverbOnOff, round % 5 == 1 ? 0.0f : 1.0f);
            rig.delay.handlesParameter (delayTime, (float) (round % 10) * 0.1f);
            rig.rack.setBypass (round % 40 == 39);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.3f, rig.block);
            juce::dsp::AudioBlock<float> view (buffer);
            rig.rack.process (juce::dsp::ProcessContextReplacing<float> (view));
        };

        for (int round = 0; round < 200; ++round)
            play (round);

        AllocationCounter::start();
        for (int round = 0; round < 200; ++round)
            play (round);
        EXPECT_EQ (AllocationCounter::stop(), 0) << "waveform " << wave;
    }
}

TEST (FxRackAllocationTest, ModulationEnginesProcessWithoutAllocating)
{
    FxRackOrder order;
    FxChorusData chorus;
    FxFlangerData flanger;
    FxPhaserData phaser;
    FxTrePanData trePan;
    FxFshiftData shifter;
    VxRackFx_MainEngine rack (&order, nullptr, nullptr, nullptr, nullptr, &shifter, nullptr, nullptr, nullptr, &phaser,
                              &chorus, &flanger, &trePan, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const int block = 480;
    rack.prepare ({ 48000.0, (juce::uint32) block, 2 });
    juce::HeapBlock<char> sourceStorage, scalarStorage;
    juce::dsp::AudioBlock<float> sources (sourceStorage, 16, (size_t) block), scalars (scalarStorage, 1, 7);
    sources.clear();
    scalars.clear();
    rack.setModulationBlocks (sources, scalars);

    FxDataModelBase* models[] = { &chorus, &flanger, &phaser, &trePan, &shifter };
    for (auto* model : models)
    {
        model->initialise();
        for (const auto& id : model->parameterIds)
        {
            if (id.endsWith ("_modsrc1"))
                model->handlesParameter (id, 8.0f);
            else if (id.endsWith ("_modsrc2"))
                model->handlesParameter (id, 2.0f);
            else if (id.contains ("_moddep"))
                model->handlesParameter (id, 0.4f);
        }
    }
    trePan.handlesParameter ("fx_trepan_sync", 2.0f);
    scalars.setSample (0, 1, 0.7f);
    order.setOrderText ("FxChain:200 210 220 230 240");

    juce::AudioBuffer<float> buffer (2, block);
    const juce::String chorusOnOff ("fx_chorus_onoff"), phaserOnOff ("fx_phaser_onoff"), flangerFeedback ("fx_flanger_fb"),
                       shift ("fx_freqshift_freq"), wave ("fx_trepan_wave");
    auto play = [&] (int round)
    {
        for (int i = 0; i < block; ++i)
            sources.setSample (0, i, std::sin ((float) (i + round * block) * 0.01f));
        chorus.handlesParameter (chorusOnOff, round % 7 == 3 ? 0.0f : 1.0f);
        phaser.handlesParameter (phaserOnOff, round % 5 == 1 ? 0.0f : 1.0f);
        flanger.handlesParameter (flangerFeedback, (float) (round % 10) * 0.2f - 1.0f);
        shifter.handlesParameter (shift, (float) (round % 10) * 0.2f - 1.0f);
        trePan.handlesParameter (wave, (float) (round % 3));
        trePan.transportStartPosition.store (round % 50 == 0 ? 3.0 : -1.0);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                buffer.setSample (ch, i, 0.3f * std::sin ((float) (i + round * block) * 0.03f));
        juce::dsp::AudioBlock<float> view (buffer);
        rack.process (juce::dsp::ProcessContextReplacing<float> (view));
    };

    for (int round = 0; round < 200; ++round)
        play (round);
    ASSERT_EQ (rack.getNumEngines(), 5);

    AllocationCounter::start();
    for (int round = 0; round < 200; ++round)
        play (round);
    EXPECT_EQ (AllocationCounter::stop(), 0);
}
} // namespace

#include "engine/fx/models/FxGrainDelayData.h"
#include "engine/fx/models/FxGshiftData.h"
#include "engine/fx/models/FxLofiData.h"
#include "engine/fx/models/FxLofiDelayData.h"
#include "engine/fx/models/FxRevDelayData.h"

namespace
{
// The rack with the reverse, grain and lo-fi delays, the grain shifter and the lo-fi effect.
struct DelayFamilyRig
{
    DelayFamilyRig()
        : rack (&order, nullptr, nullptr, nullptr, nullptr, nullptr, &gshift, &lofi, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, &revDelay, nullptr, nullptr, &lofiDelay, nullptr, &grainDelay,
                nullptr, nullptr, nullptr)
    {
        for (auto* m : models())
            m->initialise();
        rack.prepare ({ 48000.0, (juce::uint32) block, 2 });
        sources = juce::dsp::AudioBlock<float> (sourceStorage, 16, (size_t) block);
        scalars = juce::dsp::AudioBlock<float> (scalarStorage, 1, 7);
        sources.clear();
        scalars.clear();
        rack.setModulationBlocks (sources, scalars);
    }

    std::vector<FxDataModelBase*> models() { return { &revDelay, &grainDelay, &lofiDelay, &gshift, &lofi }; }

    FxRackOrder order;
    FxRevDelayData revDelay;
    FxGrainDelayData grainDelay;
    FxLofiDelayData lofiDelay;
    FxGshiftData gshift;
    FxLofiData lofi;
    VxRackFx_MainEngine rack;
    int block = 480;
    juce::HeapBlock<char> sourceStorage, scalarStorage;
    juce::dsp::AudioBlock<float> sources, scalars;
};

TEST (FxRackAllocationTest, DelayFamilyAndLofiEnginesProcessWithoutAllocating)
{
    DelayFamilyRig rig;
    for (auto* model : rig.models())
        for (const auto& id : model->parameterIds)
        {
            if (id.endsWith ("_modsrc1"))
                model->handlesParameter (id, 8.0f);
            else if (id.endsWith ("_modsrc2"))
                model->handlesParameter (id, 2.0f);
            else if (id.contains ("_moddep"))
                model->handlesParameter (id, 0.4f);
        }
    rig.grainDelay.handlesParameter ("fx_graindelay_tune", 7.0f);
    rig.lofiDelay.handlesParameter ("fx_lofidelay_bit", 0.3f);
    rig.revDelay.handlesParameter ("fx_revdelay_ppong", 1.0f);
    rig.scalars.setSample (0, 1, 0.7f);

    rig.order.setOrderText ("FxChain:110 130 140 250 260");
    juce::AudioBuffer<float> buffer (2, rig.block);
    const juce::String revTime ("fx_revdelay_time"), grainOnOff ("fx_graindelay_onoff"), lofiDelayMode ("fx_lofidelay_mode"),
        lofiMode ("fx_lofi_mode"), lofiBit ("fx_lofi_bit"), shiftTune ("fx_grainshift_tune");
    auto play = [&] (int round)
    {
        for (int i = 0; i < rig.block; ++i)
            rig.sources.setSample (0, i, std::sin ((float) (i + round * rig.block) * 0.01f));
        rig.revDelay.handlesParameter (revTime, (float) (round % 10) * 0.1f);
        rig.grainDelay.handlesParameter (grainOnOff, round % 9 == 4 ? 0.0f : 1.0f);
        rig.lofiDelay.handlesParameter (lofiDelayMode, (float) (round % 3));
        rig.lofi.handlesParameter (lofiMode, (float) (round % 3));
        rig.lofi.handlesParameter (lofiBit, (float) (round % 4) * 0.3f);
        rig.gshift.handlesParameter (shiftTune, (float) (round % 25 - 12));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < rig.block; ++i)
                buffer.setSample (ch, i, 0.3f * std::sin ((float) i * 0.05f));
        juce::dsp::AudioBlock<float> view (buffer);
        rig.rack.process (juce::dsp::ProcessContextReplacing<float> (view));
    };

    for (int round = 0; round < 200; ++round)
        play (round);
    EXPECT_EQ (rig.rack.getNumEngines(), 5);

    AllocationCounter::start();
    for (int round = 0; round < 200; ++round)
        play (round);
    EXPECT_EQ (AllocationCounter::stop(), 0);
    EXPECT_TRUE (std::isfinite (buffer.getSample (0, 0)));
}

// The filter, EQ, comb and oscilloscope engines in one rack.
struct FilterChainRig
{
    FilterChainRig()
        : rack (&order, nullptr, &svf, &eq, &formant, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, &comb, &dualComb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, &scope)
    {
        for (auto* m : models())
            m->initialise();
        rack.prepare ({ 48000.0, (juce::uint32) block, 2 });
        sources = juce::dsp::AudioBlock<float> (sourceStorage, 16, (size_t) block);
        scalars = juce::dsp::AudioBlock<float> (scalarStorage, 1, 7);
        sources.clear();
        scalars.clear();
        rack.setModulationBlocks (sources, scalars);
    }

    std::vector<FxDataModelBase*> models() { return { &svf, &eq, &formant, &comb, &dualComb }; }

    static constexpr int block = 480;
    FxRackOrder order;
    FxSvfData svf;
    EqData eq;
    FxFormantData formant;
    FxCombData comb;
    FxDualCombData dualComb;
    juce::TimeSliceThread scopeThread { "Scope Thread" }; // not started: the FIFO fills and drops
    TriggeredScope scope { scopeThread };
    VxRackFx_MainEngine rack;
    juce::HeapBlock<char> sourceStorage, scalarStorage;
    juce::dsp::AudioBlock<float> sources, scalars;
};

TEST (FxRackAllocationTest, FilterCombAndScopeEnginesProcessWithoutAllocating)
{
    FilterChainRig rig;
    for (auto* model : rig.models())
        for (const auto& id : model->parameterIds)
        {
            if (id.endsWith ("_modsrc1"))
                model->handlesParameter (id, 8.0f);
            else if (id.endsWith ("_modsrc2"))
                model->handlesParameter (id, 2.0f);
            else if (id.contains ("_moddep"))
                model->handlesParameter (id, 0.4f);
        }
    rig.dualComb.handlesParameter ("fx_dualcomb_xfb", 1.0f);
    rig.scalars.setSample (0, 1, 0.7f);

    rig.order.setOrderText ("FxChain:150 160 170 180 190 340");
    juce::AudioBuffer<float> buffer (2, FilterChainRig::block);
    const juce::String type ("fx_svf_ftype"), cutoff ("fx_svf_cf"), midGain ("fx_eq3_midgain"), highPass ("fx_eq3_hp"),
                       vowel ("fx_formant_vowel"), combOnOff ("fx_comb_onoff"), eqOnOff ("fx_eq3_onoff");
    auto play = [&] (int round)
    {
        for (int i = 0; i < FilterChainRig::block; ++i)
            rig.sources.setSample (0, i, std::sin ((float) (i + round * FilterChainRig::block) * 0.01f));
        rig.svf.handlesParameter (type, (float) (round % 4));
        rig.svf.handlesParameter (cutoff, (float) (round % 10) * 0.1f);
        rig.eq.handlesParameter (midGain, round % 6 == 0 ? 0.5f : -0.5f);
        rig.eq.handlesParameter (highPass, round % 8 < 4 ? 0.0f : 0.6f);
        rig.formant.handlesParameter (vowel, (float) (round % 5) * 0.2f);
        rig.comb.handlesParameter (combOnOff, round % 7 == 3 ? 0.0f : 1.0f);
        rig.eq.handlesParameter (eqOnOff, round % 11 == 5 ? 0.0f : 1.0f);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.3f, FilterChainRig::block);
        juce::dsp::AudioBlock<float> view (buffer);
        rig.rack.process (juce::dsp::ProcessContextReplacing<float> (view));
    };

    for (int round = 0; round < 200; ++round)
        play (round);
    ASSERT_EQ (rig.rack.getNumEngines(), 6);

    AllocationCounter::start();
    for (int round = 0; round < 200; ++round)
        play (round);
    EXPECT_EQ (AllocationCounter::stop(), 0);
}
} // namespace
