/*
 * Paints modulation knobs into images and identifies their parts by colour. The tests set a value
 * and style properties such as the source name, polarity and indicator flag on a slider, repaint
 * it through the look, and count or sample pixels. Label, outline, disc and track get colours that
 * differ clearly, so a pixel can be tied to one part. The fixture supplies a 40 x 40 knob for the
 * slot tests, while the first test builds a larger one itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gui/laf/VxCLAF_ModKnob.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
// Only exact matches count, so blended edge pixels are left out and the result is lower than the
// area really touched.
int countColour (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y) == colour ? 1 : 0;
    return n;
}

// The depth segment is drawn in a lightened shade of the track colour.
int countSegment (const juce::Image& image, juce::Colour track)
{
    // For a pure red track this shade is about (255, 69, 69). The tolerance of 40 per channel
    // absorbs the blend of its 0.9 alpha with what lies beneath, for instance red falling to about
    // 230 over black.
    const auto shade = track.brighter (0.05f).withAlpha (0.9f).brighter (0.3f);
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            n += (std::abs (c.getRed() - shade.getRed()) < 40 && std::abs (c.getGreen() - shade.getGreen()) < 40
                  && std::abs (c.getBlue() - shade.getBlue()) < 40 && c.getAlpha() > 200) ? 1 : 0;
        }
    return n;
}

// The image takes the knob's size, so pixel coordinates are the knob's own. Painting the whole
// component goes through the look that is set on it, without any window.
juce::Image paintKnob (juce::Slider& knob)
{
    juce::Image image (juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
    juce::Graphics g (image);
    knob.paintEntireComponent (g, false);
    return image;
}

TEST (VxCLAF_ModKnob, DrawsTheSourceLabelAndTheDepthArcInTheirColours)
{
    VxCLAF_ModKnob look;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&look);
    knob.setSize (60, 60);
    knob.setRange (-1.0, 1.0);
    // The sweep from 1.05 pi to 2.95 pi has its middle at 2 pi, straight up, so the value 0 in the
    // range -1 to 1 points to the top.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.05f, juce::MathConstants<float>::pi * 2.95f, true);
    knob.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff00ff00));
    knob.setColour (juce::Slider::trackColourId, juce::Colour (0xffff0000));

    knob.setValue (0.0);
    // A dash as source name stands for no source: neither label nor segment may appear.
    VxStyleProperties::writeText (knob, "modsrc", "-");
    const auto empty = paintKnob (knob);
    EXPECT_EQ (countColour (empty, juce::Colour (0xff00ff00)), 0);
    EXPECT_EQ (countSegment (empty, juce::Colour (0xffff0000)), 0);

    VxStyleProperties::writeText (knob, "modsrc", "2");
    knob.setValue (0.8);
    const auto labelled = paintKnob (knob);
    EXPECT_GT (countColour (labelled, juce::Colour (0xff00ff00)), 10);
    // Kept as the measure for the bipolar case below, which has the same value and differs only in
    // polarity.
    const int unipolarArc = countSegment (labelled, juce::Colour (0xffff0000));
    EXPECT_GT (unipolarArc, 10);

    // A bipolar source draws the depth on both sides of the top.
    knob.getProperties().set ("polindex", 1);
    EXPECT_GT (countSegment (paintKnob (knob), juce::Colour (0xffff0000)), unipolarArc * 3 / 2);

    knob.setLookAndFeel (nullptr);
}

// Gives each slot test a fresh knob with the look attached. The look is declared before the knob,
// so it is destroyed after it.
struct ModSlotLook : ::testing::Test
{
    VxCLAF_ModKnob look;
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    const juce::Colour bg { 0xff101010 }, outline { 0xff8080ff }, text { 0xff00ff00 }, disc { 0xff404040 },
        track { 0xffff0000 };

    void SetUp() override
    {
        knob.setLookAndFeel (&look);
        knob.setSize (40, 40);
        knob.setRange (-1.0, 1.0);
        // The middle of 1.25 pi to 2.75 pi is again 2 pi, so the value 0 points to the top.
        knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
        knob.setColour (juce::Slider::backgroundColourId, bg);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
        knob.setColour (juce::Slider::textBoxTextColourId, text);
        knob.setColour (juce::Slider::textBoxBackgroundColourId, disc);
        knob.setColour (juce::Slider::trackColourId, track);
    }
    void TearDown() override { knob.setLookAndFeel (nullptr); }
};

TEST_F (ModSlotLook, AddIconIsADiscWithAPlusHole)
{
    // The path is in units of its own, about 1536 wide around the centre (768, 768). Painted in
    // the 40 x 40 knob, that centre falls on pixel (20, 20).
    const auto icon = VxCLAF_ModKnob::makeAddSourceIcon();
    EXPECT_TRUE (icon.contains (200.0f, 768.0f));   // disc
    EXPECT_FALSE (icon.contains (768.0f, 768.0f));  // plus centre
    EXPECT_FALSE (icon.contains (768.0f, 400.0f));  // upper arm
    EXPECT_TRUE (icon.contains (400.0f, 400.0f));   // between arms
    EXPECT_NEAR (icon.getBounds().getWidth(), 1536.0f, 40.0f);

    // No source: filled in the outline colour, nothing else.
    const auto empty = paintKnob (knob);
    EXPECT_EQ (empty.getPixelAt (20, 20), bg);     // hole
    EXPECT_EQ (empty.getPixelAt (11, 11), outline); // disc between the arms
    EXPECT_EQ (countColour (empty, text), 0);

    // A disabled slot with a source counts as empty and shows only the outline.
    VxStyleProperties::writeText (knob, "modsrc", "LFO1");
    knob.setEnabled (false);
    const auto disabled = paintKnob (knob);
    // This pixel showed the icon's disc when the knob had no source, so the icon must be gone
    // here.
    EXPECT_EQ (disabled.getPixelAt (11, 11), bg);
    EXPECT_EQ (countColour (disabled, outline), 0);
    EXPECT_GT (countColour (disabled, bg), 0);
    EXPECT_EQ (countColour (disabled, text), 0);
}

TEST_F (ModSlotLook, UnipolarSegmentRunsFromTheTopTowardsTheValue)
{
    VxStyleProperties::writeText (knob, "modsrc", "ENV2");
    knob.setValue (0.0);
    const auto centre = paintKnob (knob);
    // Zero depth leaves no segment, but the disc shows that the face itself is drawn.
    EXPECT_EQ (countSegment (centre, track), 0);
    EXPECT_GT (countColour (centre, disc), 20);

    // The end angle is 1.25 pi + 0.75 x 1.5 pi = 2.375 pi, which is 0.375 pi or 1.178 past the
    // top. As the start is 0.1 past it too, the left half must hold no segment pixel at all.
    knob.setValue (0.5); // sliderPos 0.75: 0.1 .. 1.178 rad, right of the top
    const auto right = paintKnob (knob);
    int leftHalf = 0, rightHalf = 0;
    const auto shade = track.brighter (0.05f).withAlpha (0.9f).brighter (0.3f);
    // Red above 200 singles out the track, since the reddest of the other colours, the outline,
    // has only 0x80 = 128.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (std::abs (right.getPixelAt (x, y).getGreen() - shade.getGreen()) < 30 && right.getPixelAt (x, y).getRed() > 200)
                (x < 20 ? leftHalf : rightHalf)++;
    EXPECT_EQ (leftHalf, 0);
    EXPECT_GT (rightHalf, 10);
}

TEST_F (ModSlotLook, BipolarSegmentMirrorsBelowForNegativeValues)
{
    VxStyleProperties::writeText (knob, "modsrc", "LFO1");
    knob.getProperties().set ("polindex", 1);
    // Repaints on each call, so the value has to be set first. It returns the track-coloured
    // pixels above and below the middle row, in that order.
    auto halves = [&]
    {
        const auto image = paintKnob (knob);
        int top = 0, bottom = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (image.getPixelAt (x, y).getRed() > 200 && image.getPixelAt (x, y).getBlue() < 120)
                    (y < 20 ? top : bottom)++;
        return std::make_pair (top, bottom);
    };
    knob.setValue (0.6);
    const auto up = halves();
    // The sign of the value picks the half: the segment lies wholly above the middle for 0.6 and
    // wholly below it for -0.6.
    EXPECT_GT (up.first, 10);
    EXPECT_EQ (up.second, 0);
    knob.setValue (-0.6);
    const auto down = halves();
    EXPECT_EQ (down.first, 0);
    EXPECT_GT (down.second, 10);
}

TEST_F (ModSlotLook, IndicatorReplacesTheWholeFace)
{
    VxStyleProperties::writeText (knob, "modsrc", "MW");
    knob.setValue (0.5);
    knob.getProperties().set ("indicator", 1);
    const auto image = paintKnob (knob);
    EXPECT_EQ (countColour (image, text), 0);
    EXPECT_EQ (countSegment (image, track), 0);
    // Brightening pure green by 0.3 gives about (59, 255, 59). At 0.8 alpha over black this
    // becomes about (47, 204, 47), which the centre pixel must match within 3.
    const auto lit = text.brighter (0.3f);
    const auto centre = image.getPixelAt (20, 20);
    // The lit colour at 0.8 alpha over the black dot.
    EXPECT_NEAR (centre.getGreen(), lit.getGreen() * 0.8f, 3);
    EXPECT_NEAR (centre.getRed(), lit.getRed() * 0.8f, 3);
    // Guards the test itself: the plain text colour has no red, so the red check above has meaning
    // only if brightening added some.
    EXPECT_GT (lit.getRed(), 40);
    EXPECT_EQ (image.getPixelAt (0, 0), bg);
}

TEST_F (ModSlotLook, WideSlotCentresTheFaceAndDropsTheNameBeyondTwiceAsWide)
{
    VxStyleProperties::writeText (knob, "modsrc", "MW");
    knob.setValue (0.5);
    knob.setSize (60, 40);
    const auto wide = paintKnob (knob);
    EXPECT_GT (countColour (wide, text), 0);
    EXPECT_EQ (wide.getPixelAt (8, 20), bg);       // face square spans x 10..50
    EXPECT_EQ (wide.getPixelAt (30, 4), disc);     // disc top inside the face
    // The limit is twice the height, 2 x 40 = 80: a width of 60 keeps the name and 90 drops it.
    knob.setSize (90, 40);
    EXPECT_EQ (countColour (paintKnob (knob), text), 0);
}
} // namespace
