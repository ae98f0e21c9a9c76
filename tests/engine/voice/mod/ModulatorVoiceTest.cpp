#include "engine/fx/host/FxRackOrder.h"
#include "engine/fx/host/VxRackFx_MainEngine.h"
#include "engine/voice/TorvinSound.h"
#include "engine/voice/TorvinSynthesiser.h"
#include "engine/voice/TorvinVoice.h"
#include "models/EnvData.h"
#include "models/FilterData.h"
#include "models/LfoData.h"
#include "models/MacroData.h"
#include "models/MathData.h"
#include "models/OscData.h"
#include "models/SahData.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A synthesiser with 20 voices on real models of every kind, prepared the
// way the processor prepares it, playing oscillator 1 of the 2OSC engines.
struct ModulatorRig
{
    explicit ModulatorRig (double sampleRate, int blockSizeIn = 480)
        : blockSize (blockSizeIn),
          rack (&order, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr),
          synth (&global, &osc, &filter, &lfo, &stepSeq, &sah, &macros, &rack)
    {
        for (auto& s : global.modSourceMapState)
            s.store (1);
        global.masterBoostChanged.store (true);
        global.ppqPosition.store (-1.0f);

        for (auto& e : env.envelopes)
        {
            e.attack.value.store (0.0f);
            e.decay.value.store (0.0f);
            e.sustain.value.store (1.0f);
            e.release.value.store (0.1f);
        }

        osc.units[0].enabled.store (true);
        global.mixerLevels[0].value.store (1.0f);
        global.mixerLevels[2].value.store (0.0f);

        // Every modulator starts quiet: switched off until a test wants it.
        for (auto& u : lfo.units)
            u.enabled.store (false);
        for (auto& u : stepSeq.units)
            u.enabled.store (false);
        sah.on.store (false);

        for (int k = 0; k < TorvinSynthesiser::maxVoices; ++k)
            synth.addVoice (new TorvinVoice (k, &synth, &global, &osc, &filter, &env, &lfo, &stepSeq, &sah, &math, nullptr));
        synth.addSound (new TorvinSound());

        const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
        rack.prepare (spec);
        synth.prepare (spec);
        synth.setCurrentPlaybackSampleRate (sampleRate);

        globalBlock = juce::dsp::AudioBlock<float> (globalStorage, 11, (size_t) blockSize);
        sourceBlock = juce::dsp::AudioBlock<float> (sourceStorage, 1, 7);
        displayBlock = juce::dsp::AudioBlock<float> (displayStorage, 16, (size_t) blockSize);
        globalBlock.clear();
        sourceBlock.clear();
        displayBlock.clear();
        synth.setGlobalModBlock (globalBlock);
        synth.setMidiSourceBlock (sourceBlock);
        synth.setDisplayModBlock (displayBlock);

        for (int k = 0; k < synth.getNumVoices(); ++k)
        {
            auto* v = static_cast<TorvinVoice*> (synth.getVoice (k));
            v->prepare (spec);
            v->setGlobalModBlock (globalBlock);
            v->setMidiSourceBlock (sourceBlock);
        }

        synth.releaseAllVoices();
        synth.setUsableVoices (TorvinSynthesiser::usableVoicesFor (0, 6));
        buffer.setSize (2, blockSize);
        renderFor (0.05);
    }

    void render (const juce::MidiBuffer& midi = {})
    {
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, blockSize);
    }

    void renderFor (double seconds)
    {
        const auto blocks = (int) std::ceil (seconds * synth.getSampleRate() / blockSize);
        for (int i = 0; i < blocks; ++i)
            render();
    }

    void noteOn (int note)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        render (midi);
    }

    void noteOff (int note)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        render (midi);
    }

    static juce::MidiBuffer notesOff (int first)
    {
        juce::MidiBuffer midi;
        for (int n = 0; n < 4; ++n)
            midi.addEvent (juce::MidiMessage::noteOff (1, first + 20 * n), 0);
        return midi;
    }

    // Rising zero crossings of the left channel over the next stretch.
    int crossings (double seconds)
    {
        int count = 0;
        float previous = 0.0f;
        const auto blocks = (int) std::lround (seconds * synth.getSampleRate() / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            render();
            for (int s = 0; s < blockSize; ++s)
            {
                const float x = buffer.getSample (0, s);
                count += previous < 0.0f && x >= 0.0f ? 1 : 0;
                previous = x;
            }
        }
        return count;
    }

    int blockSize;
    SynthGlobalData global;
    EnvData env;
    OscData osc;
    FilterData filter;
    LfoData lfo;
    StepSeqData stepSeq;
    SahData sah;
    MathData math;
    MacroData macros;
    FxRackOrder order;
    VxRackFx_MainEngine rack;
    TorvinSynthesiser synth;
    juce::HeapBlock<char> globalStorage, sourceStorage, displayStorage;
    juce::dsp::AudioBlock<float> globalBlock, sourceBlock, displayBlock;
    juce::AudioBuffer<float> buffer;
};

