#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/SegmentChoiceButton.h"
#include "gui/laf/VxCLAF_OscWaveButton.h"

// The amp section's page selector: "MASTER", "MATH", "MACRO" bound to
// "synth_master_mastermathmacro" through a hidden slider. Every change of the
// value shows the matching page of the amp section at once; the lit button
// follows within 100 ms.
class MasterMathMacroButton : public SegmentChoiceButton
{
public:
    static constexpr int numButtons = 3;

    MasterMathMacroButton();
    ~MasterMathMacroButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    juce::SharedResourcePointer<VxCLAF_OscWaveButton> buttonLook;
    juce::TextButton buttons[numButtons];

private:
    void setupSegmentButton (int index);
    void showPageOfValue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterMathMacroButton)
};
