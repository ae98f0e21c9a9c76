#pragma once

#include "engine/voice/osc/OscGainBlocks.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/osc/OscPitchCore.h"
#include "engine/voice/osc/OscRenderContext.h"

#include <juce_dsp/juce_dsp.h>

class OscData;
class SynthGlobalData;

// One oscillator of the "3OSC" mode for one voice: saw, pulse, triangle or
// sine with a unison of 1, 3, 5 or 7 detuned voices spread across the stereo
// field, scaled by its mixer level and pan.
class ThreeOscEngine : public OscGainBlocks
{
public:
    static constexpr int maxVoices = OscPitchCore::maxUnisonVoices;

    explicit ThreeOscEngine (OscData* oscData);
    ThreeOscEngine (OscData* oscData, juce::int64 randomSeed);

    void prepare (const juce::dsp::ProcessSpec& spec);

    void startNote (const SynthGlobalData& globalData, float note, float previousNote,
                    double tuningRatio, int unitIndex) noexcept;

    void setTuningRatio (double ratio) noexcept { pitch.setTuningRatio (ratio); }
    OscPitchCore& getPitchCore() noexcept { return pitch; }

    // One block of oscillator unitIndex into a stereo pair; monoScratch and
    // pulseScratch are one-channel work blocks.
    void renderBlock (juce::dsp::AudioBlock<float> output, const OscRenderContext& context,
                      juce::dsp::AudioBlock<float> monoScratch, juce::dsp::AudioBlock<float> pulseScratch,
                      int unitIndex, bool vibratoWave = true) noexcept;

    // As TwoOscEngine::vibratoStaysIdle, over every unison voice.
    bool vibratoStaysIdle (const SynthGlobalData& globalData, int unitIndex) const noexcept;

    // Level x unison gain x pan gains of mixer slot unitIndex + 1 per sample;
    // true when the largest gain exceeds 1e-6.
    bool computeGains (const juce::dsp::AudioBlock<float>& modBlock,
                       const juce::dsp::AudioBlock<float>& noteSources,
                       const SynthGlobalData& globalData, int numSamples, int unitIndex) noexcept;

    // Left/right gains of the unison voices after the first for this block.
    void updateUnisonPans (const juce::dsp::AudioBlock<float>& modBlock,
                           const juce::dsp::AudioBlock<float>& noteSources,
                           int numSamples, int unitIndex) noexcept;

    int getVoiceCount() const noexcept { return voiceCount; }
    float getPhase (int voice) const noexcept { return phases[juce::jlimit (0, maxVoices - 1, voice)]; }
    float getVoiceGain (int voice, int channel) const noexcept;

    // Unison gain by voice count (1, 3, 5, 7 voices).
    static float unisonGain (int voices) noexcept;

private:
    void renderWave (float* out, const float* phases, float dt, int wave, float* widths, int numSamples) noexcept;

    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
    juce::Random random;
    OscPitchCore pitch;
    int voiceCount = 1;
    float phases[8] {};
    float firstIncrements[8] {};
    float voiceGains[8][2] {};
    static constexpr float unisonPanPositions[8] { 0.5f, 0.663333f, 0.336667f, 0.826666f,
                                                   0.173334f, 0.989999f, 0.010001f, 0.5f };
    static constexpr float unisonPhaseRanges[7][2] { { 0.0f, 0.138f }, { 0.14f, 0.278f }, { 0.28f, 0.418f },
                                                     { 0.42f, 0.558f }, { 0.56f, 0.698f }, { 0.7f, 0.838f },
                                                     { 0.84f, 0.981f } };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> width;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> pulseWidth;
    OscData* units = nullptr;
    // Own gain and pan storage, used until the voice hands over its blocks.
};
