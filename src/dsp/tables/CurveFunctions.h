#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

class SharedSCurveTables;

// (20^x - 1) / 19 through a [4/4] Pade approximation of exp, in single
// precision. No clamping: far outside 0..1 the rational approximation is
// returned, not 20^x.
float exp20Curve (float x) noexcept;

// Odd-symmetric clamped lookup: 0 for 0 (and for NaN), table(x) for x > 0,
// -table(|x|) for x < 0.
float lookupSymmetric (const juce::dsp::LookupTableTransform<float>& table, float x) noexcept;

// Shapes a modulation depth through float curve 0..4 of the S-curve bank,
// keeping its sign; 0 stays 0. Any other curve index returns the depth as is.
float shapeModDepth (const SharedSCurveTables& sCurves, float depth, int curve) noexcept;
} // namespace vxdsp
