#pragma once

#include "gui/laf/VxCLAF_SeqDirButton.h"
#include "gui/toolkit/ChoiceButtonBase.h"

// Running direction of a step-sequencer unit: ">", "<", "><1", "><2", "R1",
// "R2", bound to "stepseqmenv" + N + "_dir".
class SeqDirButton : public ChoiceButtonBase
{
public:
    SeqDirButton();
    ~SeqDirButton() override;

    void resized() override;
    void attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    // Centred row of buttons of `fraction` of the inner width each.
    static void layoutCentredRow (ChoiceButtonBase& selector, float fraction);
    // Colours and properties shared by the step-sequencer selectors.
    static void styleButtons (ChoiceButtonBase& selector);

private:
    juce::SharedResourcePointer<VxCLAF_SeqDirButton> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqDirButton)
};
