#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One toggling key of a key picker, white or black, drawn in its off, on
// and background colours.
class PianoKeyButton : public juce::TextButton
{
public:
    PianoKeyButton (juce::Colour off, juce::Colour on, bool highlight);

    void paint (juce::Graphics& g) override;
    // kind 0 off, 1 on, 2 background.
    void setKeyColour (int kind, juce::Colour colour);
    // Takes its colours from a theme's {white off, white background, black
    // off, black background, on}.
    void applyThemeColours (const juce::Colour* themeColours);

    bool isWhite = true;
    int semitone = 0;
    juce::Colour offColour, onColour, backgroundColour { 0xff000000 };
    bool drawsHighlight;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKeyButton)
};
