#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_MSlider.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSlider.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The 32 step bars of a step-sequencer unit. The editor routes the mouse to
// the bars itself, so one stroke across them draws into every step it
// crosses (limited to the enabled steps of the active range).
class StepSeqMSlider : public VxGuiBase
{
public:
    static constexpr int stepCount = 32;

    explicit StepSeqMSlider (int unitIndex);
    ~StepSeqMSlider() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // Ops on steps first .. end - 1: 0 rotate towards the first step, 1
    // towards the last, 2 add 0.01, 3 subtract 0.01.
    void transformSteps (int op, int first, int end);
    void randomiseSteps (bool reset);
    void setBipolarDisplay (bool on);
    // Steps first .. end - 1 enabled, the others disabled; drags stay inside.
    void setActiveRange (int first, int end);

    VxSlider& getStep (int i) noexcept { return steps[(size_t) i]; }
    const juce::Array<juce::Rectangle<int>>& getStepRects() const noexcept { return stepRects; }
    int getFirstStepX() const noexcept { return firstStepX; }
    int getLastStepRight() const noexcept { return lastStepRight; }

private:
    VxSlider* stepAt (juce::Point<int> p);
    juce::MouseEvent forStep (const juce::MouseEvent& e, VxSlider& step) const;

    juce::SharedResourcePointer<VxCLAF_MSlider> look;
    int unitIndex;
    juce::Array<juce::Rectangle<int>> stepRects;
    std::array<VxSlider, stepCount> steps;
    VxSlider* activeStep = nullptr;
    int hitY = 0, yOffset = 2;
    int dragMinX = 0, dragMaxX = 0;
    int firstStepX = 0, lastStepRight = 100;
    juce::Random random;
    std::vector<std::unique_ptr<VxSliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSeqMSlider)
};
