#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_DispFlatButton.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"

// Octave selector of an oscillator: five flat radio buttons "-2" .. "+2" that
// set an index 0..4 of one parameter through a hidden slider.
class OscOctButton : public VxGuiBase
{
public:
    static constexpr int buttonCount = 5;

    OscOctButton();
    ~OscOctButton() override;

    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    // Each channel v becomes (int) (255 - (255 - v) * f); alpha kept.
    static juce::Colour lighten (juce::Colour c, float f);

    juce::SharedResourcePointer<VxCLAF_DispFlatButton> buttonLook;
    int selectedIndex = 0;
    juce::Slider indexSlider;
    MappableButton buttons[buttonCount];
    juce::StringArray labels { "-2", "-1", "0", "+1", "+2" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscOctButton)
};
