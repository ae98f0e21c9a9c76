#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Read-out of the value of the slider under the mouse, polled ten times a second.
class SliderValComponent : public juce::Label,
                           public juce::Timer
{
public:
    SliderValComponent();
    ~SliderValComponent() override;

    void enablementChanged() override;
    void parentHierarchyChanged() override;

    // One poll of the component under the main mouse.
    void timerCallback() override;
    // Shows `component`'s value when it is a slider; anything else leaves the text.
    void showValueOf (juce::Component* component);

    int pollInterval = 100;
    double lastValue = -1.0;
    juce::String lastSliderName;

private:
    // Polls while enabled inside an enabled parent, whichever of the two
    // came last.
    void updatePolling();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderValComponent)
};
