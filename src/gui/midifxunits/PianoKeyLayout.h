#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Geometry and drawing shared by the two key pickers.
struct PianoKeyLayout
{
    // White and black key rectangles of a picker w x h with n white keys;
    // black key i follows white key follows[i].
    static void layout (int w, int h, int n, float fw, float fh, const int* follows, int numBlack,
                        juce::Array<juce::Rectangle<int>>& white, juce::Array<juce::Rectangle<int>>& black);

    // One key: background, the face (on/off, darker under the mouse) and,
    // for a released black key with a highlight, its lighter upper part.
    static void paintKey (juce::Graphics& g, juce::Button& key, bool isWhite, juce::Colour off, juce::Colour on,
                          juce::Colour background, bool highlight);

    // Key colours of a theme: {white off, white background, black off, black background, on}.
    static void themeColours (juce::Colour role32, juce::Colour role24, int theme, juce::Colour* out);
};
