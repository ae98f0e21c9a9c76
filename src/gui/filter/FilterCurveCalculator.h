#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_graphics/juce_graphics.h>

#include "dsp/tables/SharedSCurveTables.h"
#include "models/FilterData.h"

#include <array>
#include <vector>

// Magnitude response of one filter unit as a closed path: the unit's filter
// rebuilt from its published display values at a fixed 44100 Hz, evaluated on
// a 256-point log grid from 20 Hz to 22 kHz.
class FilterCurveCalculator
{
public:
    enum class Stage { lowPass2, bandPass2, highPass2, lowPass1, highPass1 };

    static constexpr int gridSize = 256;
    static constexpr double sampleRate = 44100.0;

    FilterCurveCalculator();

    // Rebuilds the stage coefficients when any of the four values changed.
    void update (const FilterDisplayValues& values);
    // Writes the curve for an area of this size; leaves `out` as it was when
    // no valid first stage exists.
    void buildPath (juce::Rectangle<float> area, juce::Path& out);

    static void appendFilterStageCoefficients (std::vector<float>& list, Stage kind, float frequency, float q);
    // Cutoff position 0..1 to Hz (25 Hz .. 19900 Hz).
    static float frequencyFor (float cutoffPosition) noexcept;
    float qFor (float resonance) const noexcept;
    // Level in dB (-24 .. 27.57) to a y position within a height of h.
    static float yForMagnitude (float magnitude, float h) noexcept;

    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> curves;
    FilterDisplayValues last { 0, 0.0f, 0.0f, 0 };
    std::vector<float> stage1, stage2;
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients;
    std::array<double, gridSize> frequencies {};
    std::array<double, gridSize> magnitudes {};
    bool busy = false;
    juce::CriticalSection lock;

private:
    JUCE_DECLARE_NON_COPYABLE (FilterCurveCalculator)
};
