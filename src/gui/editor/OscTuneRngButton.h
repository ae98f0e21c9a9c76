#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_DispFlatButton.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"

// Range of an oscillator's tune modulation: four stacked choices "+/- 12" to
// "+/- 48" bound to one parameter through a hidden slider. A click writes the
// parameter; any other change relights the matching button within 100 ms.
class OscTuneRngButton : public VxGuiBase
{
public:
    static constexpr int numButtons = 4;
    static constexpr int relightTimer = 0;

    OscTuneRngButton();
    ~OscTuneRngButton() override;

    void resized() override;
    void applyColourTheme() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback (int timerId) override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    int getSelectedIndex() const noexcept { return selectedIndex; }

    juce::SharedResourcePointer<VxCLAF_DispFlatButton> buttonLook;
    juce::Slider hiddenSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    MappableButton buttons[numButtons];

private:
    void setupSegmentButton (int index);
    void applyColours();

    int selectedIndex = 0;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscTuneRngButton)
};
