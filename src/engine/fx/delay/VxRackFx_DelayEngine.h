#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "engine/fx/dsp/DelayTimeSmoother.h"
#include "engine/fx/dsp/ToneFilter.h"

class FxDelayData;
class FxDelayFamilyData;
struct ModulatableParam;

// The stereo feedback delay of the rack (type 10): free or tempo-synced time
// with an L/R ratio, cross feedback or ping-pong, a saturating feedback path
// through a high-pass and a low-pass, and a dry/wet mix. Its block skeleton
// (time evaluation, line read, feedback and write path) serves the other
// rack delays, which override the time smoothing and the time block.
class VxRackFx_DelayEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_DelayEngine (FxDelayData* model);
    ~VxRackFx_DelayEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    float getTimeLeft() const noexcept { return timeLeft; }
    float getTimeRight() const noexcept { return timeRight; }
    bool hasStereoTime() const noexcept { return stereoTime; }
    int getLineLength() const noexcept { return lineLength; }
    float getCutoff (int section) const noexcept { return toneFilter.cutoff[section & 1]; }
    float getWetTarget() const noexcept { return wetGain.getTargetValue(); }
    float getDryTarget() const noexcept { return dryGain.getTargetValue(); }
    float getInputDuckTarget() const noexcept { return inputDuck.getTargetValue(); }
    float getFeedbackTarget() const noexcept { return feedbackRamp.getTargetValue(); }

protected:
    VxRackFx_DelayEngine (FxDelayFamilyData& model, ModulatableParam* groups, double lineSeconds);

    // The time smoother: set up in prepare, and started at the current times
    // after a reset.
    virtual void prepareTimeSmoother (double sampleRate);
    virtual void presetTimeSmoother();
    // Block-rate parameters of a derived delay, evaluated after the cross feedback.
    virtual void updateExtraParameters() {}
    // Fills the two channels of scratch2 with each sample's delay time in seconds.
    virtual void buildTimeBlock (int numSamples);

    // The unsmoothed times, with the squared per-sample time modulation.
    void fillTimeBlock (int numSamples);

    // The block-rate modulation amount of group (0 when not modulated).
    float groupModulation (int group, int curve) const noexcept;

    void updateTimeParameters();
    void updateBlockParameters();
    void processDelayLine (const juce::dsp::AudioBlock<float>& block);

    FxDelayFamilyData& model;
    ModulatableParam* groups;
    const double lineSeconds;

    int delaySamples[2] {};
    float delayFraction[2] {};
    float readState[2] {};
    float cachedTime[2] {};
    float timeLeft = 0.0f;
    float timeRight = 0.0f;
    bool stereoTime = false;
    int lineLength = 0;
    juce::HeapBlock<char> lineStorage;
    juce::dsp::AudioBlock<float> line;
    float* lineStart[2] {};
    float* lineEnd[2] {};
    float* writePosition[2] {};

    LinearRamp feedbackRamp, crossFeedbackRamp, inputDuck, highPassRamp, lowPassRamp, dryGain, wetGain;
    ToneFilter toneFilter;
    static constexpr float lowPassMin = 200.0f, lowPassMax = 16000.0f;
    static constexpr float highPassMin = 20.0f, highPassMax = 1500.0f;
    DelayTimeSmoother timeSmoother;

private:
    JUCE_DECLARE_NON_COPYABLE (VxRackFx_DelayEngine)
};
