/*
 * Sets up whole voices for modulation tests. The constructor switches the LFOs, sequencers and S&H
 * off and renders a little, after which a test turns on what it needs in the models and connects
 * it with route. setExtremeSettings instead turns on everything at once with values at or beyond
 * the ends of their ranges.
 */
#pragma once

#include "engine/voice/VoiceTestRig.h"

#include <cmath>

// Fills the first slot only, so a second call on the same parameter replaces the first route. The
// flags are refreshed last, once source and depth are both in place.
inline void route (vxdsp::ModulatableParam& param, int source, float depth)
{
    param.source1.store (source);
    param.depth1.store (depth);
    param.updateModulationFlags();
}

// A synthesiser with 20 voices on real models of every kind, prepared the
// way the processor prepares it, playing oscillator 1 of the 2OSC engines.
struct ModulatorRig : public VoiceTestRig
{
    explicit ModulatorRig (double sampleRate, int blockSizeIn = 480)
        : VoiceTestRig (sampleRate, blockSizeIn, false, true)
    {
        global.ppqPosition.store (-1.0f);

        // Every modulator starts quiet: switched off until a test wants it.
        for (auto& u : lfo.units)
            u.enabled.store (false);
        for (auto& u : stepSeq.units)
            u.enabled.store (false);
        sah.on.store (false);

        // At 48 kHz this is 2400 samples, five blocks of 480, so the switches above have been
        // through the synthesiser before a test makes its own settings.
        renderFor (0.05);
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
            // Sequencer 2 ends at step 0 although it starts at 31; the other two have a range of
            // the single step 31.
            u.endStep.store (k == 2 ? 0 : 31);
            u.sustainOn.store (true);
            // Both values lie outside the curve, whose positions run from 0 to 1.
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
        // Math units count the macros from 18, so 19 is the one just set to a value that is not a
        // number. In the routes below, 18 and 19 are the two math units instead.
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

    // Releases four notes 20 apart, all at sample 0: 30 gives 30, 50, 70 and 90. The notes have to
    // be started with the same spacing.
    static juce::MidiBuffer notesOff (int first)
    {
        juce::MidiBuffer midi;
        for (int n = 0; n < 4; ++n)
            midi.addEvent (juce::MidiMessage::noteOff (1, first + 20 * n), 0);
        return midi;
    }
};
