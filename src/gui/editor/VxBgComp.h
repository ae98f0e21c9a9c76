#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain background: fills itself with one colour (filling costs less than
// keeping an image of it).
class VxBgComp : public juce::Component
{
public:
    VxBgComp() = default;

    void paint (juce::Graphics& g) override;

    juce::uint32 fillColour = 0xff000000;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxBgComp)
};
