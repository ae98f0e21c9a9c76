/*
 * Renders components and buttons into images without a window, then measures the result by colour.
 * The paint functions produce an image, and the counting and bounds functions scan it pixel by
 * pixel, either for an exact colour or within a tolerance per channel. savePng writes an enlarged
 * copy for looking at by eye.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Offscreen painting helpers for the look tests.
namespace lookpaint
{
inline juce::Image paint (juce::Component& c)
{
    // At least 1 by 1, because a component without a size would otherwise give an invalid image.
    // The image starts out transparent, so unpainted pixels have alpha 0.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}

// Paints a button with the framework's highlighted and down flags forced.
inline juce::Image paintButton (juce::Button& b, juce::LookAndFeel& look, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, b.getWidth()), juce::jmax (1, b.getHeight()), true);
    juce::Graphics g (image);
    // Calls the look directly, so the two flags need not match the button's real state. The
    // background is always passed the "off" colour; any change for a toggled button is up to the
    // look.
    look.drawButtonBackground (g, b, b.findColour (juce::TextButton::buttonColourId), highlighted, down);
    if (auto* tb = dynamic_cast<juce::TextButton*> (&b))
        look.drawButtonText (g, *tb, highlighted, down);
    return image;
}

inline int count (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y) == colour ? 1 : 0;
    return n;
}

// Pixels that are close to the colour (each channel within tolerance).
inline bool near (juce::Colour a, juce::Colour b, int tol)
{
    // Alpha counts too, so a transparent pixel does not match an opaque colour with the same red,
    // green and blue.
    return std::abs (a.getRed() - b.getRed()) <= tol && std::abs (a.getGreen() - b.getGreen()) <= tol
        && std::abs (a.getBlue() - b.getBlue()) <= tol && std::abs (a.getAlpha() - b.getAlpha()) <= tol;
}

inline int countNear (const juce::Image& image, juce::Colour colour, int tol = 8)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += near (image.getPixelAt (x, y), colour, tol) ? 1 : 0;
    return n;
}

// Bounds of the pixels of exactly this colour (empty when none).
inline juce::Rectangle<int> boundsOf (const juce::Image& image, juce::Colour colour)
{
    // The corners start inside out, the minimum at the image size and the maximum at -1, so the
    // first match sets all four. An x1 still at -1 means that nothing matched.
    int x0 = image.getWidth(), y0 = image.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == colour)
            {
                x0 = juce::jmin (x0, x);
                y0 = juce::jmin (y0, y);
                x1 = juce::jmax (x1, x);
                y1 = juce::jmax (y1, y);
            }
    // Both corners are inclusive, hence the + 1: matches from x 3 to x 5 give a width of 3.
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Colours a button's four text-button ids distinctly.
inline void setButtonColours (juce::Button& b, juce::Colour off, juce::Colour on, juce::Colour textOff,
                              juce::Colour textOn)
{
    b.setColour (juce::TextButton::buttonColourId, off);
    b.setColour (juce::TextButton::buttonOnColourId, on);
    b.setColour (juce::TextButton::textColourOffId, textOff);
    b.setColour (juce::TextButton::textColourOnId, textOn);
}
} // namespace lookpaint

namespace lookpaint
{
// Bounds of the pixels that differ from the colour by more than the tolerance.
inline juce::Rectangle<int> boundsUnlike (const juce::Image& image, juce::Colour background, int tol = 24)
{
    // The same scan as boundsOf with the test reversed: it finds what stands out from the
    // background, and the tolerance keeps slight shading out of the bounds.
    int x0 = image.getWidth(), y0 = image.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! near (image.getPixelAt (x, y), background, tol))
            {
                x0 = juce::jmin (x0, x);
                y0 = juce::jmin (y0, y);
                x1 = juce::jmax (x1, x);
                y1 = juce::jmax (y1, y);
            }
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

inline void savePng (const juce::Image& image, const juce::String& path)
{
    juce::File f (path);
    // FileOutputStream appends to an existing file, so an old picture has to go first.
    f.deleteFile();
    juce::FileOutputStream out (f);
    // Enlarged eight times with low-quality resampling, which keeps single pixels recognisable
    // instead of blurring them.
    juce::PNGImageFormat().writeImageToStream (image.rescaled (image.getWidth() * 8, image.getHeight() * 8, juce::Graphics::lowResamplingQuality), out);
}
} // namespace lookpaint
