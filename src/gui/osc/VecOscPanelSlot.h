#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The place of an oscillator mode's panel inside the oscillator section (the
// Vec OSC panel's first among them): an empty component until the panel is
// put into it.
class VecOscPanelSlot : public juce::Component
{
public:
    VecOscPanelSlot() { setName ("VecOscPanelSlot"); }

    // The panel shown in the slot (not owned), filling it; nullptr clears it.
    void setContent (juce::Component* panel);
    juce::Component* getContent() const noexcept { return content; }
    void resized() override;

private:
    juce::Component* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOscPanelSlot)
};
