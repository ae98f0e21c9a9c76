/*
 * Checks looks that show two choices on one button, where the toggle state picks the choice that
 * is lit: off means the first, on the second. Labels come from string-keyed properties and not
 * from the button text, so each test sets them, paints, and then samples the halves. Some looks
 * put the halves side by side and others stack them, which decides where the samples lie. Fills
 * are compared exactly, while text and strokes are counted as ink within a tolerance.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_ChoiseButton.h"
#include "gui/laf/VxCLAF_ChoiseButton2.h"
#include "gui/laf/VxCLAF_ChoiseButton3.h"
#include "gui/laf/VxCLAF_EnvPageButton.h"
#include "gui/laf/VxCLAF_FiltRouteButton.h"
#include "gui/laf/VxCLAF_ModeButton.h"
#include "gui/laf/VxCLAF_ModeButton2.h"
#include "gui/laf/VxCLAF_PortModeButton.h"
#include "gui/laf/VxCLAF_VerChoiseButton.h"
#include "gui/support/LookPainting.h"

using namespace lookpaint;

namespace
{
const juce::Colour bg (0xff202020), off (0xff404080), on (0xffc04000), textOff (0xff00ff00), textOn (0xffffffff),
    outlineColour (0xffff00ff);

// GoogleTest builds a new fixture for every test, so properties and toggle states do not leak from
// one test to the next.
struct TwoChoiceLooks : public ::testing::Test
{
    void SetUp() override
    {
        button.setSize (100, 30);
        setButtonColours (button, off, on, textOff, textOn);
    }
    void set (const char* key, const juce::var& v) { button.getProperties().set (key, v); }
    void toggle (bool state) { button.setToggleState (state, juce::dontSendNotification); }

    // Counts pixels near a colour inside one area, given in image coordinates. The tolerance of 60
    // also takes in slightly antialiased glyph pixels.
    int inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        return countNear (image.getClippedImage (area), colour, 60);
    }
    juce::TextButton button;
};
} // namespace

TEST_F (TwoChoiceLooks, ToggleStateLightsTheHalfOfItsChoice)
{
    juce::SharedResourcePointer<VxCLAF_ChoiseButton> choise;
    juce::SharedResourcePointer<VxCLAF_PortModeButton> port;
    juce::SharedResourcePointer<VxCLAF_FiltRouteButton> route;
    juce::SharedResourcePointer<VxCLAF_EnvPageButton> page;
    set ("choice1", "A");
    set ("choice2", "B");
    // The areas leave out 4 pixels at the border and 12 around the middle, so that edges and the
    // divider do not count as text.
    const juce::Rectangle<int> leftHalf (4, 4, 40, 22), rightHalf (56, 4, 40, 22);

    // The casts give the list one common element type, as the four looks are different classes.
    for (juce::LookAndFeel* look : { (juce::LookAndFeel*) &choise.get(), (juce::LookAndFeel*) &port.get(),
                                     (juce::LookAndFeel*) &route.get(), (juce::LookAndFeel*) &page.get() })
    {
        // Needed on every pass, since the previous look leaves the button toggled on.
        toggle (false);
        auto image = paintButton (button, *look, false, false);
        // Both samples sit near the outer top corners, 8 pixels in from either side, away from the
        // centred letters.
        EXPECT_EQ (image.getPixelAt (8, 6), on);
        EXPECT_EQ (image.getPixelAt (92, 6), off);
        EXPECT_GT (inkIn (image, leftHalf, textOn), 0);
        EXPECT_EQ (inkIn (image, rightHalf, textOn), 0);
        EXPECT_GT (inkIn (image, rightHalf, textOff), 0);

        toggle (true);
        image = paintButton (button, *look, false, false);
        EXPECT_EQ (image.getPixelAt (8, 6), off);
        EXPECT_EQ (image.getPixelAt (92, 6), on);
        EXPECT_GT (inkIn (image, rightHalf, textOn), 0);
        EXPECT_EQ (inkIn (image, leftHalf, textOn), 0);
    }
}

TEST_F (TwoChoiceLooks, ChoiseButtonIconsOnlyForExactTriAndRect)
{
    juce::SharedResourcePointer<VxCLAF_ChoiseButton> look;
    // left = (3.47, 3, 46.06, 24): the triangle fits a 19.9 box centred at (26.5, 15)
    set ("choice1", "tri");
    set ("choice2", "tri");
    auto image = paintButton (button, *look, false, false);
    // The box runs from 16.5 to 36.4 across and from about 5 to 25 down, so its bottom-left corner
    // falls on pixel (17, 24). The wide tolerance allows for a thin slanted stroke that covers the
    // pixel just partly.
    EXPECT_TRUE (near (image.getPixelAt (17, 24), textOn, 120)); // bottom-left corner of the triangle
    EXPECT_TRUE (near (image.getPixelAt (26, 24), on, 8));       // open polyline: no base
    EXPECT_TRUE (near (image.getPixelAt (68, 24), off, 8));      // "tri" on the right is text

    // With a capital the name is no longer an icon but plain text, so the former corner shows the
    // fill.
    set ("choice1", "Tri");
    image = paintButton (button, *look, false, false);
    EXPECT_TRUE (near (image.getPixelAt (17, 24), on, 8));

    set ("choice2", "rect"); // square wave: the middle riser spans the target's height
    image = paintButton (button, *look, false, false);
    const float cx = 2.0f + 49.0f + 1.47f + 44.06f * 0.5f; // centre of the right half
    // The centre comes to 74.5, so column 74 is read near the top and near the bottom; both hits
    // together show a vertical line.
    EXPECT_TRUE (near (image.getPixelAt ((int) cx, 8), textOff, 120));
    EXPECT_TRUE (near (image.getPixelAt ((int) cx, 21), textOff, 120));
}

TEST_F (TwoChoiceLooks, ChoiseButtonOutlinesOnlyForFlagOneAndFlatHalvesWhenLow)
{
    juce::SharedResourcePointer<VxCLAF_ChoiseButton> look;
    set ("outlinecolor", "ffff00ff");
    // "1x" counts as 1 because the flag is read as a number from its leading digits; "0" and "2"
    // draw no outline.
    for (auto flag : { "0", "2", "1x", "1" })
    {
        set ("outlineflag", flag);
        const auto image = paintButton (button, *look, false, false);
        EXPECT_EQ (count (image, outlineColour) > 0, juce::String (flag) == "1" || juce::String (flag) == "1x") << flag;
    }

    // At a height of 6 neither half may be filled. The outline is switched off first so that the
    // hover lines are the remaining marks.
    button.setSize (100, 6);
    set ("outlineflag", 0);
    const auto image = paintButton (button, *look, true, false);
    EXPECT_EQ (countNear (image, on, 8), 0);
    EXPECT_EQ (countNear (image, off, 8), 0);
    EXPECT_TRUE (near (image.getPixelAt (50, 3), bg, 2));
    EXPECT_TRUE (near (image.getPixelAt (1, 3), textOn, 100)); // hover lines
}

TEST_F (TwoChoiceLooks, FilledAndOutlinedHalves)
{
    juce::SharedResourcePointer<VxCLAF_ChoiseButton2> two;
    juce::SharedResourcePointer<VxCLAF_ChoiseButton3> three;
    set ("choice1", "");
    set ("choice2", "");

    auto image = paintButton (button, *two, false, false);
    EXPECT_EQ (image.getPixelAt (20, 15), on);
    EXPECT_TRUE (near (image.getPixelAt (80, 15), bg, 2)); // outlined only
    EXPECT_GT (countNear (image, off, 60), 20);
    EXPECT_TRUE (near (image.getPixelAt (50, 15), bg, 2)); // the gap

    // This look stacks its halves, hence the tall button: with the toggle on, the lower half at y
    // = 70 is lit and the upper one at y = 30 is just outlined.
    button.setSize (40, 100);
    toggle (true);
    image = paintButton (button, *three, true, false);
    EXPECT_EQ (image.getPixelAt (20, 70), on);
    EXPECT_EQ (image.getPixelAt (20, 30).getAlpha(), 0); // no fill, no background
    EXPECT_EQ (image.getPixelAt (3, 30), off);            // the outline
    EXPECT_EQ (image.getPixelAt (0, 50).getAlpha(), 0);   // no hover mark
}

TEST_F (TwoChoiceLooks, VerChoiseShowsDashesWhileDisabled)
{
    juce::SharedResourcePointer<VxCLAF_VerChoiseButton> look;
    button.setSize (60, 40);
    set ("outlinecolor", "ffff00ff");
    set ("choice1", "Up");
    set ("choice2", "Dn");

    auto image = paintButton (button, *look, false, false);
    // The halves are 20 pixels high; the first choice is on top and lit while the toggle is off.
    EXPECT_EQ (image.getPixelAt (5, 6), on);
    EXPECT_EQ (image.getPixelAt (10, 30), off);

    // Copying a juce::Image shares its pixels, but the assignment below points image at a new
    // picture, so this one keeps the enabled look.
    const auto enabledImage = image;
    button.setEnabled (false);
    image = paintButton (button, *look, false, false);
    // Disabling takes the light from the fill, though the current choice keeps its text colour, as
    // checked below.
    EXPECT_EQ (image.getPixelAt (5, 6), off);
    EXPECT_GT (count (image, outlineColour), 0);
    EXPECT_GT (countNear (image.getClippedImage ({ 0, 0, 60, 20 }), textOn, 60), 0); // "----" of the current choice
    EXPECT_GT (countNear (image.getClippedImage ({ 0, 20, 60, 20 }), textOff, 60), 0);
    // Differing ink counts show that the label itself was replaced and not merely repainted.
    EXPECT_NE (countNear (image, textOn, 60), countNear (enabledImage, textOn, 60));
}

TEST_F (TwoChoiceLooks, NamePairsDrawTextOnlyAndHonourTheirEnabledRules)
{
    juce::SharedResourcePointer<VxCLAF_ModeButton> mode;
    juce::SharedResourcePointer<VxCLAF_ModeButton2> mode2;
    set ("name1", "Gate");
    set ("name2", "Trig");

    auto image = paintButton (button, *mode, true, false);
    EXPECT_EQ (image.getPixelAt (0, 15), on); // hover outline
    // With the toggle off the first name, on the left, is lit and the second is not.
    EXPECT_GT (countNear (image.getClippedImage ({ 0, 0, 50, 30 }), textOn, 60), 0);
    EXPECT_GT (countNear (image.getClippedImage ({ 50, 0, 50, 30 }), textOff, 60), 0);
    EXPECT_EQ (image.getPixelAt (50, 2).getAlpha(), 0); // no fills

    button.setEnabled (false);
    image = paintButton (button, *mode, true, false);
    // With a tolerance of 1 the image must be empty: a disabled button loses both names and even
    // the hover outline.
    EXPECT_TRUE (boundsUnlike (image, juce::Colour (0x00000000), 1).isEmpty());

    button.setSize (60, 40);
    toggle (true);
    // The button is still disabled from the step above, so this look is painted disabled first and
    // enabled afterwards.
    const auto disabled = paintButton (button, *mode2, true, false);
    button.setEnabled (true);
    const auto enabled = paintButton (button, *mode2, true, false);
    // Unlike the look before, this one ignores the enabled state, so the amount of lit ink must be
    // the same.
    EXPECT_EQ (countNear (disabled, textOn, 60), countNear (enabled, textOn, 60));
    EXPECT_GT (countNear (enabled.getClippedImage ({ 0, 20, 60, 20 }), textOn, 60), 0); // "Trig" below, lit
    EXPECT_GT (countNear (enabled.getClippedImage ({ 0, 0, 60, 20 }), textOff, 60), 0);
    EXPECT_TRUE (near (enabled.getPixelAt (30, 0).withAlpha ((juce::uint8) 255), on, 4)); // hover line along the top
}
