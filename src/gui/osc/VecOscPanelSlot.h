#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The place of the Vec OSC panel inside the oscillator section: an empty
// component until the vector oscillator's editor is put into it.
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
