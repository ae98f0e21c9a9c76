#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

struct ModulatableParam;
class SharedSCurveTables;

// Modulation source numbers and where their values live:
//  - sources 1..7 (MIDI sources) are sample (source - 1) of a 1 x 7 source
//    value block;
//  - sources 8..23 (signal sources) are channel (source - 8) of a 16-channel
//    modulation-channel block;
//  - sources 1..17 show in modulationDisplay slot (source - 1).
namespace ModSource
{
enum : int
{
    none = 0,
    pitchBend = 1,
    modWheel = 2,
    pressure = 3,
    velocity = 4,
    keyTrack = 5,
    alternate = 6,
    random = 7,
    lfo1 = 8,
    lfo2 = 9,
    sampleAndHold = 10,
    stepSeqMenv1 = 11,
    stepSeqMenv2 = 12,
    stepSeqMenv3 = 13,
    env1 = 14,
    env2 = 15,
    env3 = 16,
    env4 = 17,
    math1 = 18,
    math2 = 19,
    macro1 = 20,
    macro2 = 21,
    macro3 = 22,
    macro4 = 23
};

constexpr int numSources = 24;         // 0..23
constexpr int numSourceValues = 7;     // sources 1..7
constexpr int firstSignalSource = 8;
constexpr int numModChannels = 16;     // sources 8..23
constexpr int numGlobalModChannels = 11; // shared units 0..5, macros 6..9
constexpr int numDisplaySlots = 19;

// Sample index in the source value block (0..6), or -1.
constexpr int valueIndex (int source) noexcept { return source >= 1 && source <= 7 ? source - 1 : -1; }

// Channel in the 16-channel modulation block (0..15), or -1.
constexpr int channelIndex (int source) noexcept { return source >= 8 && source <= 23 ? source - 8 : -1; }

// Slot of modulationDisplay (0..16), or -1 for sources without a display.
constexpr int displaySlot (int source) noexcept { return source >= 1 && source <= 17 ? source - 1 : -1; }

// Source numbers from the parameters kept inside 0..23.
constexpr int clampSource (int source) noexcept { return source < 0 ? 0 : (source > 23 ? 23 : source); }

// "PB", "MW", ..., "MACRO4" for 1..23; empty for anything else.
const char* shortName (int source) noexcept;

// The source number of a short name, 0 when unknown.
int fromShortName (const juce::String& name) noexcept;

// Values of the MIDI sources as the source value block holds them.
inline float pitchBendValue (int wheel) noexcept { return (float) (wheel - 8192) * 0.00012207f; }
inline float controllerValue (int value) noexcept { return (float) value / 128.0f; }
inline float velocityValue (int midiVelocity) noexcept { return (float) midiVelocity / 127.0f; }
inline float keyTrackValue (int note) noexcept { return (float) (note - 64) / 64.0f; }
} // namespace ModSource

// Block-rate modulation amount of a parameter's two slots:
// depth1 x value (source1) + depth2 x value (source2), clamped to
// -0.999999 .. 0.999999. A source 1..7 reads its sample of sourceValues; a
// source 8..23 the maximum of its channel over modBlock. A source 0 or a depth
// of 0 contributes nothing. Depths arrive already shaped by the caller.
float getModulationAmount (const juce::dsp::AudioBlock<const float>& modBlock,
                           const juce::dsp::AudioBlock<const float>& sourceValues,
                           int source1, float depth1,
                           int source2, float depth2) noexcept;

float getModulationAmount (const juce::dsp::AudioBlock<float>& modBlock,
                           const juce::dsp::AudioBlock<float>& sourceValues,
                           int source1, float depth1,
                           int source2, float depth2) noexcept;

// The value of one slot (depth x source value), unclamped; 0 for an empty slot.
float getModulationSlotValue (const juce::dsp::AudioBlock<const float>& modBlock,
                              const juce::dsp::AudioBlock<const float>& sourceValues,
                              int source, float depth) noexcept;

// The amount of a modulatable parameter's slots with both depths shaped
// through S-curve `depthCurve` (shapeModDepth); 0 when the parameter is not
// modulated.
float getModulationAmount (const juce::dsp::AudioBlock<float>& modBlock,
                           const juce::dsp::AudioBlock<float>& sourceValues,
                           const ModulatableParam& param,
                           const SharedSCurveTables& sCurves,
                           int depthCurve = 0) noexcept;

// value + getModulationAmount (param ...) when modulated, else the plain value.
float getModulatedValue (const juce::dsp::AudioBlock<float>& modBlock,
                         const juce::dsp::AudioBlock<float>& sourceValues,
                         const ModulatableParam& param,
                         const SharedSCurveTables& sCurves,
                         int depthCurve = 0) noexcept;
} // namespace vxdsp
