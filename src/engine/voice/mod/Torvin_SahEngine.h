#pragma once

#include "dsp/kernels/ZeroedMemory.h"
#include "dsp/smoothing/RiseFallSmoother.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/mod/Torvin_ModEngineBase.h"

class SahData;
class SynthGlobalData;

// The sample-and-hold unit (modulation source 10): at every cycle of a free
// or tempo-synced phasor it draws a new uniform random value and holds it
// ("Mode1") or glides to it over one cycle ("Mode2"); then bipolar range,
// level, offset, fade-in and a rise/fall smoothing follower.
class Torvin_SahEngine : public Torvin_ModEngineBase
{
public:
    Torvin_SahEngine (SahData& sahData, SynthGlobalData& globalData, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void syncToPpq (float ppq) override;
    void setTempo (float bpm) override;
    void noteOn (int note) override;
    void processWithSources (const juce::dsp::AudioBlock<float>& output, const juce::dsp::AudioBlock<float>& midiSources,
                             const juce::dsp::AudioBlock<float>& modBlock, float callerValue, bool callerFlag1,
                             int triggerPosition, bool callerFlag2, int numSamples) override;
    void processBlock (const juce::dsp::AudioBlock<float>& output, float, bool, int triggerPosition, bool,
                       int numSamples) override;

    const vxdsp::LfoPhasor& getPhasor() const noexcept { return phasor; }
    float getHeldValue() const noexcept { return heldValue; }
    int getDelayCounter() const noexcept { return delayCounter; }
    // Seeds the value generator (deterministic tests).
    void setValueSeed (juce::int64 seed) noexcept { valueRandom.setSeed (seed); }

private:
    void updateRate() noexcept;
    void drawValue() noexcept;

    SahData* sahData;
    SynthGlobalData* globalData;
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curveTables;
    vxdsp::LfoPhasor phasor;
    int delayCounter = 0;
    bool triggerNow = false;
    float heldValue = 0.0f;
    float lastPhase = 1.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> glide { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fadeGain { 0.0f };
    vxdsp::RiseFallSmoother follower;
    juce::Random valueRandom;
    vxdsp::ZeroedMemory scratchStorage;
    juce::dsp::AudioBlock<float> scratch;
    int displayIndex = sahDisplayIndex();
};
