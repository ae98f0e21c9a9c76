#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp { struct ModulatableParam; }
namespace vxdsp { struct LfoPhasor; }
namespace vxdsp { class SharedCurveTables; }
namespace vxdsp { class SharedSCurveTables; }
class SynthGlobalData;

// How the oscillator engines apply the shared modulation helpers.
namespace oscmod
{
// The curves of SharedCurveTables the oscillator engines read.
enum Curve : int
{
    sqrtCurve = 0,  // equal-power pan
    levelCurve = 2, // level
    glideCurve = 7, // glide time
    sineCurve = 8   // vibrato sine
};

// The modulation amount of a parameter's two slots with both depths shaped by
// S-curve `depthCurve`, taking the block maximum of a signal source over the
// first numSamples samples of modBlock only; 0 when not modulated.
float modulationOf (const vxdsp::ModulatableParam& param, const vxdsp::SharedSCurveTables& sCurves, int depthCurve,
                    const juce::dsp::AudioBlock<float>& modBlock,
                    const juce::dsp::AudioBlock<float>& noteSources, int numSamples) noexcept;

// Adds the active slots of a parameter (bit 0 slot 1, bit 1 slot 2 of its slot
// mask) to block, with depths shaped by S-curve `depthCurve`.
void addModSlots (juce::dsp::AudioBlock<float>& block, const vxdsp::ModulatableParam& param,
                  const vxdsp::SharedSCurveTables& sCurves,
                  const juce::dsp::AudioBlock<float>& noteSources,
                  const juce::dsp::AudioBlock<float>& modBlock, int depthCurve = 0) noexcept;

// Per-sample mixer gains of one oscillator into channels 0 (left) and 1
// (right) of gains: levelCurve (clamped level + modulation) x levelScale x
// sqrt (1 - pan) and x sqrt (pan), the pan clamped to 1e-8..1 when modulated.
// pans is two-channel work storage. Returns the largest gain of the block.
float computeMixerGains (juce::dsp::AudioBlock<float>& gains, juce::dsp::AudioBlock<float>& pans,
                         const vxdsp::ModulatableParam& level, const vxdsp::ModulatableParam& pan, float levelScale,
                         const vxdsp::SharedCurveTables& curves, const vxdsp::SharedSCurveTables& sCurves,
                         const juce::dsp::AudioBlock<float>& modBlock,
                         const juce::dsp::AudioBlock<float>& noteSources, int numSamples) noexcept;

// The gains computeMixerGains fills its blocks with when neither level nor pan
// is modulated; false (left, right untouched) when one of them is.
bool steadyMixerGains (const vxdsp::ModulatableParam& level, const vxdsp::ModulatableParam& pan, float levelScale,
                       const vxdsp::SharedCurveTables& curves, float& left, float& right) noexcept;

// What fillVibratoLfo leaves in its block: the wave, the phases, or nothing
// anyone reads (the phasor still moves on as it would for the others).
enum class VibratoFill { wave, phases, none };

// The voice's vibrato LFO for one block: the phasor takes the synthesiser's
// vibrato rate, its phase ramp fills channel 0 of vibratoLfo and the sine
// curve turns it into sin (2 pi phase).
void fillVibratoLfo (vxdsp::LfoPhasor& vibratoPhase, juce::dsp::AudioBlock<float>& vibratoLfo,
                     const vxdsp::SharedCurveTables& curves, const SynthGlobalData& globalData,
                     int numSamples, VibratoFill fill = VibratoFill::wave) noexcept;
} // namespace oscmod
