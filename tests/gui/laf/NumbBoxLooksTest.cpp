/*
 * Paints several number-box looks into off-screen images and checks single pixels, bar edges and
 * text bounds against worked numbers. The fixture gives the slider's layers distinct colours, so a
 * pixel's colour tells which layer reached it. A test sets the value and named properties on the
 * shared slider, paints through paintWith, then measures the bar with barColumns or the text with
 * diffBounds. Properties and text functions stay on the slider until changed, so later steps in a
 * test build on earlier ones.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/laf/VxCLAF_NumbBox2.h"
#include "gui/laf/VxCLAF_NumbBoxNoBg.h"
#include "gui/laf/VxCLAF_PnameNumbBox.h"
#include "gui/laf/VxCLAF_RackFxLeftLabelNumbBox.h"
#include "gui/laf/VxCLAF_RackFxNumbBox.h"
#include "gui/laf/VxCLAF_VecXyNumbBox.h"
#include "gui/support/LookPainting.h"

using namespace lookpaint;

namespace
{
const juce::Colour background (0xff102030), track (0xff304050), thumb (0xffc03020), text (0xfff0f0f0),
    boxBg (0xff205020), outline (0xff8080ff), highlight (0xff00ff00);

struct NumbBoxLooks : public ::testing::Test
{
    void SetUp() override
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // Without a text box the slider has no label child, so the value text in an image comes
        // from the look itself.
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (-1.0, 1.0);
        // A width of 101 leaves the bar 100 pixels of travel from x = 0.5, so a fraction of the
        // range reads directly as a column number.
        slider.setSize (101, 20);
        slider.setColour (juce::Slider::backgroundColourId, background);
        slider.setColour (juce::Slider::trackColourId, track);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setColour (juce::Slider::textBoxTextColourId, text);
        slider.setColour (juce::Slider::textBoxBackgroundColourId, boxBg);
        slider.setColour (juce::Slider::textBoxOutlineColourId, outline);
        slider.setColour (juce::Slider::textBoxHighlightColourId, highlight);
        // Start without text, because glyphs on the middle row would cover pixels that barColumns
        // looks for.
        noText();
    }

    void noText() { slider.textFromValueFunction = [] (double) { return juce::String(); }; }

    // Calls drawBox directly, so hover is an argument and needs no mouse. The image starts
    // transparent and takes the slider's present size, so a pixel the look leaves alone stays
    // transparent and a resize between paints takes effect.
    template <typename Look>
    juce::Image paintWith (Look& look, bool hovered = false)
    {
        juce::Image image (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
        juce::Graphics g (image);
        look.drawBox (g, (float) slider.getWidth(), (float) slider.getHeight(), slider, hovered);
        return image;
    }

    void set (const char* key, const juce::var& v) { slider.getProperties().set (key, v); }

    juce::Slider slider;
};

// Left and right pixel columns of the bar on the middle row.
juce::Range<int> barColumns (const juce::Image& image, juce::Colour colour)
{
    // -1 marks "not found yet", since column 0 is a valid match. The result is half-open and
    // ignores gaps: matches in columns 1 to 49 give (1, 50).
    int x0 = -1, x1 = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        if (near (image.getPixelAt (x, image.getHeight() / 2), colour, 1))
        {
            if (x0 < 0)
                x0 = x;
            x1 = x + 1;
        }
    return x0 < 0 ? juce::Range<int>() : juce::Range<int> (x0, x1);
}

// Bounds of the pixels that differ between two paints.
juce::Rectangle<int> diffBounds (const juce::Image& a, const juce::Image& b)
{
    // Stays empty when the paints agree within 24 per channel, which passes over faint fringes.
    // Both images must have the same size, as b is read at a's coordinates.
    juce::Rectangle<int> r;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! near (a.getPixelAt (x, y), b.getPixelAt (x, y), 24))
                r = r.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : r.getUnion ({ x, y, 1, 1 });
    return r;
}
} // namespace

TEST_F (NumbBoxLooks, ReferenceBarRunsFromTheLeftAndNeedsTheFlag)
{
    juce::SharedResourcePointer<VxCLAF_NumbBox> look;
    slider.setValue (0.5);
    // At 0.5 a bar would be visible, so a count of zero shows that the missing flag alone
    // suppresses it.
    EXPECT_EQ (countNear (paintWith (*look), thumb, 4), 0);

    set ("barflag", 1);
    // The bar covers x = 0.5 to 50.5. Columns 0 and 50 are half covered and blend with what lies
    // below, so the pure colour fills columns 1 to 49.
    EXPECT_EQ (barColumns (paintWith (*look), thumb), juce::Range<int> (1, 50)); // 0.5 + 100 x 0.5

    slider.setValue (-0.5);
    EXPECT_TRUE (barColumns (paintWith (*look), thumb).isEmpty());

    // Bipolar maps -1..1 onto 0..1, so 0.0 becomes 0.5 and must give the same columns as the
    // unipolar 0.5 above.
    set ("bipolar", 1);
    slider.setValue (0.0);
    EXPECT_EQ (barColumns (paintWith (*look), thumb), juce::Range<int> (1, 50));

    // A maxval of zero leaves no range to divide by, and the look must then draw no bar.
    set ("maxval", 0);
    EXPECT_EQ (countNear (paintWith (*look), thumb, 4), 0);
}

TEST_F (NumbBoxLooks, ReferenceLayersFillsOutlineAndDisabledState)
{
    juce::SharedResourcePointer<VxCLAF_NumbBox> look;
    set ("barflag", 1);
    slider.setValue (1.0);
    // Taken with the full bar but before the text is set, so the later difference holds the text
    // and nothing of the bar.
    const auto blank = paintWith (*look);
    slider.textFromValueFunction = [] (double) { return juce::String ("88"); };

    auto image = paintWith (*look);
    EXPECT_GT (diffBounds (image, blank).getWidth(), 8); // the value text
    EXPECT_TRUE (near (image.getPixelAt (50, 0), outline, 4));
    EXPECT_TRUE (near (image.getPixelAt (50, 1), thumb, 4)); // a 1.0 line stays on the edge row

    // The wider line reaches half-way into row 1, hence the even mix of bar and outline there.
    const auto hovered = paintWith (*look, true);
    EXPECT_TRUE (near (hovered.getPixelAt (50, 1), thumb.interpolatedWith (outline, 0.5f), 12)); // 2.0 wide

    set ("bglayercolor", "ff000000");
    // The lowest value removes the bar, leaving the layer colour to show in place of the slider's
    // background colour.
    slider.setValue (-1.0);
    image = paintWith (*look);
    EXPECT_EQ (count (image, background), 0);

    // Disabling the parent leaves the slider's own flag set but makes isEnabled() false, so this
    // checks that the look honours the inherited state.
    juce::Component parent;
    parent.addAndMakeVisible (slider);
    parent.setEnabled (false);
    slider.setValue (1.0);
    image = paintWith (*look, true);
    EXPECT_EQ (countNear (image, thumb, 4), 0);
    EXPECT_EQ (countNear (image, text, 8), 0);
    EXPECT_TRUE (near (image.getPixelAt (50, 1), track, 4)); // no wide outline while disabled
    // The slider belongs to the fixture and outlives parent, so it is detached before parent is
    // destroyed.
    parent.removeChildComponent (&slider);
}

TEST_F (NumbBoxLooks, NoBgLeavesTheControlOutsideTheBoxUnpainted)
{
    juce::SharedResourcePointer<VxCLAF_NumbBoxNoBg> look;
    set ("bglayercolor", "ff000000");
    const auto image = paintWith (*look);
    // Neither the slider's background nor the layer property may be painted; the box fill in the
    // middle proves that drawing took place.
    EXPECT_EQ (count (image, background), 0);
    EXPECT_EQ (count (image, juce::Colour (0xff000000)), 0);
    EXPECT_TRUE (near (image.getPixelAt (50, 10), track, 4));
}

TEST_F (NumbBoxLooks, NumbBox2MapsTheBarThroughMinAndMax)
{
    juce::SharedResourcePointer<VxCLAF_NumbBox2> look;
    // Widened first, because setValue clamps to the range and 3.0 would be cut to 1.0 under the
    // fixture's limits.
    slider.setRange (1.0, 9.0);
    set ("barflag", 1);
    set ("minval", 1);
    set ("maxval", 9);
    slider.setValue (3.0);
    // (3 - 1) / (9 - 1) = 0.25, so the bar ends at 25.5 and column 25 is left half covered.
    EXPECT_EQ (barColumns (paintWith (*look), thumb), juce::Range<int> (1, 25)); // 0.5 + 100 x 0.25

    set ("maxval", 1); // maxval equal to minval: no bar
    EXPECT_EQ (countNear (paintWith (*look), thumb, 4), 0);
}

TEST_F (NumbBoxLooks, CentredBarsGrowFromTheMiddle)
{
    juce::SharedResourcePointer<VxCLAF_RackFxNumbBox> rack;
    juce::SharedResourcePointer<VxCLAF_VecXyNumbBox> vec;
    juce::SharedResourcePointer<VxCLAF_PnameNumbBox> pname;
    slider.setSize (102, 20); // bw = 100, centre at 51
    set ("barflag", 1);
    set ("bipolar", 1);

    struct Case { double value; juce::Range<int> bar; };
    // With bipolar, -0.5 maps to 0.25 and x = 1 + 25 = 26, while 0.5 maps to 0.75 and x = 76. Zero
    // lies on the centre and gives no bar.
    const Case cases[] = { { 0.0, {} }, { -0.5, { 26, 51 } }, { 0.5, { 51, 76 } } };
    for (const auto& c : cases)
    {
        slider.setValue (c.value);
        EXPECT_EQ (barColumns (paintWith (*pname), track), c.bar) << c.value;
        // the brightened edge covers the bar's outer columns
        const auto inner = c.bar.isEmpty() ? c.bar : c.bar.expanded (-1);
        EXPECT_EQ (barColumns (paintWith (*rack), thumb), inner) << c.value;
        EXPECT_EQ (barColumns (paintWith (*vec), track), inner) << c.value;
    }

    // 0..maxval shown centred: a quarter of the range draws from bw x 0.25 + 1 to the middle
    slider.setRange (0.0, 8.0);
    set ("maxval", 8);
    set ("dispbi", 1);
    // Bipolar is still set. A -8..8 mapping would put 2 at 0.625, right of the middle, so the
    // expected columns show that the value stays at 2 / 8.
    slider.setValue (2.0);
    EXPECT_EQ (barColumns (paintWith (*rack), thumb), juce::Range<int> (27, 50));

    // "dispbipolar" centres the vector box's bar without remapping the value
    set ("bipolar", 0);
    set ("dispbipolar", 1);
    slider.setValue (6.0); // f = 0.75: from the middle to 76
    EXPECT_EQ (barColumns (paintWith (*vec), track), juce::Range<int> (52, 75));
}

TEST_F (NumbBoxLooks, RackOutlineFollowsHoverAndDropsWhenDisabled)
{
    juce::SharedResourcePointer<VxCLAF_RackFxNumbBox> look;
    auto image = paintWith (*look);
    EXPECT_TRUE (near (image.getPixelAt (50, 1), boxBg, 4));
    image = paintWith (*look, true);
    // The box starts at y = 0.5, so row 0 is half background and half box before the outline is
    // laid over it.
    const auto under = background.interpolatedWith (boxBg, 0.5f);
    EXPECT_TRUE (near (image.getPixelAt (50, 0), under.interpolatedWith (highlight, 0.7f), 12));
    slider.setEnabled (false);
    image = paintWith (*look, true);
    // The wide tolerance also counts a faded highlight, so hover must leave no trace while
    // disabled.
    EXPECT_EQ (countNear (image, highlight, 120), 0);
    EXPECT_TRUE (near (image.getPixelAt (50, 0), boxBg.interpolatedWith (background, 0.5f), 12));
}

TEST_F (NumbBoxLooks, PnameHidesTheBarAtTheRangeMinimum)
{
    juce::SharedResourcePointer<VxCLAF_PnameNumbBox> look;
    slider.setRange (1.0, 8.0);
    set ("barflag", 1);
    set ("maxval", 8);
    slider.setValue (1.0);
    // 1 / 8 of maxval would give a visible bar, so the hiding depends on the range minimum and not
    // on a zero fraction.
    EXPECT_EQ (countNear (paintWith (*look), track, 4), 0);
    slider.setValue (1.01);
    // Just above the minimum the bar jumps to 1.01 / 8 = 0.126 of 100 columns.
    EXPECT_NEAR (barColumns (paintWith (*look), track).getLength(), 12.6, 1.5); // about an eighth
}

TEST_F (NumbBoxLooks, LeftLabelSplitsTheControlAndKeepsItsOutlineWhenDisabled)
{
    juce::SharedResourcePointer<VxCLAF_RackFxLeftLabelNumbBox> look;
    slider.setSize (100, 20); // L = 30, box from 31
    set ("barflag", 1);
    slider.setValue (0.5); // half of the box's inner 68
    const auto bar = barColumns (paintWith (*look), thumb.withAlpha ((juce::uint8) 76).withAlpha (1.0f));
    EXPECT_TRUE (bar.isEmpty()); // drawn at alpha 76, never in the full colour
    const auto image = paintWith (*look);
    // Half of 68 is 34 columns, so the bar ends near column 66: x = 50 lies under it, x = 90 shows
    // the bare box and x = 10 the label side.
    EXPECT_TRUE (near (image.getPixelAt (10, 10), background, 4));
    EXPECT_TRUE (near (image.getPixelAt (90, 10), track, 4));
    EXPECT_FALSE (near (image.getPixelAt (50, 10), track, 4)); // faded bar over the box

    slider.setSize (10, 20); // L = 3
    slider.setEnabled (false);
    const auto disabled = paintWith (*look, true);
    // The outline straddles the split, so columns 3 and 4 carry the same share of highlight over
    // different fills. Column 1 is clear of it.
    EXPECT_TRUE (near (disabled.getPixelAt (4, 10), track.interpolatedWith (highlight, 0.35f), 16));
    EXPECT_TRUE (near (disabled.getPixelAt (3, 10), background.interpolatedWith (highlight, 0.35f), 16));
    EXPECT_TRUE (near (disabled.getPixelAt (1, 10), background, 4));
}

TEST_F (NumbBoxLooks, NameAtTheLeftAndValueAtTheRightOrValueCentred)
{
    juce::SharedResourcePointer<VxCLAF_PnameNumbBox> pname;
    juce::SharedResourcePointer<VxCLAF_VecXyNumbBox> vec;
    slider.setSize (200, 20);

    for (int which = 0; which < 2; ++which)
    {
        auto paintIt = [&] { return which == 0 ? paintWith (*pname) : paintWith (*vec); };
        // The second pass inherits the name and text of the first, so both are cleared before the
        // blank is painted.
        slider.setName ({});
        noText();
        const auto blank = paintIt();
        slider.textFromValueFunction = [] (double) { return juce::String ("5"); };
        auto textArea = diffBounds (paintIt(), blank);
        EXPECT_NEAR (textArea.getCentreX(), 100, 3) << which;

        slider.setName ("Rate");
        // The area spans both texts: its left edge comes from the name and its right edge from the
        // value.
        textArea = diffBounds (paintIt(), blank);
        const int margin = which == 0 ? 6 : 22;
        EXPECT_LE (std::abs (textArea.getX() - margin), 3) << which;
        EXPECT_LE (std::abs (textArea.getRight() - (200 - margin)), 3) << which;
    }
}
