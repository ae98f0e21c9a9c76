/*
 * Bundles a modulation engine with its data model and a driver that feeds it audio, so tests can
 * set parameters by id and look at the sound that comes out. Construction does all the
 * preparation. After that a test sets values, lets the engine settle on a constant level, then
 * runs a signal through it and measures the result. The signal helpers only read the rig's sample
 * rate and leave the engine untouched.
 */
#pragma once

#include "engine/fx/FxEngineRig.h"
#include "engine/fx/models/FxChorusData.h"
#include "engine/fx/models/FxFlangerData.h"
#include "engine/fx/models/FxFshiftData.h"
#include "engine/fx/models/FxPhaserData.h"
#include "engine/fx/models/FxTrePanData.h"
#include "engine/fx/modulation/VxRackFx_ChorusEngine.h"
#include "engine/fx/modulation/VxRackFx_FlangerEngine.h"
#include "engine/fx/modulation/VxRackFx_FreqShifterEngine.h"
#include "engine/fx/modulation/VxRackFx_PhaserEngine.h"
#include "engine/fx/modulation/VxRackFx_TrePanEngine.h"

#include <complex>
#include <memory>

// One modulation effect (rack types 20 to 24) with its model, prepared like
// the rack host prepares it.
template <typename Engine, typename Model>
struct ModFxRig
{
    explicit ModFxRig (double rate = 48000.0, int block = 256) : rig (rate, block)
    {
        // The model is filled before the engine receives its address, and the engine is attached
        // last because attaching needs it to exist.
        model.initialise();
        engine = std::make_unique<Engine> (&model);
        rig.attach (*engine);
    }

    void set (const juce::String& id, float value) { model.handlesParameter (id, value); }

    // Runs `seconds` of a constant level through the engine.
    void settle (double seconds, float level = 0.0f)
    {
        // A new AudioBuffer is not cleared, so both channels are filled even for level 0.
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), level, b.getNumSamples());
        rig.run (*engine, b);
    }

    juce::AudioBuffer<float> sine (double hz, double seconds, float level, double phase = 0.0) const
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const float v = level * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rig.sampleRate + phase);
            b.setSample (0, i, v);
            b.setSample (1, i, v);
        }
        return b;
    }

    // Amplitude of the component at hz in a channel, over samples from..end.
    double amplitudeAt (const juce::AudioBuffer<float>& b, int channel, double hz, int from) const
    {
        // Single-frequency correlation scaled by 2/N, so a sine of level 0.3 measures 0.3 when the
        // window holds whole cycles. The start index must lie below the buffer length.
        std::complex<double> sum;
        for (int i = from; i < b.getNumSamples(); ++i)
            sum += (double) b.getSample (channel, i)
                 * std::polar (1.0, -juce::MathConstants<double>::twoPi * hz * i / rig.sampleRate);
        return 2.0 * std::abs (sum) / (double) (b.getNumSamples() - from);
    }

    // Members are destroyed in reverse order, so the engine goes first while the model it points
    // to is still alive. Keep it declared last.
    FxEngineRig rig;
    Model model;
    std::unique_ptr<Engine> engine;
};

using ChorusRig = ModFxRig<VxRackFx_ChorusEngine, FxChorusData>;
using FlangerRig = ModFxRig<VxRackFx_FlangerEngine, FxFlangerData>;
using PhaserRig = ModFxRig<VxRackFx_PhaserEngine, FxPhaserData>;
using TrePanRig = ModFxRig<VxRackFx_TrePanEngine, FxTrePanData>;
using ShifterRig = ModFxRig<VxRackFx_FreqShifterEngine, FxFshiftData>;
