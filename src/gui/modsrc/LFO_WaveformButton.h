/*
 * Declares the wave selector, in which the hidden slider is the value and the buttons are its
 * view. Callers attach a parameter and set onWaveChange to follow the choice.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_WaveformButton.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The LFO's eight waveform buttons ("Sin" .. "Rnd") as one radio choice over
// a hidden slider that carries the "_wave" parameter.
class LFO_WaveformButton : public VxGuiBase
{
public:
    static constexpr int numButtons = 8;

    LFO_WaveformButton();
    ~LFO_WaveformButton() override;

    void resized() override;
    void accentColourChanged() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void handleAsyncUpdate() override;

    void attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    int getSelectedIndex() const noexcept { return selectedIndex; }
    MappableButton& getButton (int i) noexcept { return *buttons[i]; }

    // Runs on slider changes and at the end of each resized, so it must tolerate calls without a
    // new wave. It may be left empty.
    std::function<void()> onWaveChange;
    juce::Slider hiddenSlider;

private:
    void colourButtons (juce::Colour on, juce::Colour textOff);

    juce::SharedResourcePointer<VxCLAF_WaveformButton> look;
    int selectedIndex = 0;
    juce::OwnedArray<MappableButton> buttons;
    // Declared after hiddenSlider, so it is destroyed before the slider it refers to.
    std::unique_ptr<VxSliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFO_WaveformButton)
};
