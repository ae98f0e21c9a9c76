#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pitch-bend wheel: springs back to the centre when released.
class PbSlider : public juce::Slider
{
public:
    PbSlider() = default;

    void mouseUp (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PbSlider)
};
