#pragma once

#include "engine/fx/delay/VxRackFx_DelayEngine.h"

class FxRevDelayData;

// The rack's reverse delay (type 11): the delay whose lines are fed with the
// input cut into windowed chunks that play backwards. The chunk window follows
// the left delay time; its length changes only where the window is silent.
class VxRackFx_RevDelayEngine : public VxRackFx_DelayEngine
{
public:
    explicit VxRackFx_RevDelayEngine (FxRevDelayData* model);
    ~VxRackFx_RevDelayEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    int getWindowSamples() const noexcept { return windowSamples; }
    float reverseWindowAt (float x) const noexcept { return reverseWindow.processSample (x); }

private:
    void presetTimeSmoother() override;
    void processDelayLine (const juce::dsp::AudioBlock<float>& block) override;
    float feedbackScale() const noexcept override { return 1.07f; }

    void takeWindow (float seconds) noexcept;
    // Fills reversedBlock from the block (0.5 x input).
    void reverseStage (const juce::dsp::AudioBlock<float>& block);

    float windowSeconds = 0.0f;
    int windowSamples = 0;
    float windowStep = 0.0f;
    bool windowChangePending = true;
    int windowPosition = 0;
    int reverseLength = 0;
    vxdsp::ZeroedMemory reverseStorage;
    juce::HeapBlock<char> reversedStorage;
    juce::dsp::AudioBlock<float> reverseBuffer, reversedBlock;
    juce::dsp::LookupTableTransform<float> reverseWindow;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_RevDelayEngine)
};
