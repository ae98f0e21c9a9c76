/*
 * Paints two knob looks into an off-screen image and compares single pixels with the colours the
 * knob should show. The fixture prepares one rotary slider, each test changes its properties, size
 * or enablement, and paintWith then calls drawKnob directly, with no window or mouse. Sample
 * positions on the value arc come from onArc, which turns a knob angle into a pixel. Slider
 * changes must come before the paint call, since an image keeps the state it was painted with.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_FlatKnob.h"
#include "gui/laf/VxCLAF_FlatKnob2.h"
#include "gui/support/LookPainting.h"

#include <cmath>

using namespace lookpaint;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
const juce::Colour background (0xff000000), trackColour (0xff40c0ff), text (0xffffffff);

struct FlatKnobLooks : public ::testing::Test
{
    void SetUp() override
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setSize (100, 140);
        slider.setName ("Rate");
        slider.setColour (juce::Slider::backgroundColourId, background);
        slider.setColour (juce::Slider::trackColourId, trackColour);
        slider.setColour (juce::Slider::textBoxTextColourId, text);
    }

    // The sweep is 1.5 pi, from 1.25 pi to 2.75 pi, so position 0.5 gives 2 pi, straight up, and
    // 0.9 gives 2.6 pi. The image has no alpha channel and starts filled with the background, so
    // translucent paint shows up as a blend with it.
    template <typename Look>
    juce::Image paintWith (Look& look, float pos, bool hovered = false)
    {
        juce::Image image (juce::Image::RGB, slider.getWidth(), slider.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (background);
        look.drawKnob (g, slider.getWidth(), pos, 1.25f * pi, 2.75f * pi, slider, hovered);
        return image;
    }

    juce::Slider slider;
};

// Angles run clockwise from the top, as in JUCE arcs, hence sine for x and minus cosine for y.
// Centre (50, 50), radius 43.2 and 2.3 pi give (84.9, 24.6), cut to pixel (84, 24).
juce::Point<int> onArc (float cx, float cy, float r, float angle)
{
    return { (int) (cx + r * std::sin (angle)), (int) (cy - r * std::cos (angle)) };
}
} // namespace

TEST_F (FlatKnobLooks, FlatKnobCentreMarkArcsAndHover)
{
    juce::SharedResourcePointer<VxCLAF_FlatKnob> look;
    slider.getProperties().set ("centerFlag", 1);
    const auto arcPixel = onArc (50.0f, 50.0f, 43.2f, 2.3f * pi);

    auto image = paintWith (*look, 0.5f);
    EXPECT_TRUE (near (image.getPixelAt (50, 3), trackColour, 4));
    // A wide tolerance makes a negative check stricter: even a colour merely close to the track
    // colour fails it.
    EXPECT_FALSE (near (image.getPixelAt (arcPixel.x, arcPixel.y), trackColour, 40));

    image = paintWith (*look, 0.51f); // within 0.08 pi of the centre: no arc, darker mark
    EXPECT_TRUE (near (image.getPixelAt (50, 3), trackColour.darker (0.6f), 4));
    EXPECT_FALSE (near (image.getPixelAt (arcPixel.x, arcPixel.y), trackColour, 40));

    // The value angle is 2.6 pi, so an arc from the centre at 2 pi passes the sample at 2.3 pi.
    image = paintWith (*look, 0.9f);
    EXPECT_TRUE (near (image.getPixelAt (arcPixel.x, arcPixel.y), trackColour, 4));

    // hovered: a lit body (away from the pointer)
    image = paintWith (*look, 0.5f, true);
    EXPECT_TRUE (near (image.getPixelAt (50, 72), background.interpolatedWith (trackColour, 0.7f), 6));
    EXPECT_FALSE (near (paintWith (*look, 0.5f).getPixelAt (50, 72), background.interpolatedWith (trackColour, 0.7f), 30));

    slider.setEnabled (false);
    image = paintWith (*look, 0.9f);
    EXPECT_FALSE (near (image.getPixelAt (arcPixel.x, arcPixel.y), trackColour, 40));
    EXPECT_TRUE (near (image.getPixelAt (50, 3), background, 4));
}

TEST_F (FlatKnobLooks, FlatKnobTextBandFollowsTheFactor)
{
    juce::SharedResourcePointer<VxCLAF_FlatKnob> look;
    slider.setSize (50, 70);
    slider.getProperties().set ("textyfactor", 0.8);
    slider.setName ("");
    const auto blank = paintWith (*look, 0.3f);
    slider.setName ("Rate");
    const auto named = paintWith (*look, 0.3f);
    // Only the name changed between the two paints, so the pixels that differ are the caption.
    // getBottom lies one past the last row, so the ink may reach row 67.
    juce::Rectangle<int> ink;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 50; ++x)
            if (! near (named.getPixelAt (x, y), blank.getPixelAt (x, y), 24))
                ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
    EXPECT_FALSE (ink.isEmpty());
    EXPECT_GE (ink.getY(), 40);
    EXPECT_LE (ink.getBottom(), 68);
}

TEST_F (FlatKnobLooks, FlatKnob2CentredDeadBandAndDisabledState)
{
    juce::SharedResourcePointer<VxCLAF_FlatKnob2> look;
    slider.setSize (100, 100);
    slider.getProperties().set ("centerFlag", 1);
    // top = 3, S = 96, R = 48, centre (50, 53), arc radius 45.6
    const auto left = onArc (50.0f, 53.0f, 45.6f, 1.8f * pi), right = onArc (50.0f, 53.0f, 45.6f, 2.2f * pi);
    const auto bright = trackColour.brighter (0.1f);

    // At the exact centre neither side has an arc. The samples lie 0.2 pi either side of the top,
    // at (23, 16) and (76, 16).
    auto image = paintWith (*look, 0.5f);
    EXPECT_FALSE (near (image.getPixelAt (left.x, left.y), bright, 20));
    EXPECT_FALSE (near (image.getPixelAt (right.x, right.y), bright, 20));

    image = paintWith (*look, 0.4f); // value at 1.85 pi: arc up to the gap
    EXPECT_TRUE (near (image.getPixelAt (onArc (50, 53, 45.6f, 1.9f * pi).x, onArc (50, 53, 45.6f, 1.9f * pi).y), bright, 30));
    EXPECT_FALSE (near (image.getPixelAt (right.x, right.y), bright, 20));

    // 2.15 pi mirrors the case before, so the sample moves to 2.1 pi, between the gap at the top
    // and the value.
    image = paintWith (*look, 0.6f);
    EXPECT_TRUE (near (image.getPixelAt (onArc (50, 53, 45.6f, 2.1f * pi).x, onArc (50, 53, 45.6f, 2.1f * pi).y), bright, 30));

    slider.setEnabled (false);
    slider.setSize (100, 140); // caption band from 95 to 133
    const auto disabled = paintWith (*look, 0.6f);
    EXPECT_EQ (countNear (disabled, trackColour, 10), 0); // no arc, no pointer
    EXPECT_GT (countNear (disabled.getClippedImage ({ 0, 95, 100, 38 }), text, 60), 0); // the caption remains
}
