#pragma once

#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/toolkit/MappableButton.h"

// The dual comb filter unit: two delays with their range switches, feedback,
// tone, dry/wet and cross feedback, and a read-out of both delay times.
class VxRackFx_DualCombPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_DualCombPanel (FxDataModelBase* model);
    ~VxRackFx_DualCombPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void timerCallback (int timerId) override;
    void loadUnitState (const juce::ValueTree& state) override;
    juce::StringArray readoutTexts() override;

    static juce::String delayToText (double v, bool longRange);
    static juce::String toneToText (double v);

    VxModulatableNumbBox2 delay1Box { "Delay1", true, 0.25f }, delay2Box { "Delay2", true, 0.25f },
        feedbackBox { "FB", true, 0.25f }, toneBox { "Tone", true, 0.25f }, mixBox { "Dry/Wet", true, 0.25f };
    MappableButton long1Button, long2Button, crossFeedbackButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_DualCombPanel)
};
