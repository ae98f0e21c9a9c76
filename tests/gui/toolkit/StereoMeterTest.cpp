/*
 * Checks the bar geometry, colours and painting of a level meter by setting a level and reading
 * the rectangles and colours worked out from it.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/StereoMeter.h"

TEST (StereoMeter, BarsGrowFromTheMiddle)
{
    StereoMeter meter;
    meter.setSize (102, 10);

    struct Case
    {
        float level;
        int alpha;
        float leftStart, rightEnd;
    };
    // At width 102 the middle is 51 and each bar starts half a pixel away from it. A bar is 50 *
    // level long: at 0.5 the right one ends at 51.5 + 25 = 76.5 and the left one starts at 50.5 -
    // 25 = 25.5. The alpha values fit 33 + 222 * level.
    for (const auto& c : { Case { 0.5f, 144, 25.5f, 76.5f }, Case { 1.0f, 255, 0.5f, 101.5f } })
    {
        meter.setLevel (c.level);
        EXPECT_EQ (meter.barColour.getAlpha(), c.alpha) << c.level;
        ASSERT_EQ (meter.bars.size(), 2);
        EXPECT_FLOAT_EQ (meter.bars[0].getX(), 51.5f);
        EXPECT_FLOAT_EQ (meter.bars[0].getRight(), c.rightEnd);
        EXPECT_FLOAT_EQ (meter.bars[1].getX(), c.leftStart);
        EXPECT_FLOAT_EQ (meter.bars[1].getRight(), 50.5f);
    }

    meter.setLevel (0.0f);
    EXPECT_EQ (meter.barColour.getAlpha(), 33);
    EXPECT_TRUE (meter.bars.isEmpty());
    meter.setLevel (-0.5f);
    EXPECT_TRUE (meter.bars.isEmpty());
    meter.setLevel (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (meter.bars.isEmpty());
    // NaN is stored as 0, so it does not linger in the level.
    EXPECT_EQ (meter.level, 0.0f);
    meter.setLevel (1.5f);
    EXPECT_GT (meter.bars[0].getRight(), 101.0f + 1.0f); // not clamped
}

TEST (StereoMeter, ThemeColoursAndDisabledPainting)
{
    StereoMeter meter;
    meter.setSize (102, 10);
    meter.setLevel (1.0f);
    meter.setColourTheme (3);
    const auto role44 = meter.palette->getColour (44, 3);
    EXPECT_EQ (meter.backgroundColour.getRed(), (int) (role44.getRed() * 0.7692308f));
    // The theme brings its own bar alpha, 204, in place of the 255 that level 1.0 gives.
    EXPECT_EQ (meter.barColour.getAlpha(), 0xcc);
    EXPECT_EQ (meter.bars.size(), 2);

    auto paintPixel = [&meter] (int x)
    {
        juce::Image image (juce::Image::ARGB, 102, 10, true);
        juce::Graphics g (image);
        meter.paintEntireComponent (g, true);
        return image.getPixelAt (x, 5).getARGB();
    };
    // Pixel 20 lies inside the left bar, which spans 0.5 to 50.5 at full level.
    const auto withBars = paintPixel (20);
    EXPECT_NE (withBars, meter.backgroundColour.getARGB());
    meter.setEnabled (false);
    EXPECT_EQ (paintPixel (20), meter.backgroundColour.getARGB());
    meter.setEnabled (true);
    EXPECT_EQ (paintPixel (20), withBars);
}
