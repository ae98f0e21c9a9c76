/*
 * Fills the component with one public colour; code that changes the colour must call repaint to
 * show it.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The PD display's background: one colour.
class PdOscDispBg : public juce::Component
{
public:
    PdOscDispBg() = default;
    void paint (juce::Graphics& g) override { g.fillAll (colour); }

    juce::Colour colour { 0xff000000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdOscDispBg)
};
