#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_DispFlatButton.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"

// Three flat radio buttons on a painted background that set an index 0..2 of
// one parameter: the sub oscillator's octave ("0", "-1", "-2") or, relabelled,
// the master oscillator ("---", "Osc1", "Osc2").
class OscOctButton2 : public VxGuiBase
{
public:
    static constexpr int buttonCount = 3;

    OscOctButton2();
    ~OscOctButton2() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    void setFocusColour (juce::Colour colour);
    void setOutlineColour (juce::Colour colour);
    void setBgColour (juce::Colour colour);
    void setTextColourOn (juce::Colour colour);
    void setTextColourOff (juce::Colour colour);
    void setButtonOnColour (juce::Colour colour);
    void setButtonColour (juce::Colour colour);
    void setFontSize (float size);
    void makeMasterOscSelector();

    juce::SharedResourcePointer<VxCLAF_DispFlatButton> buttonLook;
    int selectedIndex = 0;
    juce::Slider indexSlider;
    MappableButton buttons[buttonCount];
    juce::StringArray labels { "0", "-1", "-2" };
    juce::Colour backgroundColour;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    void setButtonColours (float textOnFactor);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscOctButton2)
};
