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

    // A theme's colours on every key of a picker.
    template <class Key, size_t numWhite, size_t numBlack>
    static void colourKeys (juce::Colour role32, juce::Colour role24, int theme, Key (&white)[numWhite],
                            Key (&black)[numBlack])
    {
        juce::Colour c[5];
        themeColours (role32, role24, theme, c);
        for (auto& k : white)
            k.applyThemeColours (c);
        for (auto& k : black)
            k.applyThemeColours (c);
    }

    // Lays out and places every key of a picker w x h.
    template <class Key, size_t numWhite, size_t numBlack>
    static void placeKeys (int w, int h, float fw, float fh, const int* follows, Key (&white)[numWhite],
                           Key (&black)[numBlack])
    {
        juce::Array<juce::Rectangle<int>> whiteBounds, blackBounds;
        layout (w, h, (int) numWhite, fw, fh, follows, (int) numBlack, whiteBounds, blackBounds);
        for (size_t i = 0; i < numWhite; ++i)
            white[i].setBounds (whiteBounds[(int) i]);
        for (size_t i = 0; i < numBlack; ++i)
            black[i].setBounds (blackBounds[(int) i]);
    }
};