void route (ModulatableParam& param, int source, float depth)
{
    param.source1.store (source);
    param.depth1.store (depth);
    param.updateModulationFlags();
}
} // namespace

TEST (ModulatorVoice, LfoOnOscillatorPitchBendsTheRenderedNote)
{
    struct Case
    {
        const char* name;
        bool routed;
        int trigger;   // 0 per voice, 1 shared
    };
    const Case cases[] = { { "per voice", true, 0 }, { "shared", true, 1 }, { "not routed", false, 0 } };

    for (const auto& c : cases)
    {
        ModulatorRig rig (48000.0);
        auto& u = rig.lfo.units[0];
        u.enabled.store (true);
        u.wave.store (0);          // "Sin": 0 at the cycle's start, 1 half-way
        u.sync.store (1);
        u.rate.store (0.4f);       // one bar at 120 bpm: 2 s
        u.retrigger.store (true);
        u.triggerMode.store (c.trigger);
        if (c.routed)
            route (rig.osc.units[0].tune, 8, 1.0f);   // LFO1, up to +12 semitones

        rig.render();   // the shared flags follow the trigger mode
        rig.noteOn (57);
        const int start = rig.crossings (0.1);
        rig.renderFor (0.85);
        const int middle = rig.crossings (0.1);   // around 1 s: the LFO's peak

        if (c.routed)
            EXPECT_NEAR ((double) middle / start, 2.0, 0.15) << c.name << ": " << start << " then " << middle;
        else
            EXPECT_NEAR (middle, start, 1) << c.name;
    }
}

TEST (ModulatorVoice, EveryModulatorReachesTheVoiceBlock)
{
    for (const int trigger : { 0, 1 })
    {
        ModulatorRig rig (48000.0);
        rig.lfo.units[1].enabled.store (true);
        rig.lfo.units[1].offset.store (1.0f);              // LFO2: constant 1
        rig.lfo.units[1].triggerMode.store (trigger);
        rig.sah.on.store (true);
        rig.sah.offset.store (0.0f);                        // S&H: held at 1e-8
        rig.sah.trigger.store (trigger);
        auto& seq = rig.stepSeq.units[0];
        seq.enabled.store (true);
        seq.triggerMode.store (trigger);
        for (auto& v : seq.stepValues)
            v.store (0.3f);                                 // SEQ1: 0.3
        rig.macros.macroValues[0].store (-0.5f);
        rig.math.mathUnits[0].source1.store (9);            // LFO2
        rig.math.mathUnits[0].source2.store (18);           // x Macro1
        rig.math.updateActiveFlag (0);

        rig.render();
        rig.noteOn (60);
        rig.render();

        const auto& d = rig.displayBlock;
        const int last = rig.blockSize - 1;
        EXPECT_EQ (d.getSample (1, last), 1.0f) << "LFO2, trigger " << trigger;
        EXPECT_NEAR (d.getSample (2, last), 1.0e-8f, 1.0e-9f) << "S&H, trigger " << trigger;
        EXPECT_EQ (d.getSample (3, last), 0.3f) << "SEQ1, trigger " << trigger;
        EXPECT_EQ (d.getSample (12, last), -0.5f) << "Macro1, trigger " << trigger;
        EXPECT_EQ (d.getSample (10, last), -0.5f) << "MATH1 = LFO2 x Macro1, trigger " << trigger;
        EXPECT_EQ (rig.global.modulationDisplay[8].load(), 1.0f);
        EXPECT_EQ (rig.global.modulationDisplay[10].load(), 0.3f);
    }
}

