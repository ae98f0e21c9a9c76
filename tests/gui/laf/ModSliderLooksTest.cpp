/*
 * Calls drawSlider of two slider looks directly and measures the modulation tracks by the columns
 * that match a colour. The direct call leaves out the slider's own mapping from value to position,
 * so a test can choose any thumb position, even one outside the track, and pass hover as an
 * argument. Depth, polarity and track colours come from the slider's properties. The two looks
 * read the same properties but differ in shading, thumb limits and background, so the tests paint
 * both.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_PwHoriSlider.h"
#include "gui/laf/VxCLAF_WaveMorphSlider.h"
#include "gui/support/LookPainting.h"

using namespace lookpaint;

namespace
{
const juce::Colour background (0xff101010), track (0xff606060), thumb (0xffd0a000), text (0xffe0e0e0),
    outline (0xff0000ff), highlight (0xff00ff00), fill (0xff805020), knobOutline (0xffff00ff), mod (0xff3080c0);

struct ModSliderLooks : public ::testing::Test
{
    // No look is attached to the slider. It carries colours, properties, name and enabled state
    // for drawSlider to read, so there is nothing to detach afterwards.
    void SetUp() override
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setSize (200, 40);
        slider.setColour (juce::Slider::backgroundColourId, background);
        slider.setColour (juce::Slider::trackColourId, track);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setColour (juce::Slider::textBoxTextColourId, text);
        slider.setColour (juce::Slider::textBoxOutlineColourId, outline);
        slider.setColour (juce::Slider::textBoxHighlightColourId, highlight);
        slider.setColour (juce::Slider::rotarySliderFillColourId, fill);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, knobOutline);
        // The same colour as mod above, written as hex text. The two have to change together, or
        // the searches for mod find nothing.
        slider.getProperties().set ("mod1trkcolor", "ff3080c0");
    }

    template <typename Look>
    juce::Image paintWith (Look& look, float sliderPos, bool hovered = false)
    {
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        // The track area runs from x 10 to 190, while the image is as wide as the whole slider.
        // Thumb and hover edges can therefore show outside the track.
        look.drawSlider (g, 10.0f, 0.0f, 180.0f, 40.0f, sliderPos, slider, hovered);
        return image;
    }

    // The values stay in the properties until the next call, so each later paint in a test uses
    // them.
    void setSlot1 (double depth, int polarity)
    {
        slider.getProperties().set ("Mod1", depth);
        slider.getProperties().set ("polindex1", polarity);
    }

    juce::Slider slider;
};

// Columns of the row whose pixel is (close to) the colour.
juce::Range<int> columns (const juce::Image& image, int row, juce::Colour colour)
{
    int x0 = -1, x1 = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (near (image.getPixelAt (x, row), colour, 2))
        {
            if (x0 < 0)
                x0 = x;
            x1 = x + 1;
        }
    return x0 < 0 ? juce::Range<int>() : juce::Range<int> (x0, x1);
}
} // namespace

TEST_F (ModSliderLooks, UnipolarTracksRunFromTheThumbAndStopAtTheTrackEnds)
{
    juce::SharedResourcePointer<VxCLAF_WaveMorphSlider> morph;
    juce::SharedResourcePointer<VxCLAF_PwHoriSlider> pw;

    // Has to come before the first setSlot1, while the slider has no depth at all.
    EXPECT_TRUE (columns (paintWith (*morph, 60.0f), 6, mod).isEmpty()); // no depth, no track

    setSlot1 (1.0, 0); // 0.85 W + 1 = 171 to the right, cut at 190
    // 60 + 171 = 231 lies past the track, so the end is cut to 190 and the last coloured column is
    // 189.
    EXPECT_EQ (columns (paintWith (*morph, 60.0f), 6, mod).getEnd(), 190);
    EXPECT_EQ (columns (paintWith (*pw, 60.0f), 6, mod).getEnd(), 190);
    EXPECT_FALSE (near (paintWith (*morph, 60.0f).getPixelAt (50, 6), mod, 30));

    setSlot1 (-0.25, 2); // polindex 2 is unipolar: 42.5 + 1 to the left of 100
    // 100 - 43.5 = 56.5 leaves column 56 half covered, which the tolerance of 2 rejects, so 57 is
    // the first match. The other look cuts the length to whole pixels, 42 + 1 = 43, and starts on
    // 57 exactly.
    EXPECT_EQ (columns (paintWith (*morph, 100.0f), 6, mod).getStart(), 57); // 56.5 half covered
    EXPECT_EQ (columns (paintWith (*pw, 100.0f), 6, mod).getStart(), 57);    // trunc (42.5) + 1
    EXPECT_TRUE (columns (paintWith (*morph, 100.0f), 6, mod).getEnd() <= 100);
}

TEST_F (ModSliderLooks, BipolarTracksReachBothWaysShadedOnlyInTheMorphLook)
{
    juce::SharedResourcePointer<VxCLAF_WaveMorphSlider> morph;
    juce::SharedResourcePointer<VxCLAF_PwHoriSlider> pw;
    setSlot1 (-0.5, 1); // 85 + 1 each way from 100

    const auto morphImage = paintWith (*morph, 100.0f);
    // 0.5 x 170 + 1 = 86, so the tracks reach from 100 - 86 = 14 to 100 + 86 = 186. The brighter
    // shade lies on the side the depth points to, here the left.
    EXPECT_EQ (columns (morphImage, 6, mod.brighter (0.05f)).getStart(), 14); // the thumb hides the inner ends
    EXPECT_EQ (columns (morphImage, 6, mod.darker (0.55f)).getEnd(), 186);
    EXPECT_TRUE (near (morphImage.getPixelAt (20, 6), mod.brighter (0.05f), 2));
    EXPECT_TRUE (near (morphImage.getPixelAt (180, 6), mod.darker (0.55f), 2));

    setSlot1 (0.5, 1); // the sides swap with the sign
    const auto swapped = paintWith (*morph, 100.0f);
    EXPECT_TRUE (near (swapped.getPixelAt (20, 6), mod.darker (0.55f), 2));
    EXPECT_TRUE (near (swapped.getPixelAt (180, 6), mod.brighter (0.05f), 2));

    // The pulse width look uses the plain colour on both sides, so one search for mod finds both
    // outer ends.
    const auto pwImage = paintWith (*pw, 100.0f);
    EXPECT_TRUE (near (pwImage.getPixelAt (20, 6), mod, 2));
    EXPECT_TRUE (near (pwImage.getPixelAt (180, 6), mod, 2));
    EXPECT_EQ (columns (pwImage, 6, mod).getStart(), 14);
    EXPECT_EQ (columns (pwImage, 6, mod).getEnd(), 186);

    // the second slot lies in the lower part of the band
    slider.getProperties().set ("Mod2", 1.0);
    slider.getProperties().set ("mod2trkcolor", "ffff8080");
    // Slot 1 is still drawn in its own colour, so a match in row 13 belongs to the second slot.
    // The limit is a minimum length because the thumb covers part of the track.
    EXPECT_GT (columns (paintWith (*morph, 100.0f), 13, juce::Colour (0xffff8080)).getLength(), 50);
}

TEST_F (ModSliderLooks, DisabledSlidersDropTracksAndThumb)
{
    juce::SharedResourcePointer<VxCLAF_WaveMorphSlider> morph;
    juce::SharedResourcePointer<VxCLAF_PwHoriSlider> pw;
    // Full depth is set first, so the missing tracks below are due to the disabled state and not
    // to a lack of modulation.
    setSlot1 (1.0, 0);
    slider.setEnabled (false);

    const auto m = paintWith (*morph, 100.0f);
    EXPECT_EQ (countNear (m, mod, 4), 0);
    EXPECT_EQ (countNear (m, thumb, 4), 0);
    EXPECT_GT (countNear (m, track, 4), 100); // the track stays
    EXPECT_GT (countNear (m, text, 30), 5);   // and the icons

    // Hover is passed as true on purpose: the disabled state has to win over it.
    const auto p = paintWith (*pw, 100.0f, true);
    EXPECT_EQ (countNear (p, mod, 4), 0);
    EXPECT_EQ (countNear (p, thumb, 4), 0);
    EXPECT_TRUE (near (p.getPixelAt (0, 20), background, 2)); // no hover edges while disabled
    EXPECT_GT (countNear (p, fill, 4), 100);
}

TEST_F (ModSliderLooks, PulseWidthThumbKeepsAwayFromTheEdges)
{
    juce::SharedResourcePointer<VxCLAF_WaveMorphSlider> morph;
    juce::SharedResourcePointer<VxCLAF_PwHoriSlider> pw;
    setSlot1 (0.1, 0); // trunc (17) + 1 from the kept position 14

    // Position 0 lies left of the track. The look holds the thumb centre at 14, and for 400 at 200
    // - 14 = 186.
    const auto p = paintWith (*pw, 0.0f);
    const auto thumbColumns = columns (p, 2, thumb);
    EXPECT_NEAR ((thumbColumns.getStart() + thumbColumns.getEnd()) / 2.0, 14.0, 1.0);
    // The modulation starts from the held position as well: 14 + 18 = 32, where a start at 0 would
    // end at 18.
    EXPECT_EQ (columns (p, 6, mod).getEnd(), 32);

    const auto right = columns (paintWith (*pw, 400.0f), 2, thumb);
    EXPECT_NEAR ((right.getStart() + right.getEnd()) / 2.0, 186.0, 1.0);

    const auto m = columns (paintWith (*morph, 3.0f), 2, thumb); // unclamped
    // The thumb would begin at 3 - 7.8 = -4.8, so the image edge clips it at column 0.
    EXPECT_EQ (m.getStart(), 0);
    EXPECT_NEAR (m.getEnd(), 11, 1); // 3 + 0.65 x 12
}

TEST_F (ModSliderLooks, HoverEdgesAndTheWidthLine)
{
    juce::SharedResourcePointer<VxCLAF_WaveMorphSlider> morph;
    juce::SharedResourcePointer<VxCLAF_PwHoriSlider> pw;

    EXPECT_TRUE (near (paintWith (*morph, 100.0f, true).getPixelAt (0, 20), outline, 2));
    EXPECT_TRUE (near (paintWith (*pw, 100.0f, true).getPixelAt (199, 20), highlight, 2));
    EXPECT_EQ (paintWith (*morph, 100.0f, false).getPixelAt (0, 20).getAlpha(), 0); // the morph look fills no background

    // Baseline without a name. The thumb is at 40, away from column 100 where the line is probed.
    const auto plain = paintWith (*morph, 40.0f);
    slider.setName ("Width");
    // The name is compared with its case: "Width" leaves the pixel as it was, "width" draws the
    // line.
    EXPECT_EQ (paintWith (*morph, 40.0f).getPixelAt (100, 26), plain.getPixelAt (100, 26));
    slider.setName ("width");
    const auto withLine = paintWith (*morph, 40.0f);
    // This look fills no background, so the line shows as a higher alpha at its pixel.
    EXPECT_GT (withLine.getPixelAt (100, 26).getAlpha(), plain.getPixelAt (100, 26).getAlpha());
    // 0.81 x 40 = 32.4, so row 34 is already below the end of the line.
    EXPECT_EQ (withLine.getPixelAt (100, 34), plain.getPixelAt (100, 34)); // the line ends at 0.81 H
}
