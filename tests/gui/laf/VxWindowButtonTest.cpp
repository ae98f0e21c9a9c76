/*
 * Paints a window button directly into an image for several combinations of enabled, hovered and
 * pressed, and compares the centre, the corner and a pixel just beside the dot with expected
 * colours.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxWindowButton.h"

namespace
{
juce::Image paint (VxWindowButton& button, bool over, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    button.paintButton (g, over, down);
    return image;
}
} // namespace

TEST (VxWindowButton, DotOnGreyAndTheShapeOnlyUnderTheMouse)
{
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    const juce::Colour colour (0xffd83473);
    VxWindowButton button ("close", colour, square, square);
    // The dot is 0.62 x 20 = 12.4 wide around x = 20, so it runs from 13.8 to 26.2 and pixel 12
    // stays grey.
    button.setSize (40, 20);

    struct Case
    {
        bool enabled, over, down;
        juce::Colour centre;
    };
    const auto grey = juce::Colour (0xff808080);
    // 0x99 is 153 of 255, so the dimmed dot is 60 percent colour over the grey.
    const auto dimmed = grey.overlaidWith (colour.withAlpha ((juce::uint8) 0x99));
    // In the hovered row red is 216 x 0.4 = 86.4, cut to 0x56, and green is 52 x 0.4 = 20.8, cut
    // to 0x14.
    const Case cases[] = {
        { true, false, false, colour },
        { true, false, true, dimmed },
        { false, false, false, dimmed },
        { true, true, false, juce::Colour (0xff56142e) }, // each of r, g, b x 0.4, truncated
    };
    for (const auto& c : cases)
    {
        button.setEnabled (c.enabled);
        const auto image = paint (button, c.over, c.down);
        EXPECT_EQ (image.getPixelAt (0, 0), grey);
        EXPECT_EQ (image.getPixelAt (20, 10).getARGB(), c.centre.getARGB())
            << c.enabled << c.over << c.down;
        // The dot is 0.62 of the height, centred: its left edge stays clear.
        EXPECT_EQ (image.getPixelAt (12, 10), grey);
    }
}
