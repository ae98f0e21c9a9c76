#pragma once

#include "gui/laf/VxCLAF_SeqDirButton.h"
#include "gui/toolkit/ChoiceButtonBase.h"

#include <functional>

// Mode of a step-sequencer unit: "StpSEQ", "MPenv", "----", bound to
// "stepseqmenv" + N + "_mode". Every value change after binding reports the
// mode to `onModeChange`, through which the unit's control strip and page
// switch their widgets.
class StepMpeSlfoModeButton : public ChoiceButtonBase
{
public:
    StepMpeSlfoModeButton();
    ~StepMpeSlfoModeButton() override;

    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    // The unit's mode: 0 step sequencer, 1 multi-point envelope, 2 neither.
    int getSelectedIndex() const;

    std::function<void (int mode)> onModeChange;

private:
    juce::SharedResourcePointer<VxCLAF_SeqDirButton> look;
    bool bound = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMpeSlfoModeButton)
};
