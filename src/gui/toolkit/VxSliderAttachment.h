#pragma once

#include "gui/toolkit/FrameParameterAttachment.h"

#include <memory>

// A slider bound to a parameter of the state, as the framework's
// SliderAttachment binds it, following other threads' changes once per frame.
class VxSliderAttachment : private juce::Slider::Listener
{
public:
    VxSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
    ~VxSliderAttachment() override;

private:
    void setSliderValue (float value);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    std::unique_ptr<FrameParameterAttachment> attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (VxSliderAttachment)
};
