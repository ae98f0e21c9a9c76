#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Step switch of the note echo: filled when on, outlined when off.
class VxCLAF_NoteEchoOnOffButton : public VxCLAF_Base
{
public:
    VxCLAF_NoteEchoOnOffButton();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_NoteEchoOnOffButton)
};
