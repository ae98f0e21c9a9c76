/*
 * Paints one text button through the flat button looks and checks body, outline, text and icon by
 * colour. The fixture gives the button distinct body and text colours, so counting the pixels near
 * a colour tells which part was drawn and in which state. Options such as the outline colour, font
 * size and icon type reach a look through the button's properties, so the tests change those
 * between paintings. Much of what is pinned here is where the looks differ, above all in how they
 * treat a disabled button.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_AlertWndwButton.h"
#include "gui/laf/VxCLAF_DispFlatButton.h"
#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/laf/VxCLAF_FlatTextButton.h"
#include "gui/laf/VxCLAF_LinIterpButton.h"
#include "gui/laf/VxCLAF_MasterButton.h"
#include "gui/laf/VxCLAF_ModSelBtn.h"
#include "gui/laf/VxCLAF_PanelButton.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/support/LookPainting.h"

namespace
{
using namespace lookpaint;

// The yellow and cyan of the text are far from the dark blue bodies and from each other, which the
// wide colour tolerances below rely on.
const juce::Colour bodyOff (0xff102030), bodyOn (0xff305070), textOff (0xffe0e000), textOn (0xff00e0e0);

// GoogleTest builds a new fixture for each test, so toggle state, size and properties set in one
// test do not reach the next.
struct FlatButtonLooks : ::testing::Test
{
    juce::TextButton button;
    void SetUp() override
    {
        setButtonColours (button, bodyOff, bodyOn, textOff, textOn);
        button.setSize (60, 20);
        button.setButtonText ("Wave");
    }
    // The tolerance takes in lightly blended edge pixels, as small glyphs have few pixels in the
    // pure colour.
    int textPixels (const juce::Image& image, juce::Colour c) { return countNear (image, c, 60); }
};

TEST_F (FlatButtonLooks, FlatButtonBodyOutlineAndText)
{
    VxCLAF_FlatButton look;
    // Fully transparent but with red in its colour channels: invisible at rest, and red as soon as
    // the look raises the alpha.
    VxStyleProperties::writeColour (button, "outlinecolor", juce::Colour (0x00ff0000));
    const auto off = paintButton (button, look, false, false);
    EXPECT_EQ (off.getPixelAt (30, 2), bodyOff);
    EXPECT_GT (textPixels (off, textOff), 10);
    EXPECT_EQ (countNear (off, juce::Colour (0xffff0000), 80), 0); // transparent outline

    // The outline turns opaque under the pointer.
    const auto hovered = paintButton (button, look, true, false);
    EXPECT_TRUE (near (hovered.getPixelAt (30, 0), juce::Colour (0xffff0000), 70)); // half-pixel line over bgcolor

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paintButton (button, look, false, false);
    EXPECT_EQ (on.getPixelAt (30, 2), bodyOn);
    EXPECT_GT (textPixels (on, textOn), 10);

    // Disabled: body in the off colour even when on, no text.
    button.setEnabled (false);
    // Painted as highlighted and with the toggle still on, so that being disabled must override
    // both.
    const auto disabled = paintButton (button, look, true, false);
    EXPECT_EQ (disabled.getPixelAt (30, 2), bodyOff);
    EXPECT_EQ (textPixels (disabled, textOn) + textPixels (disabled, textOff), 0);
    EXPECT_EQ (countNear (disabled, juce::Colour (0xffff0000), 80), 0);
}

TEST_F (FlatButtonLooks, FlatButtonIconModeNeedsExactlyOne)
{
    VxCLAF_FlatButton look;
    // With an invisible outline, the pixels unlike the body below belong to the icon.
    VxStyleProperties::writeColour (button, "outlinecolor", juce::Colour (0x00000000));
    button.getProperties().set ("issvg", 1);
    // The icon flag alone already suppresses the text, and without a type nothing takes its place.
    const auto noType = paintButton (button, look, false, false);
    EXPECT_EQ (textPixels (noType, textOff), 0);
    EXPECT_EQ (noType.getPixelAt (30, 10), bodyOff);

    button.getProperties().set ("svgtype", "metoronome");
    const auto metronome = boundsUnlike (paintButton (button, look, false, false), bodyOff);
    EXPECT_NEAR (metronome.getHeight(), 18, 1); // fits (1, 1, 58, 18) at h 20: u = 1
    button.getProperties().set ("svgtype", "onoff");
    const auto power = boundsUnlike (paintButton (button, look, false, false), bodyOff);
    // The metronome's 18 px are reduced by 1.8 px at top and bottom: 18 - 3.6 = 14.4.
    EXPECT_NEAR (power.getHeight(), 14.4, 1); // a further tenth off top and bottom
    EXPECT_NEAR (power.getCentreX(), 30, 1);

    // The icon type is still set here, so the flag alone brings the text back: another number or a
    // word does not count as 1.
    for (auto flag : { juce::var (2), juce::var ("x") })
    {
        button.getProperties().set ("issvg", flag);
        EXPECT_GT (textPixels (paintButton (button, look, false, false), textOff), 10);
    }
}

TEST_F (FlatButtonLooks, FlatButtonTextSizeFollowsFontsize)
{
    VxCLAF_FlatButton look;
    // A tall button keeps the rounding to whole pixels small against the height of the measured
    // letter.
    button.setSize (200, 40);
    button.setButtonText ("H");
    const auto normal = boundsOf (paintButton (button, look, false, false), textOff);
    VxStyleProperties::writeNumber (button, "fontsize", 0.4);
    const auto smaller = boundsOf (paintButton (button, look, false, false), textOff);
    // Half the height at 0.4 puts the size used without the property at about 0.8.
    EXPECT_NEAR ((double) smaller.getHeight() / normal.getHeight(), 0.5, 0.15);
}

TEST_F (FlatButtonLooks, AlertWindowTextGrowsUnderThePointer)
{
    VxCLAF_AlertWndwButton look;
    button.setSize (200, 40);
    button.setButtonText ("H");
    const auto normal = boundsOf (paintButton (button, look, false, false), textOff);
    const auto hovered = boundsOf (paintButton (button, look, true, false), textOff);
    // The tolerance of 0.06 is less than the growth of 0.1, so text that stays the same size
    // fails.
    EXPECT_NEAR ((double) hovered.getHeight() / normal.getHeight(), 1.1, 0.06);

    button.setEnabled (false);
    EXPECT_EQ (textPixels (paintButton (button, look, false, false), textOff), 0);
}

TEST_F (FlatButtonLooks, DispFlatButtonDrawsTextWhileDisabledInTheOffColour)
{
    VxCLAF_DispFlatButton look;
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paintButton (button, look, true, false);
    // Column 0 lies outside the body and stays transparent.
    EXPECT_EQ (on.getPixelAt (0, 10).getAlpha(), 0); // no bgcolor fill
    EXPECT_EQ (on.getPixelAt (30, 3), bodyOn);
    EXPECT_GT (textPixels (on, textOn), 10);
    EXPECT_TRUE (near (on.getPixelAt (1, 10), juce::Colour (0xffcccccc), 30)); // focus frame

    button.setEnabled (false);
    const auto disabled = paintButton (button, look, true, false);
    // Unlike the flat button, this look keeps the body of the toggle state while disabled; the
    // text changes to the off colour and the frame at column 1 disappears.
    EXPECT_EQ (disabled.getPixelAt (30, 3), bodyOn);
    EXPECT_GT (textPixels (disabled, textOff), 10);
    EXPECT_EQ (textPixels (disabled, textOn), 0);
    EXPECT_EQ (disabled.getPixelAt (1, 10), bodyOn);
}

TEST_F (FlatButtonLooks, TextSwitchesShowOnOffAndLin)
{
    VxCLAF_FlatTextButton textLook;
    VxCLAF_LinIterpButton linLook;
    button.setSize (80, 24);

    // The width of the drawn text stands in for the text itself, as the characters cannot be read
    // back. Each call sets both text and toggle, so the two calls in one check may run in either
    // order.
    auto width = [&] (juce::LookAndFeel& look, const juce::String& text, bool on)
    {
        button.setButtonText (text);
        button.setToggleState (on, juce::dontSendNotification);
        return boundsOf (paintButton (button, look, false, false), on ? textOn : textOff).getWidth();
    };
    juce::TextButton reference;
    // "onoff" reads as "ON" or "OFF"; capitals are shown unchanged.
    EXPECT_EQ (width (textLook, "onoff", true), width (textLook, "ON", true));
    EXPECT_EQ (width (textLook, "onoff", false), width (textLook, "OFF", false));
    EXPECT_NE (width (textLook, "ONOFF", false), width (textLook, "OFF", false));
    // This look ignores the button's own text and shows "Lin" instead.
    EXPECT_EQ (width (linLook, "Anything at all", false), width (textLook, "Lin", false));

    // Still drawn while disabled, in the toggle's colour.
    button.setEnabled (false);
    // The toggle is on here, so the width is measured in textOn; it would be empty if the look
    // changed to the off colour.
    EXPECT_GT (width (textLook, "onoff", true), 0);
}

TEST_F (FlatButtonLooks, PanelMasterAndModSelOutlines)
{
    VxCLAF_PanelButton panel;
    VxCLAF_MasterButton master;
    VxCLAF_ModSelBtn modSel;

    const auto panelIdle = paintButton (button, panel, false, false);
    EXPECT_EQ (panelIdle.getPixelAt (30, 5), bodyOff);
    EXPECT_TRUE (near (panelIdle.getPixelAt (30, 1), bodyOff.interpolatedWith (juce::Colours::black, 0.5f), 40));
    const auto panelHover = paintButton (button, panel, true, false);
    EXPECT_TRUE (near (panelHover.getPixelAt (30, 1), bodyOn, 30));

    const auto masterIdle = paintButton (button, master, false, false);
    EXPECT_EQ (countNear (masterIdle, bodyOn, 20), 0);
    // More than 60 matching pixels is more than one full row of the 60 px wide button, so a few
    // stray pixels are not enough.
    EXPECT_GT (countNear (paintButton (button, master, true, false), bodyOn, 40), 60);

    const auto modIdle = paintButton (button, modSel, false, false);
    EXPECT_EQ (countNear (modIdle, juce::Colour (0xffeeeeee), 40), 0);
    // The light outline is a colour of the look and not one of the four given to the button.
    EXPECT_GT (countNear (paintButton (button, modSel, true, false), juce::Colour (0xffeeeeee), 60), 60);

    // All three keep their text while disabled.
    button.setEnabled (false);
    // The toggle was never switched on in this test, so the text is expected in the off colour.
    for (juce::LookAndFeel* look : { (juce::LookAndFeel*) &panel, (juce::LookAndFeel*) &master, (juce::LookAndFeel*) &modSel })
        EXPECT_GT (textPixels (paintButton (button, *look, false, false), textOff), 5);
}
} // namespace
