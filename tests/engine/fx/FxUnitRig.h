#pragma once

#include "engine/fx/FxEngineRig.h"

#include <functional>
#include <memory>

// One effect engine with its own data model, attached like the rack host does.
template <typename Model, typename Engine>
struct FxUnitRig
{
    explicit FxUnitRig (double rate = 48000.0, int block = 256) : rig (rate, block)
    {
        model.initialise();
        engine = std::make_unique<Engine> (&model);
    }

    void set (const char* id, float value) { model.handlesParameter (id, value); }
    void start() { rig.attach (*engine); }
    void run (juce::AudioBuffer<float>& buffer) { rig.run (*engine, buffer); }

    // A stereo buffer of `seconds` whose samples come from f (channel, index).
    juce::AudioBuffer<float> make (double seconds, const std::function<float (int, int)>& f) const
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, f (ch, i));
        return b;
    }

    // Runs `seconds` of a constant level on both channels and returns the result.
    juce::AudioBuffer<float> runConstant (double seconds, float left, float right)
    {
        auto b = make (seconds, [=] (int ch, int) { return ch == 0 ? left : right; });
        run (b);
        return b;
    }

    FxEngineRig rig;
    Model model;
    std::unique_ptr<Engine> engine;
};
