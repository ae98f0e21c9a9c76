#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Formulas of the lookup tables that the chorus, flanger, phaser and
// frequency shifter build in their constructors.
class ModFxTables
{
public:
    // Chorus sine over 0..1.25: sin (2 pi (x - floor (x))).
    static float chorusSine (float x) noexcept;
    // Flanger sweep over 0..1: (1 - 2 |x - 0.5|)^1.9.
    static float flangerShape (float x) noexcept;
    // Phaser LFO over 0..1: 2 ((1 - 2 |x - 0.5|)^2.9 - 0.5).
    static float phaserShape (float x) noexcept;
    // Shifter oscillator: cos (2 pi u), u = x - 0.25 wrapped into 0..1 (a sine).
    static float shifterSine (float x) noexcept;
    // Shifter oscillator: cos (2 pi x).
    static float shifterCosine (float x) noexcept;

    static constexpr int chorusPoints = 128;
    static constexpr int flangerPoints = 128;
    static constexpr int phaserPoints = 256;
    static constexpr int shifterPoints = 1024;

    static void buildChorusSine (juce::dsp::LookupTableTransform<float>& table);
    static void buildFlangerShape (juce::dsp::LookupTableTransform<float>& table);
    static void buildPhaserShape (juce::dsp::LookupTableTransform<float>& table);
    static void buildShifterSine (juce::dsp::LookupTableTransform<float>& table);
    static void buildShifterCosine (juce::dsp::LookupTableTransform<float>& table);
};
} // namespace vxdsp
