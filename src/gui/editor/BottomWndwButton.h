#pragma once

#include "gui/laf/VxCLAF_FlatButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The vertical four-segment page selector of the bottom panel. A hidden
// slider carries "bottomwndw_sel"; clicks set it, and its changes switch the
// page and light the matching segment.
class BottomWndwButton : public VxGuiBase
{
public:

    static constexpr int numSegments = 4;

    BottomWndwButton();
    ~BottomWndwButton() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback (int id) override;

    // Ties the hidden slider to "bottomwndw_sel" and lights its segment.
    void attach (juce::AudioProcessorValueTreeState& state);
    // min(trunc(value), 3), negative values giving 0.
    static int pageForValue (double value);

    juce::SharedResourcePointer<VxCLAF_FlatButton> look;
    int selectedIndex = 0;
    juce::Slider hiddenSlider;
    juce::OwnedArray<juce::TextButton> segments;

private:
    std::unique_ptr<VxSliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomWndwButton)
};
