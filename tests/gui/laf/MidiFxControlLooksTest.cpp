/*
 * Renders sliders through the knob, slider and number box looks and compares pixels at places
 * worked out from the layout. Each test sets the colours it needs, then changes a value, property,
 * name or enabled state, paints again and reads the new image. Text boxes are switched off so that
 * no child component covers the area the look draws. Every slider is detached from its look before
 * the shared look pointer can release it.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_ArpMSlider.h"
#include "gui/laf/VxCLAF_ArpNumbBox.h"
#include "gui/laf/VxCLAF_MidiFxKnob.h"
#include "gui/laf/VxCLAF_MinMaxNumbBoxSlider.h"
#include "gui/laf/VxCLAF_NoteEchoNumbBox.h"
#include "gui/laf/VxCLAF_StrtEndSlider2.h"
#include "gui/laf/VxCLAF_TuneMSlider.h"

namespace
{
// The image takes the component's size, so setSize has to come before the first call. It starts
// transparent, and what the look leaves alone stays so.
juce::Image paintOf (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

// Coordinates are truncated, not rounded: the pointer probe at y 32 - 0.35 x 30 = 21.5 reads row
// 21.
juce::uint32 at (const juce::Image& image, float x, float y)
{
    return image.getPixelAt ((int) x, (int) y).getARGB();
}

struct KnobLook : public ::testing::Test
{
    void SetUp() override
    {
        slider.setLookAndFeel (&look.get());
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // JUCE measures rotary angles clockwise from twelve o'clock. The value 0.5 set below lands
        // on 1.25 pi + 0.5 x 1.5 pi = 2 pi, straight up, which is why the pointer is looked for
        // above the centre.
        slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.5);
        slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff000000));
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffffff));
        slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffb4b4b4));
        slider.setSize (64, 80);
    }
    void TearDown() override { slider.setLookAndFeel (nullptr); }

    juce::SharedResourcePointer<VxCLAF_MidiFxKnob> look;
    juce::Slider slider;
    // Radius and centre expected from the look at the 64 x 80 size set in SetUp. The probes are
    // fractions of R, so another size needs new numbers here.
    const float R = 30.0f, cx = 32.0f, cy = 32.0f;
};
} // namespace

TEST_F (KnobLook, UnnamedOrDisabledKnobIsInactive)
{
    // This name alone makes an enabled knob inactive. Centre and pointer probe then show the same
    // flat grey.
    slider.setName ("----");
    auto image = paintOf (slider);
    EXPECT_EQ (at (image, cx, cy), 0xff454545u);
    EXPECT_EQ (at (image, cx, cy - 0.35f * R), 0xff454545u); // no pointer

    slider.setName ("TP");
    image = paintOf (slider);
    // Probed below the centre because the pointer occupies the upper half at this value.
    EXPECT_NE (at (image, cx, cy + 0.3f * R), 0xff454545u); // gradient face
    EXPECT_EQ (at (image, cx, cy - 0.35f * R), 0xffeaeae1u); // pointer straight up at the middle value
    EXPECT_EQ (at (image, cx, cy + 0.65f * R), 0xff2d2d1fu); // body ring outside the gradient

    // The name stays "TP", so the grey that follows is due to the enabled state alone.
    slider.setEnabled (false);
    image = paintOf (slider);
    EXPECT_EQ (at (image, cx, cy - 0.35f * R), 0xff454545u);
}

TEST_F (KnobLook, CentreLineOnlyForFlagExactlyOne)
{
    slider.setName ("TP");
    // 2 is among the flags because a plain test for nonzero would draw the line for it as well.
    for (int flag : { 0, 1, 2 })
    {
        slider.getProperties().set ("centerFlag", flag);
        const auto image = paintOf (slider);
        // The knob's top is at cy - R = 2, so row 1 lies just above it, where the line shows
        // without the knob face behind it.
        const auto pixel = image.getPixelAt (32, 1);
        EXPECT_EQ (pixel.getRed() > 40, flag == 1) << flag;
    }
}

TEST (MidiFxSliderLooks, StepCellsSelectTheirValue)
{
    juce::SharedResourcePointer<VxCLAF_ArpMSlider> arpLook;
    juce::Slider oct;
    oct.setLookAndFeel (&arpLook.get());
    oct.setSliderStyle (juce::Slider::LinearBarVertical);
    oct.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    oct.setName ("Oct");
    oct.setRange (0.0, 4.0, 1.0);
    oct.setValue (3.0);
    oct.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
    oct.setColour (juce::Slider::trackColourId, juce::Colour (0xffff0000));
    // Five values share the 100 pixels inside a one pixel edge, with the highest on top. Value 3
    // is cell 4 - 3 = 1, from y 21 to 41, so y 31 is its middle and y 51 the middle of the cell
    // for value 2.
    oct.setSize (20, 102); // cells of 20 pixels from y 1
    auto image = paintOf (oct);
    EXPECT_GT (image.getPixelAt (3, 31).getRed(), image.getPixelAt (3, 51).getRed()); // +1 is the second cell
    oct.setLookAndFeel (nullptr);

    juce::SharedResourcePointer<VxCLAF_TuneMSlider> tuneLook;
    juce::Slider tune;
    tune.setLookAndFeel (&tuneLook.get());
    tune.setSliderStyle (juce::Slider::LinearBarVertical);
    tune.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    tune.setRange (0.0, 24.0, 1.0);
    tune.setValue (19.0);
    tune.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
    tune.setColour (juce::Slider::thumbColourId, juce::Colour (0xff00ff00));
    // 25 values on 250 pixels, again from the top down. Value 19 is cell 24 - 19 = 5, from y 50 to
    // 60, and the middle value 12 is cell 12, from y 120 to 130. The probes at 55 and 125 hit the
    // middles of these cells.
    tune.setSize (20, 250); // cells of 10 pixels
    image = paintOf (tune);
    EXPECT_EQ (at (image, 10, 55), 0xff00ff00u); // cell 5
    EXPECT_NE (at (image, 10, 125), 0xff00ff00u); // middle cell
    tune.setEnabled (false);
    image = paintOf (tune);
    EXPECT_EQ (at (image, 10, 55), 0xff000000u);
    tune.setLookAndFeel (nullptr);
}

TEST (MidiFxSliderLooks, StartEndRangeCoversItsSteps)
{
    juce::SharedResourcePointer<VxCLAF_StrtEndSlider2> look;
    juce::Slider range;
    range.setLookAndFeel (&look.get());
    range.setSliderStyle (juce::Slider::TwoValueHorizontal);
    range.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    range.setRange (0.0, 31.0, 1.0);
    range.setMinAndMaxValues (0.0, 31.0);
    range.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
    range.setColour (juce::Slider::trackColourId, juce::Colour (0xff0000ff));
    // 32 steps on 320 pixels make 10 pixels each. The upper value includes its own step, so 8 to
    // 15 covers 8 x 10 = 80 up to (15 + 1) x 10 = 160.
    range.setSize (320, 12);
    auto full = paintOf (range);
    range.setMinAndMaxValues (8.0, 15.0); // steps 9 to 16: x 80 to 160
    auto part = paintOf (range);
    // With the full range x 40 is covered, with the part range x 120 is. Equal pixels show that
    // the fill does not depend on the column, so the two unequal checks below can only come from
    // the range ends.
    EXPECT_EQ (at (full, 40, 3), at (part, 120, 3));
    EXPECT_NE (at (part, 40, 3), at (part, 120, 3));
    EXPECT_NE (at (part, 200, 3), at (part, 120, 3));
    range.setLookAndFeel (nullptr);
}

TEST (MidiFxNumbBoxLooks, BarsFacesAndDisabledStates)
{
    juce::SharedResourcePointer<VxCLAF_ArpNumbBox> arpLook;
    juce::Slider box;
    box.setLookAndFeel (&arpLook.get());
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    box.setRange (-1.0, 1.0);
    box.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff101010));
    box.setColour (juce::Slider::thumbColourId, juce::Colour (0xff00ff00));
    // Transparent text keeps the value readout out of the pixels probed below.
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colours::transparentBlack);
    box.getProperties().set ("barflag", 1);
    box.getProperties().set ("bipolar", 1);
    // The middle lies at x 51, so x 30 and x 70 fall on either side of it. In bipolar mode the bar
    // starts there, and at value 0 it has no length.
    box.setSize (102, 20);

    box.setValue (0.0);
    auto image = paintOf (box);
    EXPECT_EQ (at (image, 30, 10), 0xff101010u); // middle value: no bar
    box.setValue (-1.0);
    image = paintOf (box);
    EXPECT_EQ (at (image, 30, 10), 0xff00ff00u); // minimum: bar from the left edge to the middle
    EXPECT_EQ (at (image, 70, 10), 0xff101010u);
    box.setLookAndFeel (nullptr);

    juce::SharedResourcePointer<VxCLAF_MinMaxNumbBoxSlider> minMaxLook;
    juce::Slider minMax;
    minMax.setLookAndFeel (&minMaxLook.get());
    minMax.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    minMax.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    minMax.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff808080));
    minMax.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffffff));
    minMax.setSize (60, 20);
    minMax.setEnabled (false);
    image = paintOf (minMax);
    // darker (0.5f) divides each channel by 1.5, so 128 becomes 85 on the disabled face.
    EXPECT_EQ (at (image, 5, 10), juce::Colour (0xff808080).darker (0.5f).getARGB());
    // The limit of 138 lies above both the darkened face and the plain outline grey, so among the
    // colours set here only the white text could pass it.
    bool anyWhite = false;
    for (int x = 0; x < 60; ++x)
        anyWhite = anyWhite || image.getPixelAt (x, 10).getRed() > 0x80 + 10;
    EXPECT_FALSE (anyWhite); // no text while disabled
    minMax.setLookAndFeel (nullptr);

    juce::SharedResourcePointer<VxCLAF_NoteEchoNumbBox> echoLook;
    juce::Slider echo;
    echo.setLookAndFeel (&echoLook.get());
    echo.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    echo.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    echo.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
    echo.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    echo.setRange (0.0, 100.0, 1.0);
    echo.setValue (88.0);
    echo.setSize (60, 30);
    // Highest red value in the image. With white text on black it measures how opaque the text is
    // drawn.
    auto brightest = [] (const juce::Image& img)
    {
        int best = 0;
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
                best = juce::jmax (best, (int) img.getPixelAt (x, y).getRed());
        return best;
    };
    EXPECT_GT (brightest (paintOf (echo)), 200);
    echo.setEnabled (false);
    // A fully covered text pixel gives red 255 when enabled and 89 when disabled. Thin strokes may
    // not cover a whole pixel, so the lower limits of 200 and 20 are looser than the upper one of
    // 90.
    const int dimmed = brightest (paintOf (echo));
    EXPECT_GT (dimmed, 20);
    EXPECT_LE (dimmed, 90); // still shown, at alpha 89
    echo.setLookAndFeel (nullptr);
}
