#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label that shows the tooltip of whatever the mouse rests on, polled every 123 ms.
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    static constexpr int pollInterval = 123;

    TooltipComponent();
    ~TooltipComponent() override;

    // Tooltip of `component`: empty for none, for a non-client and for a
    // component blocked by a modal one.
    virtual juce::String getTipFor (juce::Component* component);

    // One poll: the text for the component under the main mouse.
    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
