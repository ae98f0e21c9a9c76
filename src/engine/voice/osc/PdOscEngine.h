#pragma once

#include "engine/voice/osc/OscGainBlocks.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "dsp/kernels/PolyphaseDownsampler.h"
#include "dsp/kernels/ZeroedMemory.h"
#include "dsp/kernels/SineLfoFill.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/osc/OscPitchCore.h"
#include "engine/voice/osc/OscRenderContext.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

class OscData;
class SynthGlobalData;

// The two phase-distortion oscillators of the "PD OSC" mode for one voice:
// each reads a cosine through a phase bent at a break point (X', Y'), four
// times oversampled (twice above 480 kHz). Both channels of an output pair
// carry the same wave, scaled by the oscillator's mixer level and pan and by
// 0.3.
class PdOscEngine : public OscGainBlocks
{
public:
    static constexpr int numOscillators = 2;

    PdOscEngine (OscData* oscData, int voiceIndex);
    PdOscEngine (OscData* oscData, int voiceIndex, juce::int64 randomSeed);

    void prepare (const juce::dsp::ProcessSpec& spec);

    void startNote (const SynthGlobalData& globalData, float note, float previousNote, double tuningRatio) noexcept;

    void setTuningRatio (double ratio) noexcept;
    OscPitchCore& getPitchCore (int index) noexcept { return core[juce::jlimit (0, 1, index)]; }

    // Writes all of both output pairs (silence for an oscillator that does
    // not sound). Channel 0 of sharedScratch (two channels) is used as work
    // space; the vibrato block must hold n samples but is not read: the
    // high-rate work space is the engine's own.
    void renderBlock (juce::dsp::AudioBlock<float> output1, juce::dsp::AudioBlock<float> output2,
                      juce::dsp::AudioBlock<float> sharedScratch, const OscRenderContext& context) noexcept;

    // renderBlock in stages, so that the downsamplers of many voices can run
    // side by side: beginBlock renders the high-rate waves, the pending
    // downsamplers (getPendingDownsamplers) filter them down into their
    // outputs, then endBlock scales the output pairs. The first sounding
    // oscillator's wave comes down into channel 0 of firstWave, which must
    // keep it until endBlock.
    void beginBlock (juce::dsp::AudioBlock<float> output1, juce::dsp::AudioBlock<float> output2,
                     juce::dsp::AudioBlock<float> firstWave, const OscRenderContext& context) noexcept;
    // Writes up to numOscillators downsamplers and their outputs; returns how many.
    int getPendingDownsamplers (vxdsp::PolyphaseDownsampler** downsamplers, float** outs) noexcept;
    int getPendingLength() const noexcept { return pendingCount; }
    void endBlock() noexcept;

    // Level and pan gains of mixer slot index + 1 into the gain block; true
    // when some gain is above 1e-6.
    bool buildOutputGains (const juce::dsp::AudioBlock<float>& modBlock,
                           const juce::dsp::AudioBlock<float>& noteSources,
                           const SynthGlobalData& globalData, int count, int index) noexcept;

    // Break point of oscillator index for this block (ramp targets and display).
    void updateShapeTargets (const juce::dsp::AudioBlock<float>& modBlock,
                             const juce::dsp::AudioBlock<float>& noteSources,
                             const SynthGlobalData& globalData, int count, int index) noexcept;

    // The waveform at phase p for break point (x, y): -cos (2 pi q) of the
    // bent phase q, through the parabolic cosine.
    static float transfer (float p, float x, float y) noexcept;

    // transfer() over n samples in place, with per-sample break points.
    static void transferBlock (float* phases, const float* xs, const float* ys, int n) noexcept;

    int getOversamplingFactor() const noexcept { return factor; }
    float getPhase (int index) const noexcept { return phase[juce::jlimit (0, 1, index)]; }
    float getIncrement (int index) const noexcept { return increment[juce::jlimit (0, 1, index)]; }
    float getShapeX (int index) const noexcept { return shapeX[juce::jlimit (0, 1, index)].getCurrentValue(); }
    float getShapeXTarget (int index) const noexcept { return shapeX[juce::jlimit (0, 1, index)].getTargetValue(); }
    float getShapeYTarget (int index) const noexcept { return shapeY[juce::jlimit (0, 1, index)].getTargetValue(); }

private:
    // The vibrato LFO at the high rate: its wave, or with wave false only its
    // phases (for vibratos that read the wave through the sine curve).
    void fillVibrato (juce::dsp::AudioBlock<float>& vibrato, vxdsp::LfoPhasor& vibratoPhase,
                      const SynthGlobalData& globalData, int highCount, bool wave) noexcept;

    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curveTables;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurveTables;
    vxdsp::SineLfoFill vibratoSine;
    juce::Random random;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    bool firstBlock = false;
    float phase[numOscillators] { 0.0f, 0.0f };
    float increment[numOscillators] { 0.0001f, 0.0001f };
    float inverseFactor = 1.0f;
    float sampleRate = 44100.0f;
    int displayCountdown[numOscillators] { 0, 0 };
    int voiceIndex = 0;
    int stages = 2;
    int factor = 4;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> shapeX[numOscillators];
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> shapeY[numOscillators];
    OscPitchCore core[numOscillators];
    OscData* oscData = nullptr;
    juce::dsp::AudioBlock<float> shapeBlock;
    // Each oscillator renders its bent phases straight into its downsampler's
    // high-rate buffer; increments and vibrato are high-rate work space.
    vxdsp::PolyphaseDownsampler phaseDownsampler[numOscillators];
    vxdsp::ZeroedMemory highRateMemory;   // also holds the shape block
    juce::dsp::AudioBlock<float> highRateScratch, highRateVibrato;
    float firstIncrements[8] {};
    // The oscillators waiting for their downsamplers: output pairs (holding
    // the gains, or the one pair of a steady block) and waves.
    int sounding[numOscillators] {};
    float* gainTargets[numOscillators][2] {};
    bool steadyGain[numOscillators] {};
    float steadyGainValues[numOscillators][2] {};
    float* waves[numOscillators] {};
    int numSounding = 0;
    int pendingCount = 0;
};
