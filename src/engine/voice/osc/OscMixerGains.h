#pragma once

#include <juce_dsp/juce_dsp.h>

struct ModulatableParam;
class SharedCurveTables;
class SharedSCurveTables;

namespace oscmod
{
// Per-sample left/right output gains of one mixer level and pan:
// left = level^1.65 x sqrt (1 - pan), right = level^1.65 x sqrt (pan), with
// level and pan each plus their active modulation slots (audio rate) and
// limited to 1e-8..1. gains and pans need two channels of numSamples; pans
// is scratch. Returns true when some gain exceeds 1e-6.
bool buildMixerGains (juce::dsp::AudioBlock<float>& gains, juce::dsp::AudioBlock<float>& pans,
                      const ModulatableParam& level, const ModulatableParam& pan,
                      const SharedCurveTables& curves, const SharedSCurveTables& sCurves,
                      const juce::dsp::AudioBlock<float>& modBlock,
                      const juce::dsp::AudioBlock<float>& noteSources, int numSamples) noexcept;
} // namespace oscmod
