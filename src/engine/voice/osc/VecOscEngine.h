#pragma once

#include "engine/voice/osc/OscGainBlocks.h"
#include "dsp/smoothing/StereoOnePoleSmoother.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "dsp/kernels/SineLfoFill.h"
#include "dsp/kernels/PolyphaseDownsampler.h"
#include "dsp/kernels/ZeroedMemory.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/osc/OscPitchCore.h"
#include "engine/voice/osc/WavetableLevelReader.h"
#include "engine/voice/osc/OscRenderContext.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

class OscData;
class SynthGlobalData;
namespace vxdsp { struct ModulatableParam; }

// The "Vec OSC" mode for one voice: four units, each reading one user
// wavetable at twice the voice's rate, mixed by a point on a square (XY
// parameters or a five-point path, optionally circled by a rotary motion).
// Unit K plays into pair K of the voice's oscillator block.
class VecOscEngine : public OscGainBlocks
{
public:
    static constexpr int numUnits = 4;
    static constexpr int numPathPoints = 5;
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    explicit VecOscEngine (OscData* oscData);
    VecOscEngine (OscData* oscData, juce::int64 randomSeed);

    void prepare (const juce::dsp::ProcessSpec& spec);

    void startNote (const SynthGlobalData& globalData, float note, float previousNote, double tuningRatio) noexcept;
    void startLegatoNote (const SynthGlobalData& globalData, float note, float previousNote, double tuningRatio) noexcept;

    void setTuningRatio (double ratio) noexcept;
    OscPitchCore& getPitchCore (int unit) noexcept { return cores[juce::jlimit (0, numUnits - 1, unit)]; }

    // output: the voice's oscillator block, of which channels 0-7 are written.
    // monoScratch (one channel), stereoScratch (two) and the context's
    // vibrato block (the voice's base-rate one) must hold n samples but are
    // not read: the high-rate work space is the engine's own.
    void renderBlock (WavetableLevelReader* readers, juce::dsp::AudioBlock<float> output,
                      juce::dsp::AudioBlock<float> monoScratch, juce::dsp::AudioBlock<float> stereoScratch,
                      const OscRenderContext& context) noexcept;

    // renderBlock in stages: beginBlock renders the high-rate waves, the
    // pending downsamplers (getPendingDownsamplers; none where beginBlock
    // filtered the waves down as it read them) filter them down into their
    // outputs, then endBlock mixes the units.
    void beginBlock (WavetableLevelReader* readers, juce::dsp::AudioBlock<float> output,
                     juce::dsp::AudioBlock<float> monoScratch, juce::dsp::AudioBlock<float> stereoScratch,
                     const OscRenderContext& context) noexcept;
    // Writes up to numUnits downsamplers and their outputs; returns how many.
    int getPendingDownsamplers (vxdsp::PolyphaseDownsampler** downsamplers, float** outs) noexcept;
    int getPendingLength() const noexcept { return pendingLength; }
    void endBlock() noexcept;

    // The mixing law: weights of units 1..4 for the point (x, y).
    void mixWeightsFor (float x, float y, float* weights) const noexcept;
    // Weights at once from the unmodulated XY parameters.
    void resetMixFromXy (const SynthGlobalData& globalData) noexcept;

    float getMixWeight (int unit) const noexcept { return mixWeights[juce::jlimit (0, 3, unit)].getTargetValue(); }
    float getCurrentMixWeight (int unit) const noexcept { return mixWeights[juce::jlimit (0, 3, unit)].getCurrentValue(); }
    float getUnitPhase (int unit) const noexcept { return unitPhases[juce::jlimit (0, 3, unit)]; }
    float getUnitIncrement (int unit) const noexcept { return unitIncrements[juce::jlimit (0, 3, unit)]; }
    float getPathPosition() const noexcept { return pathPosition; }
    int getPathFromPoint() const noexcept { return pathFromPoint; }
    int getPathToPoint() const noexcept { return pathToPoint; }
    int getPathSegmentCounter() const noexcept { return pathSegmentCounter; }
    int getPathSamplesLeft() const noexcept { return pathSamplesLeft; }
    float getPathSegmentSeconds() const noexcept { return pathSegmentSeconds; }
    bool isPathBackward() const noexcept { return pathBackward; }
    float getRotationPhase() const noexcept { return rotationLfo.phase; }
    // The last mixing point (after rotation and clamps).
    float getLastX() const noexcept { return lastX; }
    float getLastY() const noexcept { return lastY; }

private:
    using Block = juce::dsp::AudioBlock<float>;

