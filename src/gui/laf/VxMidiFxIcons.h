#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Vector outlines of the MIDI-effect button icons, each in its own design
// space and filled with the non-zero winding rule; the looks fit them into
// their boxes with proportions kept.
class VxMidiFxIcons
{
public:
    static juce::Path slideArrow();
    static juce::Path closedPadlock();
    static juce::Path openPadlock();
    static juce::Path plug();
    static juce::Path keyboard();
    static juce::Path metronome();
    static juce::Path menuBars();

    // Fits `icon` into `box` (proportions kept, centred) and fills it; an
    // empty box draws nothing.
    static void fillInto (juce::Graphics& g, juce::Path icon, juce::Rectangle<float> box, juce::Colour colour);

    // The plain icon button: button-colour fill, a 1 px button-on frame under
    // the pointer, and the icon inset by one pixel and by the "reduce"
    // property (a share of the inner height), in the text colour of its state.
    static void drawPlainBackground (juce::Graphics& g, juce::Button& button, bool highlighted);
    static void drawIconInButton (juce::Graphics& g, juce::Button& button, juce::Path icon);
};
