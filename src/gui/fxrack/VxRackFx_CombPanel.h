#pragma once

#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/toolkit/StereoMeter.h"

// The modulated comb filter unit: rate, depth, delay, feedback, stereo and
// mix, a meter of the stereo spread and a read-out of the rate.
class VxRackFx_CombPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_CombPanel (FxDataModelBase* model);

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void resized() override;
    void parentHierarchyChanged() override;
    void applyColourTheme() override;
    void setUnitEnabled (bool on) override;
    juce::StringArray readoutTexts() override;

    static juce::String modRateToText (double v);
    static juce::String combDelayToText (double v);

    VxModulatableNumbBox2 rateBox { "ModRate", true, 0.25f }, depthBox { "ModDep", true, 0.25f },
        delayBox { "Delay", true, 0.25f }, feedbackBox { "Feedback", true, 0.25f }, stereoBox { "Stereo", true, 0.25f },
        mixBox { "Mix", true, 0.25f };
    StereoMeter meter;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_CombPanel)
};
