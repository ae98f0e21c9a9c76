#pragma once

#include "gui/fxrack/VxRackFx_DelayPanel.h"

// The grain delay's panel: the delay panel with the grain shifter's tune,
// fine, grain length and pitch randomness in a captioned side section.
class VxRackFx_GrainDelayPanel : public VxRackFx_DelayPanel
{
public:
    explicit VxRackFx_GrainDelayPanel (FxDataModelBase* model);

    void layoutBody() override;
    void paint (juce::Graphics& g) override;

    static juce::String tuneToText (double v);
    static juce::String fineToText (double v);
    static juce::String grainLengthToText (double v);
    static juce::String grainLowPassToText (double x) { return sweepToText (x, 500.0, 16001.0); }

    VxModulatableNumbBox2 tuneBox { "Tune", true, 0.25f }, fineBox { "Fine", true, 0.25f },
        grainLengthBox { "Grain Len", true, 0.25f }, pitchRandomBox { "Pitch Rnd", true, 0.25f };
    juce::Rectangle<int> captionArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_GrainDelayPanel)
};
