#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// Operation selector of a math unit: "x", "+", "-" radio buttons over a
// hidden slider that carries "math1_op" / "math2_op". A value set by the host
// shows on the buttons within one 100 ms tick.
class MathOpButton : public VxGuiBase
{
public:
    static constexpr int numChoices = 3;

    MathOpButton();
    ~MathOpButton() override;

    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;
    void sliderValueChanged (juce::Slider*) override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, int unitIndex);
    void choiceClicked (int index);

    MappableButton& getButton (int index) noexcept { return buttons[index]; }
    int getCurrentIndex() const noexcept { return currentIndex; }

    juce::Slider slider;

private:
    void applyButtonColours (juce::Colour background);

    juce::SharedResourcePointer<VxCLAF_FlatButton> look;
    MappableButton buttons[numChoices];
    int currentIndex = 0;
    std::unique_ptr<VxSliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MathOpButton)
};
