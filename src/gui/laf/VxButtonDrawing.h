#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing rules shared by the button looks: colour ids read from the button,
// icon fitting, and the point-height and plain-height ways of drawing a
// one-line text.
class VxButtonDrawing
{
public:
    static juce::Colour bodyColour (const juce::Button& b, bool on);
    static juce::Colour textColour (const juce::Button& b, bool on);

    // Fits the icon into the area (proportions kept, centred) and fills it.
    static void fillIcon (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area, juce::Colour colour);

    // Font of the face at point height p (font height p / height-to-points).
    static juce::Font pointHeightFont (const juce::String& face, float pointHeight);

    // One line, centred, squeezed down to 0.3 of its width (laid as a whole
    // onto the pixel grid when asked: VxCLAF_Base::pixelGridShift).
    static void drawPointHeightText (juce::Graphics& g, const juce::String& text, const juce::String& face,
                                     float pointHeight, juce::Rectangle<int> area, juce::Colour colour,
                                     bool onPixelGrid = false);
    static void drawPlainHeightText (juce::Graphics& g, const juce::String& text, const juce::String& face,
                                     float height, juce::Rectangle<int> area, juce::Colour colour);

    // Flat square body inset by one pixel over the "bgcolor" fill, outlined in
    // "outlinecolor"; under the pointer a second outline of hoverStroke in the
    // button-on colour.
    static void drawSquareBackground (juce::Graphics& g, juce::Button& button, bool highlighted, float hoverStroke);

    // Rounded ("corner") body inset by `inset` over the "bgcolor" fill; the
    // outline turns opaque under the pointer.
    static void drawRoundedBackground (juce::Graphics& g, juce::Button& button, bool highlighted, float inset);

    // Rounded rectangle whose corners on a connected edge stay square.
    static juce::Path connectedBody (const juce::Button& b, juce::Rectangle<float> r, float corner);

    // Pointer over the button, or the button held down (the button's state).
    static bool pointerOver (const juce::Button& b);

    // Plate of the direction selectors: "bgcolor" fill, then (when the button
    // is larger than one pixel) a rounded body with square corners on
    // connected edges, filled in the on colour while on or down, else outlined
    // in the off colour; under the pointer a brighter 93 % inner outline.
    // Disabled: only a faint outline in the on colour.
    static void drawDirectionPlate (juce::Graphics& g, juce::Button& button, bool highlighted, bool down, float corner);

    // Icon or text colour of the direction selectors, read from the button's
    // own state (held down, pointer over it).
    static juce::Colour directionContentColour (const juce::Button& button);

    // The rectangle with width and height clamped at 0.
    static juce::Rectangle<float> clamped (float x, float y, float w, float h);
};
