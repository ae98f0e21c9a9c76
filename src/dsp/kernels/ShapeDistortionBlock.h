#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// The distortion waveshaper: a fast arctangent blended with two sine folds
// (weighted towards the folds near 0), the second fold mixed in by `mix`;
// output clamped to -0.26..0.26. Runs in place on the first numSamples of
// every channel of the block.
void shapeDistortionBlock (const juce::dsp::AudioBlock<float>& block, float mix, int numSamples) noexcept;

// The curve for one sample.
float shapeDistortionSample (float x, float mix) noexcept;
} // namespace vxdsp