    float modulatedValue (const vxdsp::ModulatableParam& p, int n) const noexcept;
    void setMixTargets (float x, float y) noexcept;
    void updateXyMix (const SynthGlobalData& globalData, int n) noexcept;
    void runPathStep (const SynthGlobalData& globalData, int n) noexcept;
    void startPathSegment (const SynthGlobalData& globalData, int counter, bool wrap, int n) noexcept;
    void startFirstPathSegment (const SynthGlobalData& globalData) noexcept;
    // Starts a path segment of this length from position 0.
    void beginPathSegment (float seconds) noexcept;
    float segmentSeconds (const SynthGlobalData& globalData, int timeIndex, bool modulate, int n) const noexcept;
    float modulatePathTime (const SynthGlobalData& globalData, int n) const noexcept;
    void updatePathSegmentTime (const SynthGlobalData& globalData, int n) noexcept;
    void updatePathMix (const SynthGlobalData& globalData, float px, float py, int n) noexcept;
    void computeRotationOffset (const SynthGlobalData& globalData, int n, float& dx, float& dy) noexcept;
    float computeRotationRate (const SynthGlobalData& globalData, int n, float& halfWidth) const noexcept;
    // Fills the gain block's two channels, or returns true with one pair for
    // the whole block.
    bool computeUnitGains (const SynthGlobalData& globalData, int unit, int n, float& left, float& right) noexcept;

    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curveTables;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurveTables;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    float sampleRate = 44100.0f;
    float inverseFactor = 0.5f;
    juce::Random random;

    float unitPhases[numUnits] {};
    float unitIncrements[numUnits] {};
    Ramp mixWeights[numUnits];

    bool pathBackward = false;
    int pathTimeIndex = 0;
    bool pathTimeRecheck = false;
    int pathFromPoint = 0;
    int pathToPoint = 0;
    float pathSegmentSeconds = -1.0f;
    float pathPosition = 0.0f;
    float pathEndPosition = 1.0f;
    int pathSamplesLeft = 0;
    float pathStep = 0.0f;
    int pathSegmentLength = 0;
    int pathSegmentCounter = 0;

    vxdsp::LfoPhasor rotationLfo;
    float lastX = 0.5f, lastY = 0.5f;

    const juce::dsp::LookupTableTransform<float>& xyCurve;
    const juce::dsp::LookupTableTransform<float>& rotationCosTable;
    const juce::dsp::LookupTableTransform<float>& rotationSinTable;
    const juce::dsp::LookupTableTransform<float>& pathTimeCurve;
    vxdsp::SineLfoFill vibratoSine;
    bool vibratoSineMatches = true;

    OscPitchCore cores[numUnits];
    OscData* oscData = nullptr;
    // Modulation views of the block being rendered.
    const Block* currentModBlock = nullptr;
    const Block* currentNoteSources = nullptr;

    vxdsp::ZeroedMemory workMemory, pairMemory;
    Block workBlock, pairBlock;
    vxdsp::StereoOnePoleSmoother unitOutputSmoothers[numUnits];
    // Each unit turns increments into phases and then its wave in place in
    // its downsampler's high-rate buffer; the vibrato and the pitch cores'
    // scratch are high-rate work space.
    vxdsp::PolyphaseDownsampler unitDownsamplers[numUnits];
    vxdsp::ZeroedMemory highRateMemory;
    Block highRateScratch, highRateVibrato;
    float firstIncrements[8] {};
    bool vibratoWave = true;
    // The block between beginBlock and endBlock: the units' output pairs
    // (scratch for the ones a solo mutes) and the block's own channels.
    const SynthGlobalData* pendingGlobals = nullptr;
    float* pendingPairs[2 * numUnits] {};
    float* pendingOutput[2 * numUnits] {};
    int pendingSolo = -1;
    int pendingLength = 0;
    bool downsampled = false;
};
