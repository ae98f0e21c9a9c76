#pragma once

#include "dsp/kernels/ZeroedMemory.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/mod/LfoWaveTables.h"
#include "engine/voice/mod/Torvin_ModEngineBase.h"

class LfoData;
class SynthGlobalData;

// LFO1 and LFO2 (modulation sources 8 and 9): a table-shaped wave on a free
// or tempo-synced phasor, with start phase, delay and fade-in after a
// retrigger, one-shot, invert, square, saturate, offset, bipolar and level.
class Torvin_LfoEngine : public Torvin_ModEngineBase
{
public:
    static constexpr int numWaves = LfoWaveTables::numWaves;
    static constexpr int tablePoints = LfoWaveTables::tablePoints;

    Torvin_LfoEngine (LfoData& lfoData, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void syncToPpq (float ppq) override;
    void setTempo (float bpm) override;
    void noteOn (int note) override;
    void processBlock (const juce::dsp::AudioBlock<float>& output, float, bool, int triggerPosition, bool,
                       int numSamples) override;
    // processBlock for a block whose wave nothing reads: the phase, delay,
    // fade-in and phase trace move on as processBlock moves them, output
    // serves as scratch. The display voice's engine and a shared unit's
    // render their wave, whose first value the editor shows.
    void processUnreadBlock (const juce::dsp::AudioBlock<float>& output, int numSamples);

    const vxdsp::LfoPhasor& getPhasor() const noexcept { return phasor; }
    int getDelayCounter() const noexcept { return delayCounter; }
    int getDisplayIndex() const noexcept { return displayIndex; }

    // Wave table value of a wave 0..7 at a phase 0..1.
    float waveValue (int wave, float phase) const noexcept;

private:
    void updateRate() noexcept;
    void render (const juce::dsp::AudioBlock<float>& output, int numSamples, bool read);

    LfoData* lfoData;
    SynthGlobalData* globalData;
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curveTables;
    vxdsp::LfoPhasor phasor;
    juce::SharedResourcePointer<LfoWaveTables> tables;
    int delayCounter = 0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fadeGain { 0.0f };
    vxdsp::ZeroedMemory scratchStorage;
    juce::dsp::AudioBlock<float> scratch;
    int displayIndex;
};
