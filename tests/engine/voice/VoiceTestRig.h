#pragma once

#include "engine/voice/SpectrumPeak.h"
#include "engine/voice/TorvinSound.h"
#include "engine/voice/TorvinSynthesiser.h"
#include "engine/voice/TorvinVoice.h"
#include "engine/voice/VoiceModels.h"
#include "models/EnvData.h"
#include "models/FilterData.h"
#include "models/LfoData.h"
#include "models/MacroData.h"
#include "models/MathData.h"
#include "models/OscData.h"
#include "models/SahData.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// A synthesiser with 20 voices and one sound on real global and envelope
// models with its master section, prepared the way the processor
// prepares it. The boost is applied once (as the start-up report does) and
// the amplitude envelope holds at full level; oscillator 1 of the 2OSC + SUB
// engines plays through the filter section. With modulator models the
// synthesiser and the voices also get the LFO, step-sequencer,
// sample-and-hold, math and macro models, so the modulator engines run.
struct VoiceTestRig
{
    int blockSize = 480;

    explicit VoiceTestRig (double sampleRate, int blockSizeIn = 480, bool settle = true, bool modulatorModels = false)
        : blockSize (blockSizeIn),
          models { &global, &osc, &filter, &env,
                   modulatorModels ? &lfo : nullptr, modulatorModels ? &stepSeq : nullptr,
                   modulatorModels ? &sah : nullptr, modulatorModels ? &math : nullptr,
                   modulatorModels ? &macros : nullptr },
          synth (models)
    {
        for (auto& s : global.modSourceMapState)
            s.store (1);
        global.masterBoostChanged.store (true);

        for (auto& e : env.envelopes)
        {
            e.attack.value.store (0.0f);
            e.decay.value.store (0.0f);
            e.sustain.value.store (1.0f);
            e.release.value.store (0.1f);   // about 28 ms
        }

        // Oscillator 1 alone, without the sub.
        osc.units[0].enabled.store (true);
        global.mixerLevels[0].value.store (1.0f);
        global.mixerLevels[2].value.store (0.0f);

        for (int k = 0; k < TorvinSynthesiser::maxVoices; ++k)
            synth.addVoice (new TorvinVoice (k, &synth, models, nullptr));
        synth.addSound (new TorvinSound());

        const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
        synth.prepare (spec);
        synth.setCurrentPlaybackSampleRate (sampleRate);

        globalBlock = juce::dsp::AudioBlock<float> (globalStorage, 11, (size_t) blockSize);
        sourceBlock = juce::dsp::AudioBlock<float> (sourceStorage, 1, 7);
        const auto displayRoom = juce::dsp::AudioBlock<float> (displayStorage, 16, (size_t) blockSize);
        globalBlock.clear();
        sourceBlock.clear();
        displayRoom.clear();
        synth.setGlobalModBlock (globalBlock);
        synth.setMidiSourceBlock (sourceBlock);
        synth.setDisplayModBlock (displayRoom);
        // The display voice's channels as the effects rack reads them.
        displayBlock = synth.getDisplayModChannels();

        for (int k = 0; k < synth.getNumVoices(); ++k)
        {
            auto* v = voice (k);
            v->prepare (spec);
            v->setGlobalModBlock (globalBlock);
            v->setMidiSourceBlock (sourceBlock);
        }

        synth.releaseAllVoices();
        setMode (0, 6);
        buffer.setSize (2, blockSize);

        if (settle)
            renderFor (0.05);   // the master fade-in
    }

    TorvinVoice* voice (int k) { return static_cast<TorvinVoice*> (synth.getVoice (k)); }

    // What the processor does on a voice-count change.
    void setMode (int mode, int voiceNumber)
    {
        synth.releaseAllVoices();
        synth.setUsableVoices (TorvinSynthesiser::usableVoicesFor (mode, voiceNumber));
        synth.setVoiceMode (mode);
        global.voiceMode.store (mode);
        for (int k = 0; k < synth.getNumVoices(); ++k)
            voice (k)->setVoiceMode (mode);
    }

    float render (const juce::MidiBuffer& midi = {})
    {
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, blockSize);
        synth.renderMasterSection (buffer, 0, blockSize);
        return buffer.getMagnitude (0, blockSize);
    }

    float renderFor (double seconds)
    {
        float lastPeak = 0.0f;
        const auto blocks = (int) std::ceil (seconds * synth.getSampleRate() / blockSize);
        for (int i = 0; i < blocks; ++i)
            lastPeak = render();
        return lastPeak;
    }

    void send (const juce::MidiMessage& message, int repeats = 1)
    {
        juce::MidiBuffer midi;
        for (int i = 0; i < repeats; ++i)
            midi.addEvent (message, 0);
        render (midi);
    }

    void noteOn (int note, int velocity = 100) { send (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity)); }
    void noteOff (int note) { send (juce::MidiMessage::noteOff (1, note)); }

    static juce::MidiBuffer notes (int first, int count, bool on)
    {
        juce::MidiBuffer midi;
        for (int n = first; n < first + count; ++n)
            midi.addEvent (on ? juce::MidiMessage::noteOn (1, n, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, n), 0);
        return midi;
    }

    // Voices (any position) whose note is this one.
    int voicesPlaying (int note) const
    {
        int count = 0;
        for (int k = 0; k < synth.getNumVoices(); ++k)
            if (synth.getVoice (k)->getCurrentlyPlayingNote() == note)
                ++count;
        return count;
    }

    int soundingVoices() const { return synth.countSoundingVoices(); }

    float midiSource (int index) const { return sourceBlock.getSample (0, index); }

    // Rising zero crossings of the left channel over the given time.
    int countCrossings (double seconds)
    {
        int crossings = 0;
        float previous = 0.0f;
        const auto blocks = (int) std::lround (seconds * synth.getSampleRate() / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            render();
            for (int s = 0; s < blockSize; ++s)
            {
                const auto sample = buffer.getSample (0, s);
                if (previous < 0.0f && sample >= 0.0f)
                    ++crossings;
                previous = sample;
            }
        }
        return crossings;
    }

    // Frequency of the strongest spectral peak of the left channel over the
    // next 2^15 samples (Hann window, parabolic interpolation), above 20 Hz.
    double peakFrequency()
    {
        constexpr int order = 15, size = 1 << order;
        std::vector<float> left;
        left.reserve ((size_t) size);
        while ((int) left.size() < size)
        {
            render();
            for (int s = 0; s < blockSize && (int) left.size() < size; ++s)
                left.push_back (buffer.getSample (0, s));
        }
        return findSpectrumPeak (left.data(), order, synth.getSampleRate()).hz;
    }

    SynthGlobalData global;
    EnvData env;
    OscData osc;
    FilterData filter;
    LfoData lfo;
    StepSeqData stepSeq;
    SahData sah;
    MathData math;
    MacroData macros;
    VoiceModels models;
    TorvinSynthesiser synth;
    juce::HeapBlock<char> globalStorage, sourceStorage, displayStorage;
    juce::dsp::AudioBlock<float> globalBlock, sourceBlock, displayBlock;
    juce::AudioBuffer<float> buffer;
};
