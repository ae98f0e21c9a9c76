/*
 * Checks the slider looks by painting them at chosen positions and reading back thumbs, tracks,
 * bars and captions by colour. The horizontal cases go through paintWith, which leaves 10 pixels
 * at both ends of the track; the multi-slider and wheel cases paint upright and fill the whole
 * image. Thumb position and slider value are passed independently, so a test can tell which of the
 * two a look follows. Size, range, properties and enabled state persist on the fixture's slider
 * within a test.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_DecSlider.h"
#include "gui/laf/VxCLAF_HoriSlider.h"
#include "gui/laf/VxCLAF_MSlider.h"
#include "gui/laf/VxCLAF_RvrbDecSlider.h"
#include "gui/laf/VxCLAF_StrtEndSlider.h"
#include "gui/laf/VxCLAF_VerSlider.h"
#include "gui/laf/VxCLAF_WheelSlider.h"
#include "gui/support/LookPainting.h"

using namespace lookpaint;

namespace
{
// Distinct colours let a pixel search tell the parts apart; disabled looks are recognised by
// outline being left while thumb and track vanish.
const juce::Colour background (0xff102030), thumb (0xffd0a000), track (0xff20c040), outline (0xff804080),
    text (0xffffffff);

struct PlainSliderLooks : public ::testing::Test
{
    void SetUp() override
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setSize (200, 20);
        slider.setColour (juce::Slider::backgroundColourId, background);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setColour (juce::Slider::trackColourId, track);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
        slider.setColour (juce::Slider::textBoxTextColourId, text);
    }

    template <typename Look>
    juce::Image paintWith (Look& look, float sliderPos, bool hovered = false, float minPos = 0, float maxPos = 0)
    {
        juce::Image image (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
        juce::Graphics g (image);
        // The track runs from x = 10 to width - 10, which is 190 at the default width. Positions
        // are image pixels and are not clamped here, so a test can pass 3 or 300 to probe the
        // look's own limits.
        look.drawSlider (g, 10.0f, 0.0f, (float) slider.getWidth() - 20.0f, (float) slider.getHeight(), sliderPos,
                         minPos, maxPos, slider.getSliderStyle(), slider, hovered);
        return image;
    }

    juce::Slider slider;
};

// First to last match on one row, half-open and ignoring gaps; empty when nothing matches.
juce::Range<int> columns (const juce::Image& image, int row, juce::Colour colour, int tol = 2)
{
    int x0 = -1, x1 = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (near (image.getPixelAt (x, row), colour, tol))
        {
            if (x0 < 0)
                x0 = x;
            x1 = x + 1;
        }
    return x0 < 0 ? juce::Range<int>() : juce::Range<int> (x0, x1);
}

// Half-open ends make this the true middle: columns 10 to 17 come as (10, 18) and give 14.
double centreOf (juce::Range<int> r) { return (r.getStart() + r.getEnd()) / 2.0; }
} // namespace

TEST_F (PlainSliderLooks, RoundThumbsKeepOffTheEdgesExceptTheFrameworkStyle)
{
    juce::SharedResourcePointer<VxCLAF_DecSlider> dec;
    juce::SharedResourcePointer<VxCLAF_RvrbDecSlider> rvrb;
    juce::SharedResourcePointer<VxCLAF_HoriSlider> hori;
    juce::SharedResourcePointer<VxCLAF_VerSlider> ver;

    // Position 10 is the very start of the track, yet the thumb's centre is held 4 pixels inside
    // it. At the other end 300 is pulled back to 190 - 4 = 186.
    EXPECT_NEAR (centreOf (columns (paintWith (*dec, 10.0f), 10, thumb)), 14.0, 1.0);
    EXPECT_NEAR (centreOf (columns (paintWith (*rvrb, 10.0f), 10, thumb)), 14.0, 1.0);
    EXPECT_NEAR (centreOf (columns (paintWith (*hori, 300.0f), 10, thumb)), 186.0, 1.0);
    // This look leaves the position as given, even to the left of the track's start.
    EXPECT_NEAR (centreOf (columns (paintWith (*ver, 3.0f), 10, thumb)), 3.0, 1.5);

    // same drawing for both decay looks
    const auto a = paintWith (*dec, 80.0f, true), b = paintWith (*rvrb, 80.0f, true);
    // Equal painted bounds, a pixel at the thumb and a pixel on the track to its left stand in for
    // comparing the whole images.
    EXPECT_TRUE (boundsUnlike (a, juce::Colour(), 0) == boundsUnlike (b, juce::Colour(), 0));
    EXPECT_EQ (a.getPixelAt (80, 10), b.getPixelAt (80, 10));
    EXPECT_EQ (a.getPixelAt (40, 10), b.getPixelAt (40, 10));
}

TEST_F (PlainSliderLooks, DisabledValueSlidersShowTheTrackAlone)
{
    juce::SharedResourcePointer<VxCLAF_DecSlider> dec;
    juce::SharedResourcePointer<VxCLAF_HoriSlider> hori;
    juce::SharedResourcePointer<VxCLAF_VerSlider> ver;
    juce::SharedResourcePointer<VxCLAF_StrtEndSlider> range;
    slider.setEnabled (false);

    // Hover is requested as well, so the checks also show that it has no effect while disabled.
    // The range look takes its two ends from the last arguments and gets 0 as its single position.
    const juce::Image images[] = { paintWith (*dec, 100.0f, true), paintWith (*hori, 100.0f, true),
                                   paintWith (*ver, 100.0f, true), paintWith (*range, 0.0f, true, 50.0f, 150.0f) };
    for (const auto& image : images)
    {
        // The tolerance of 60 also catches slightly altered thumb or track colours, while the
        // tight 4 for outline demands the real track colour.
        EXPECT_EQ (countNear (image, thumb, 60), 0);
        EXPECT_EQ (countNear (image, track, 60), 0);
        EXPECT_GT (countNear (image, outline, 4), 20);
    }

    slider.setEnabled (true);
    const auto enabledRange = paintWith (*range, 0.0f, false, 50.0f, 150.0f);
    EXPECT_EQ (columns (enabledRange, 10, track), juce::Range<int> (50, 150));
    // The image starts transparent, so half-transparent marks beyond the coloured track keep their
    // alpha of 128 and can be counted directly.
    EXPECT_GT (countNear (enabledRange, thumb.withAlpha ((juce::uint8) 128), 4), 10); // faint end marks
    const auto hoveredRange = paintWith (*range, 0.0f, true, 50.0f, 150.0f);
    // Hover turns the end mark solid; column 49 lies just outside the range that starts at 50.
    EXPECT_TRUE (near (hoveredRange.getPixelAt (49, 5), thumb, 2));
}

TEST_F (PlainSliderLooks, MultiSliderBarsUnipolarBipolarAndCaption)
{
    juce::SharedResourcePointer<VxCLAF_MSlider> look;
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    slider.setRange (0.0, 1.0);
    slider.setSize (20, 100);
    // Separate from paintWith because the bar fills the full 20 x 100 area without side margins.
    // The position is a row from the top, so a value of 0.75 belongs to row 25.
    auto paintBar = [&] (float pos) {
        juce::Image image (juce::Image::ARGB, 20, 100, true);
        juce::Graphics g (image);
        look->drawSlider (g, 0.0f, 0.0f, 20.0f, 100.0f, pos, 0, 0, slider.getSliderStyle(), slider, false);
        return image;
    };
    const auto dark = thumb.darker (3.5f);

    slider.setValue (0.75);
    auto image = paintBar (25.0f);
    EXPECT_EQ (image.getPixelAt (10, 60), thumb); // unipolar: down to the bottom
    EXPECT_EQ (image.getPixelAt (10, 20), dark);

    // In this mode the bar grows from the middle row: 0.75 fills rows 25 to 50, leaving row 60
    // dark, and 0.25 below fills rows 50 to 75.
    slider.getProperties().set ("isbi", "1");
    image = paintBar (25.0f);
    EXPECT_EQ (image.getPixelAt (10, 30), thumb);
    EXPECT_EQ (image.getPixelAt (10, 60), dark);

    slider.setValue (0.25);
    image = paintBar (75.0f);
    EXPECT_EQ (image.getPixelAt (10, 60), thumb);
    EXPECT_EQ (image.getPixelAt (10, 30), dark);

    slider.setValue (0.5);
    image = paintBar (50.0f);
    // At the exact middle the bar has no height, so row 40 is dark and row 50 shows a line. The
    // wide tolerance there allows for its blended colour.
    EXPECT_EQ (columns (image, 40, thumb).getLength(), 0);
    EXPECT_GT (columns (image, 50, thumb, 70).getLength(), 10); // the centre line alone

    slider.getProperties().set ("isbi", "2");
    slider.setEnabled (false);
    image = paintBar (25.0f);
    // With "2" the bar runs down past the middle again, so row 60 is filled. Disabling fades it to
    // 51 / 255 = 0.2 over the dark fill.
    EXPECT_TRUE (near (image.getPixelAt (10, 60), dark.interpolatedWith (thumb, 51.0f / 255.0f), 2));

    slider.setEnabled (true);
    slider.setName ("12");
    // Runs at once and paints the caption in a transparent colour, giving a reference with the
    // same bar and no visible text. The real colour is set again before the second paint, and row
    // 99 keeps the bar out of the caption's way.
    const auto blankCaption = [&] {
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x00ffffff));
        return paintBar (99.0f);
    }();
    slider.setColour (juce::Slider::textBoxTextColourId, text);
    const auto captioned = paintBar (99.0f);
    EXPECT_EQ (countNear (blankCaption, text, 80), 0);
    juce::Rectangle<int> caption;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 20; ++x)
            if (! near (captioned.getPixelAt (x, y), blankCaption.getPixelAt (x, y), 24))
                caption = caption.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : caption.getUnion ({ x, y, 1, 1 });
    EXPECT_FALSE (caption.isEmpty());
    // The caption must sit in the bottom strip, from row 86 to row 98.
    EXPECT_GE (caption.getY(), 86);
    EXPECT_LE (caption.getBottom(), 99);
}

TEST_F (PlainSliderLooks, WheelLineFollowsTheValue)
{
    juce::SharedResourcePointer<VxCLAF_WheelSlider> look;
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setRange (0.0, 1.0);
    slider.setSize (30, 100);
    const auto lineColour = thumb.brighter (0.9f);

    // The highest value belongs at the top. The ends land on rows 1 and 98, one row inside the
    // image, so the line stays visible there.
    for (const auto& [value, row] : { std::pair { 1.0, 1 }, std::pair { 0.0, 98 }, std::pair { 0.5, 50 } })
    {
        slider.setValue (value);
        juce::Image image (juce::Image::ARGB, 30, 100, true);
        {
            juce::Graphics g (image);
            // The position argument is 0 for all three values, so the line can move only if the
            // look reads the slider's value.
            look->drawSlider (g, 0, 0, 30, 100, 0, 0, 0, slider.getSliderStyle(), slider, false);
        }
        // Finds the line as the reddest pixel of the middle column, since thumb is rich in red and
        // background is poor in it. Of equal rows the topmost wins.
        int best = -1, bestRed = -1;
        for (int y = 0; y < 100; ++y)
            if (image.getPixelAt (15, y).getRed() > bestRed)
                bestRed = image.getPixelAt (15, y).getRed(), best = y;
        EXPECT_NEAR (best, row, 1) << value;
        // Without this lower bound a blank column would still yield some best row.
        EXPECT_GT (bestRed, background.getRed() + 60) << value;
        // Row 20 is far from the three line positions, so it shows the wheel's body and not the
        // line.
        EXPECT_LT (image.getPixelAt (15, 20).getBrightness(), lineColour.getBrightness()); // dark frame and shadow
        EXPECT_EQ (image.getPixelAt (0, 50).getAlpha(), 255);
    }
}
