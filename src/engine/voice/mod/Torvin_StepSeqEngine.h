#pragma once

#include "dsp/kernels/ZeroedMemory.h"
#include "dsp/smoothing/StereoOnePoleSmoother.h"
#include "dsp/phase/LfoPhasor.h"
#include "dsp/phase/SwingWarpTable.h"
#include "engine/voice/mod/Torvin_ModEngineBase.h"

#include <array>
#include <random>

class StepSeqData;
struct StepSeqUnitParams;
class SynthGlobalData;

// Step-sequencer mode of a SEQ/MEnv unit (modulation sources 11 to 13): up to
// 32 step values between a start and an end step in one of six directions,
// clocked by a free or tempo-synced phasor (16 steps per cycle), with swing,
// smoothing, delay and fade-in after a retrigger and a one-shot mode.
class Torvin_StepSeqEngine : public Torvin_ModEngineBase
{
public:
    static constexpr int numSteps = 32;
    static constexpr int clockSteps = 16;

    Torvin_StepSeqEngine (StepSeqData& stepSeqData, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void updateShape() override;
    void syncToPpq (float ppq) override;
    void setTempo (float bpm) override;
    void noteOn (int note) override;
    void processBlock (const juce::dsp::AudioBlock<float>& output, float, bool, int triggerPosition, bool,
                       int numSamples) override;
    // processBlock for a block whose values nothing reads: the clock, steps,
    // delay, fade-in and step trace move on as processBlock moves them,
    // output serves as scratch. A smoothed unit (whose smoother follows the
    // values) and the displayed one render their values.
    void processUnreadBlock (const juce::dsp::AudioBlock<float>& output, int numSamples);

    int getCurrentStep() const noexcept { return currentStep; }
    int getStepCounter() const noexcept { return stepCounter; }
    bool isFinished() const noexcept { return finished; }
    const vxdsp::LfoPhasor& getPhasor() const noexcept { return phasor; }
    // Swing of a shuffle knob 0..1 (1 = straight; exactly 0.5 gives 1).
    float swingFor (float shuffleKnob) const noexcept;

private:
    // A fixed list of at most 32 offsets read from the front.
    struct OffsetList
    {
        std::array<int, numSteps> items {};
        int head = 0, size = 0;

        bool empty() const noexcept { return head >= size; }
        int front() const noexcept { return items[(size_t) head]; }
        void popFront() noexcept { if (! empty()) ++head; }
        void clear() noexcept { head = size = 0; }
        void fillInOrder() noexcept;
    };

    void updateRate() noexcept;
    void render (const juce::dsp::AudioBlock<float>& output, int numSamples, bool read);
    // Counts a started step; true when it ends a one-shot unit's cycle (the unit is finished).
    bool countStep (const StepSeqUnitParams& unit) noexcept;
    int advanceStep() noexcept;
    void rebuildShuffleBag (int activeSteps) noexcept;
    float stepValue (int step, bool bipolar) const noexcept;
    bool isDisplayed (bool shared) const noexcept;

    StepSeqData* stepSeqData;
    SynthGlobalData* globalData;
    vxdsp::LfoPhasor phasor;
    int delayCounter = 0;
    bool finished = false;
    bool wasOn = false;
    // The first value this engine last wrote: a waiting unit's display shows
    // it, where an unread block's scratch holds another unit's.
    float lastFirstValue = 0.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fadeGain { 0.0f };
    int stepCounter = 0;
    int lastClockPosition = -1;
    int currentStep = -1;
    vxdsp::SwingWarpTable swingTable;
    vxdsp::StereoOnePoleSmoother smoother;
    OffsetList forwardList, backwardList;
    std::array<int, numSteps> shuffleBag {};
    int shuffleBagSize = 0;
    vxdsp::ZeroedMemory scratchStorage;
    juce::dsp::AudioBlock<float> scratch;
    int displayIndex;

    struct RateMemo
    {
        int sync = 0;
        float knob = 0.0f, bpm = 0.0f, hz = 0.0f;
        bool valid = false;
    } rateMemo;
};
