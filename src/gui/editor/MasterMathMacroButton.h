#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_OscWaveButton.h"
#include "gui/toolkit/VxGuiBase.h"

// The amp section's page selector: "MASTER", "MATH", "MACRO" bound to
// "synth_master_mastermathmacro" through a hidden slider. Every change of the
// value shows the matching page of the amp section at once; the lit button
// follows within 100 ms.
class MasterMathMacroButton : public VxGuiBase
{
public:
    static constexpr int numButtons = 3;
    static constexpr int relightTimer = 0;

    MasterMathMacroButton();
    ~MasterMathMacroButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback (int timerId) override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    int getSelectedIndex() const noexcept { return selectedIndex; }

    juce::SharedResourcePointer<VxCLAF_OscWaveButton> buttonLook;
    juce::Slider hiddenSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::TextButton buttons[numButtons];

private:
    void setupSegmentButton (int index);
    void showPageOfValue();

    int selectedIndex = 0;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterMathMacroButton)
};
