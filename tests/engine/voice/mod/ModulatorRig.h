#pragma once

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

#include <cmath>

inline void route (ModulatableParam& param, int source, float depth)
{
    param.source1.store (source);
    param.depth1.store (depth);
    param.updateModulationFlags();
}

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

    // Every modulator on at extreme or invalid settings, routed to the
    // oscillator and the mixer.
    void setExtremeSettings (int trigger)
    {
        global.bpm.store (999.0f);
        global.ppqPosition.store (12345.5f);

        for (int k = 0; k < 2; ++k)
        {
            auto& u = lfo.units[k];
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
            auto& u = stepSeq.units[k];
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
            global.stepSeqModes[k].store (k % 2);
        }
        sah.on.store (true);
        sah.trigger.store (trigger);
        sah.rate.store (1.0f);
        sah.mode.store (1);
        sah.smooth.store (1.0f);
        sah.retrigger.store (true);
        sah.bipolar.store (true);
        macros.macroValues[0].store (1.0f);
        macros.macroValues[1].store (std::nanf (""));
        math.mathUnits[0].source1.store (8);
        math.mathUnits[0].source2.store (19);
        math.mathUnits[1].source1.store (21);
        math.mathUnits[1].source2.store (13);
        math.mathUnits[1].operation.store (2);
        math.updateActiveFlag (0);
        math.updateActiveFlag (1);

        route (osc.units[0].tune, 8, 1.0f);
        route (osc.units[0].fine, 12, -1.0f);
        route (osc.units[0].detune, 19, 1.0f);
        route (osc.units[0].pulseWidth, 10, 1.0f);
        route (osc.units[0].waveMorph, 18, 1.0f);
        route (global.mixerLevels[0], 11, -1.0f);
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
