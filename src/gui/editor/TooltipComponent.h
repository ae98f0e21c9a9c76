#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label that shows the tooltip of whatever the mouse rests on, polled every
// 123 ms while the pointer is over a component and for a second after it last
// moved. A tick that finds no component empties the text and ends the poll, as
// does a second of ticks that find the same component and text; the pointer's
// next move in the label's window starts it again.
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    static constexpr int pollInterval = 123;
    static constexpr int quietTicksBeforeRest = 8;

    TooltipComponent();
    ~TooltipComponent() override;

    // Tooltip of `component`: empty for none, for a non-client and for a
    // component blocked by a modal one.
    virtual juce::String getTipFor (juce::Component* component);

    // One poll: the text for the component under the main mouse.
    void timerCallback() override;

    void parentHierarchyChanged() override;

private:
    struct HoverWatch : public juce::MouseListener
    {
        explicit HoverWatch (TooltipComponent& tip) : owner (tip) {}
        void mouseEnter (const juce::MouseEvent&) override { owner.resumePolling(); }
        void mouseMove (const juce::MouseEvent&) override { owner.resumePolling(); }
        TooltipComponent& owner;
    };

    void resumePolling();
    void watchWindow (juce::Component* window);

    const bool canHover;
    int quietTicks = 0;
    juce::Component::SafePointer<juce::Component> lastUnder;
    HoverWatch hoverWatch { *this };
    juce::Component::SafePointer<juce::Component> watchedWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
