#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A slider that ignores the right mouse button: a right press neither moves
// the value nor opens the slider's own menu, a right drag changes nothing.
// One that never shows a text box can say so up front, so none is made.
class VxSlider : public juce::Slider
{
public:
    explicit VxSlider (TextEntryBoxPosition textBox = TextBoxLeft) : juce::Slider (LinearHorizontal, textBox) {}

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxSlider)
};
