/*
 * Checks how the message window divides its space at a given size, and that it can still be
 * painted when there is no room for its box.
 */
#include <gtest/gtest.h>

#include "gui/presets/VxMessageWindow.h"

TEST (VxMessageWindow, BoxTitleAndMessageAreas)
{
    struct Case
    {
        const char* message;
        float ratio;
        juce::Rectangle<int> box, title, messageArea;
        float expectedRatio;
    };
    // The box is centred: (1204 - 680) / 2 and (750 - 226) / 2 are both 262. A message splits the
    // 144 high area into halves of 72, so its text starts at 295 + 72 = 367; without one the title
    // gets all 144 and keeps its ratio.
    const Case cases[] = {
        // 1204 x 750: d = 262, box 680 x 226, e = 33, title area 614 x 160 less its bottom 16.
        { "Please check the folder permissions.", 0.21f, { 262, 262, 680, 226 }, { 295, 295, 614, 72 },
          { 295, 367, 614, 72 }, 0.33f },
        { "", 0.15f, { 262, 262, 680, 226 }, { 295, 295, 614, 144 }, {}, 0.15f },
    };
    for (const auto& c : cases)
    {
        VxMessageWindow window ("Folder permission denied.", c.message, c.ratio, juce::Colour (0xff505050),
                                juce::Colour (0xffdddddd));
        window.setSize (1204, 750);
        EXPECT_EQ (window.getBoxArea(), c.box) << c.message;
        EXPECT_EQ (window.getTitleArea(), c.title) << c.message;
        EXPECT_EQ (window.getMessageArea(), c.messageArea) << c.message;
        EXPECT_FLOAT_EQ (window.titleRatio, c.expectedRatio);
    }

    // Narrower than 0.7 of its height: no box, and nothing fails.
    VxMessageWindow narrow ("T", "M", 0.2f, juce::Colour (0xff505050), juce::Colour (0xffdddddd));
    narrow.setSize (60, 100);
    EXPECT_EQ (narrow.getBoxArea().getWidth(), 0);
    juce::Image image (juce::Image::ARGB, 60, 100, true);
    juce::Graphics g (image);
    narrow.paintEntireComponent (g, false);
    // The image starts transparent, so opaque black here shows that the window did paint.
    EXPECT_EQ (image.getPixelAt (30, 50).getARGB(), 0xff000000u);
}