TEST (ModulatorVoice, MultiPointEnvelopeReleasesWithTheNote)
{
    for (const int trigger : { 0, 1 })
    {
        ModulatorRig rig (48000.0);
        rig.global.stepSeqModes[2].store (1);
        auto& u = rig.stepSeq.units[2];
        u.enabled.store (true);
        u.triggerMode.store (trigger);
        u.rate.store (1.0f);          // 0.1 s curve
        u.retrigger.store (true);
        u.sustainOn.store (true);
        u.sustainPos.store (0.5f);
        std::vector<float> ramp (1024);
        for (int i = 0; i < 1024; ++i)
            ramp[(size_t) i] = (float) i / 1023.0f;
        rig.stepSeq.replaceEnvelopeTable (ramp.data(), 1024, 2);

        rig.render();
        rig.noteOn (60);
        rig.renderFor (0.2);
        EXPECT_NEAR (rig.displayBlock.getSample (5, 0), 0.5f, 0.01f) << "held at the sustain point, trigger " << trigger;

        rig.noteOff (60);
        rig.renderFor (0.1);
        EXPECT_NEAR (rig.displayBlock.getSample (5, 0), 0.99f, 0.01f) << "played to the end, trigger " << trigger;
    }
}

TEST (ModulatorVoice, ExtremeSettingsStayFiniteAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const int trigger : { 0, 1 })
        {
            ModulatorRig rig (rate, 512);
            rig.global.bpm.store (999.0f);
            rig.global.ppqPosition.store (12345.5f);

            for (int k = 0; k < 2; ++k)
            {
                auto& u = rig.lfo.units[k];
                u.enabled.store (true);
                u.triggerMode.store (trigger);
                u.wave.store (k == 0 ? 6 : 7);
                u.sync.store (k == 0 ? 0 : 3);
                u.rate.store (1.0f);
                u.saturate.store (true);
                u.square.store (true);
                u.bipolar.store (true);
                u.level.store (1.0f);
                u.retrigger.store (true);
                u.fade.store (1.0e-3f);
                u.phase.store (2.0f);
            }
            for (int k = 0; k < 3; ++k)
            {
                auto& u = rig.stepSeq.units[k];
                u.enabled.store (true);
                u.triggerMode.store (trigger);
                u.rate.store (k == 0 ? 1.0f : std::nanf (""));
                u.sync.store (k);
                u.shuffle.store (k == 0 ? 1.0f : 0.0f);
                u.smooth.store (k == 1 ? 1.0f : 1.0e-3f);
                u.direction.store (k + 3);
                u.startStep.store (31);
                u.endStep.store (k == 2 ? 0 : 31);
                u.sustainOn.store (true);
                u.sustainPos.store (k == 0 ? -5.0f : 5.0f);
                u.retrigger.store (k != 1);
                u.oneShot.store (true);
                rig.global.stepSeqModes[k].store (k % 2);
            }
            rig.sah.on.store (true);
            rig.sah.trigger.store (trigger);
            rig.sah.rate.store (1.0f);
            rig.sah.mode.store (1);
            rig.sah.smooth.store (1.0f);
            rig.sah.retrigger.store (true);
            rig.sah.bipolar.store (true);
            rig.macros.macroValues[0].store (1.0f);
            rig.macros.macroValues[1].store (std::nanf (""));
            rig.math.mathUnits[0].source1.store (8);
            rig.math.mathUnits[0].source2.store (19);
            rig.math.mathUnits[1].source1.store (21);
            rig.math.mathUnits[1].source2.store (13);
            rig.math.mathUnits[1].operation.store (2);
            rig.math.updateActiveFlag (0);
            rig.math.updateActiveFlag (1);

            route (rig.osc.units[0].tune, 8, 1.0f);
            route (rig.osc.units[0].fine, 12, -1.0f);
            route (rig.osc.units[0].detune, 19, 1.0f);
            route (rig.osc.units[0].pulseWidth, 10, 1.0f);
            route (rig.osc.units[0].waveMorph, 18, 1.0f);
            route (rig.global.mixerLevels[0], 11, -1.0f);

            bool finite = true;
            for (int round = 0; round < 6 && finite; ++round)
            {
                juce::MidiBuffer midi;
                for (int n = 0; n < 4; ++n)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 30 + 20 * n + round, (juce::uint8) 127), n * 7);
                rig.render (midi);
                for (int b = 0; b < 20 && finite; ++b)
                {
                    rig.render();
                    for (int c = 0; c < 2; ++c)
                        for (int s = 0; s < rig.blockSize; ++s)
                            finite = finite && std::isfinite (rig.buffer.getSample (c, s));
                    for (int c = 0; c < 16; ++c)
                        for (int s = 0; s < rig.blockSize; ++s)
                            finite = finite && std::isfinite (rig.displayBlock.getSample (c, s));
                }
                rig.render (ModulatorRig::notesOff (30 + round));
            }
            EXPECT_TRUE (finite) << rate << " Hz, trigger " << trigger;
        }
    }
}
