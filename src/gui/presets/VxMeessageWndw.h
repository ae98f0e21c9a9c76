#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A short message shown in a call-out box: one centred SemiBold line on a
// plain background.
class VxMeessageWndw : public juce::Component
{
public:
    VxMeessageWndw (const juce::String& text, juce::Colour background, juce::Colour textColour);
    ~VxMeessageWndw() override;

    void paint (juce::Graphics& g) override;

    const juce::String& getText() const noexcept { return text; }

private:
    juce::String text;
    juce::Colour background, textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMeessageWndw)
};
