#pragma once

#include <juce_dsp/juce_dsp.h>

// The few curves the oscillator engines read, built once per process and
// shared through juce::SharedResourcePointer. Each table stores f at N evenly
// spaced points of its domain (both ends included, NaN stored as 0) and
// interpolates linearly between them.
class OscCurveTables
{
public:
    OscCurveTables();

    using Table = juce::dsp::LookupTableTransform<float>;

    // Level and pan curves.
    Table sqrtCurve;    // sqrt(x) over 0..1, 128 points
    Table levelCurve;   // x^1.65 over 0..1, 128 points
    Table glideCurve;   // 3.5 (64^x - 1) / 63 over 0..1, 128 points
    Table sineCurve;    // sin(2 pi x) over 0..1, 128 points

    // Modulation depth curves over 0..1, 128 points.
    Table depthCurve0;  // 3x^2.3 - 2x^3.3
    Table depthCurve1;  // 3x^3.1 - 2x^4.5

    const Table& depthCurve (int index) const noexcept { return index == 1 ? depthCurve1 : depthCurve0; }

    JUCE_DECLARE_NON_COPYABLE (OscCurveTables)
};
