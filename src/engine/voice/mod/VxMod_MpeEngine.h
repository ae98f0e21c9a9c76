#pragma once

#include "dsp/kernels/ZeroedMemory.h"
#include "dsp/smoothing/StereoOnePoleSmoother.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/mod/Torvin_ModEngineBase.h"

#include <array>
#include <cstdint>

class StepSeqData;
class SynthGlobalData;

// Multi-point envelope mode of a SEQ/MEnv unit (modulation sources 11 to 13):
// plays the drawn 1024-point curve along a phasor whose rate sets the
// curve's duration; loops, or stops at a sustain point while notes are held
// and plays the rest on release, or runs once; with delay, fade-in and
// smoothing.
class VxMod_MpeEngine : public Torvin_ModEngineBase
{
public:
    static constexpr int tableSize = 1024;

    VxMod_MpeEngine (StepSeqData& stepSeqData, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void updateShape() override;
    void syncToPpq (float ppq) override;
    void setTempo (float bpm) override;
    void noteOn (int note) override;
    void noteOff (int note) override;
    void processBlock (const juce::dsp::AudioBlock<float>& output, float, bool, int triggerPosition, bool,
                       int numSamples) override;

    // Samples from the curve's start to position p (0..1) at the current rate.
    int64_t samplesToPosition (float p) const noexcept;
    float curveValue (float phase) const noexcept;

    const vxdsp::LfoPhasor& getPhasor() const noexcept { return phasor; }
    int getHeldNotes() const noexcept { return heldNotes; }
    bool isFinished() const noexcept { return finished; }
    bool isSustainReached() const noexcept { return sustainReached; }
    bool isReleased() const noexcept { return released; }

private:
    void updateRate() noexcept;
    void refreshTable() noexcept;
    float sustainPosition() const noexcept;
    bool isDisplayed (bool shared) const noexcept;

    float* table() const noexcept { return reinterpret_cast<float*> (tableMemory.get()); }

    vxdsp::LfoPhasor phasor;
    // The voice's copy of the curve, tableSize + 1 values, zeroed: mapped in
    // with the first copy, which waits until the unit plays.
    vxdsp::ZeroedMemory tableMemory;
    bool tableCopied = false;
    bool copyWanted = false;  // a note started while the unit was off
    int32_t copiedVersion = -1;
    int refreshInterval = 1000;
    int refreshCounter = 0;
    int heldNotes = 0;
    bool noteHeld = false;
    bool wasOn = false;
    int delayCounter = 0;
    int64_t elapsed = 0;
    bool finished = false;
    float heldValue = 0.0f;
    bool sustainReached = false;
    bool released = false;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fadeGain { 0.0f };
    vxdsp::ZeroedMemory scratchStorage;
    juce::dsp::AudioBlock<float> scratch;
    vxdsp::StereoOnePoleSmoother smoother;
    StepSeqData* stepSeqData;
    SynthGlobalData* globalData;
    int displayIndex;
};
