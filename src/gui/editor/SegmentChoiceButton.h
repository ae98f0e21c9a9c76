#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// Joined radio buttons that pick the value 0 .. N - 1 of one parameter
// through a hidden slider. A click writes the parameter; any other change
// relights the matching button within 100 ms, values past the last button
// lighting the last. The buttons live in the derived class and are handed in
// with setupSegment in order.
class SegmentChoiceButton : public VxGuiBase
{
public:
    static constexpr int relightTimer = 0;

    explicit SegmentChoiceButton (const juce::String& sliderName);
    ~SegmentChoiceButton() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback (int timerId) override;

    int getSelectedIndex() const noexcept { return selectedIndex; }

    juce::Slider hiddenSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

protected:
    // Radio group 1000, toggling on click, "index" i, text and look.
    void setupSegment (juce::TextButton& b, int i, const juce::String& text, juce::LookAndFeel& look);
    // Binds the hidden slider (an unknown id leaves it unbound) and lights the
    // button of the current value silently.
    void bindHiddenSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

private:
    int selectedIndex = 0;
    juce::Array<juce::TextButton*> segments;
    std::unique_ptr<VxSliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentChoiceButton)
};
