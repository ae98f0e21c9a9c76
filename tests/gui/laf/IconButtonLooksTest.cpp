/*
 * Paints one button through four icon button looks and checks the pixels for icon shape, colour
 * and state. The fixture gives the button four clearly different colours, so a count of one exact
 * colour tells which state's paint was used. Each test picks an icon by the "svgname" property or
 * by the button text, then paints with explicit hover and press flags. Toggle state, enablement
 * and properties stay on the button between paints, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include "ButtonLookChecks.h"
#include "gui/laf/VxCLAF_PresetButton.h"
#include "gui/laf/VxCLAF_SvgButton.h"
#include "gui/laf/VxCLAF_SvgButton2.h"
#include "gui/laf/VxCLAF_SyncSvgButton.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
using namespace lookpaint;

const juce::Colour bodyOff (0xff102030), bodyOn (0xff305070), textOff (0xffe0e000), textOn (0xff00e0e0);
const juce::Colour grey (0xffaaaaaa);

// The base class takes body off, body on, text off and text on, in that order.
struct IconButtonLooks : public buttonchecks::ColouredButtonTest
{
    IconButtonLooks() : buttonchecks::ColouredButtonTest (bodyOff, bodyOn, textOff, textOn) {}
};

TEST_F (IconButtonLooks, SvgButtonMinimizeFollowsTheToggleAndColours)
{
    VxCLAF_SvgButton look;
    button.setSize (40, 40);
    // The icon is chosen by this property, not by the button's text or name.
    VxStyleProperties::writeText (button, "svgname", "minimize");

    const auto off = paintButton (button, look, false, false);
    const auto offIcon = boundsOf (off, textOff);
    EXPECT_EQ (count (off, textOn), 0);
    EXPECT_GT (offIcon.getHeight(), offIcon.getWidth() * 3 / 2); // right triangle: tall
    EXPECT_EQ (off.getPixelAt (0, 0), bodyOff);                  // whole button filled

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paintButton (button, look, false, false);
    const auto onIcon = boundsOf (on, textOn);
    EXPECT_EQ (count (on, textOff), 0);
    EXPECT_GT (onIcon.getWidth(), onIcon.getHeight() * 3 / 2); // down triangle: wide
}

TEST_F (IconButtonLooks, SvgButtonScaleShrinksAboutTheCentreAndHoverFramesEvenWithoutIcon)
{
    VxCLAF_SvgButton look;
    button.setSize (40, 40);
    VxStyleProperties::writeText (button, "svgname", "menu");
    const auto full = boundsUnlike (paintButton (button, look, false, false), bodyOff);
    EXPECT_NEAR (full.getWidth(), 39, 1);
    // Half of the 39 pixel wide icon is 19.5. The centre must stay at 20, the middle of the
    // button, so scaling may not pull the icon towards a corner.
    VxStyleProperties::writeNumber (button, "scale", 0.5);
    const auto half = boundsUnlike (paintButton (button, look, false, false), bodyOff);
    EXPECT_NEAR (half.getWidth(), 20, 1);
    EXPECT_NEAR (half.getCentreX(), 20, 1);
    EXPECT_NEAR (half.getCentreY(), 20, 1);
    button.setSize (20, 20);

    // An unknown name gives no icon, so no text colour appears, yet the hover frame is still drawn
    // on columns 0 and 19 with plain body between them.
    VxStyleProperties::writeText (button, "svgname", "nothing");
    const auto hovered = paintButton (button, look, true, false);
    EXPECT_EQ (count (hovered, textOff), 0);
    EXPECT_EQ (hovered.getPixelAt (0, 10), grey);
    EXPECT_EQ (hovered.getPixelAt (19, 10), grey);
    EXPECT_EQ (hovered.getPixelAt (10, 10), bodyOff);
}

TEST_F (IconButtonLooks, SvgButton2KnowsTheBrowserIconsAndIsCoveredWhilePressed)
{
    VxCLAF_SvgButton2 look;
    for (auto name : { "power", "minimize", "menu", "edit", "reload", "trash" })
        EXPECT_FALSE (look.iconFor (name, false).isEmpty()) << name;
    // Icon names are case sensitive.
    EXPECT_TRUE (look.iconFor ("Trash", false).isEmpty());

    button.setSize (30, 30);
    VxStyleProperties::writeText (button, "svgname", "trash");
    const auto normal = paintButton (button, look, false, false);
    EXPECT_GT (count (normal, textOff), 20);
    // Outline, dimmed when not hovered (the 1 px line straddles the pixel edge).
    EXPECT_EQ (normal.getPixelAt (1, 15).withAlpha ((juce::uint8) 255), textOff.darker (0.3f));
    // The line covers this pixel only in part, so the colour is compared with alpha forced to 255
    // and the coverage is checked here by itself.
    EXPECT_GT (normal.getPixelAt (1, 15).getAlpha(), 100);

    const auto hovered = paintButton (button, look, true, false);
    EXPECT_EQ (hovered.getPixelAt (1, 15), textOff);

    const auto pressed = paintButton (button, look, true, true);
    // Both the centre and a point near the lower left corner have the text colour, so the press
    // covers the whole face and not just the icon.
    EXPECT_EQ (pressed.getPixelAt (15, 15), textOff);
    EXPECT_EQ (pressed.getPixelAt (5, 25), textOff);
}

TEST_F (IconButtonLooks, PresetButtonTextModes)
{
    VxCLAF_PresetButton look;
    button.setSize (60, 30);

    // With the text "Bottom" this look draws the body alone, with no caption. The corner checks in
    // the next test use it for the same reason.
    button.setButtonText ("Bottom");
    const auto bottom = paintButton (button, look, false, false);
    EXPECT_EQ (bottom.getPixelAt (30, 15), bodyOff);
    EXPECT_EQ (countNear (bottom, textOff, 40), 0);

    button.setButtonText ("Save");
    EXPECT_GT (countNear (paintButton (button, look, false, false), textOff, 10), 10);

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = paintButton (button, look, false, false);
    // A toggled button writes its text in this fixed grey and ignores the button's own on text
    // colour. Only the "svgoncolor" property replaces it, as the magenta shows.
    EXPECT_GT (countNear (on, juce::Colour (0xff616263), 10), 10);
    EXPECT_EQ (countNear (on, textOn, 10), 0);
    VxStyleProperties::writeColour (button, "svgoncolor", juce::Colour (0xffff00ff));
    EXPECT_GT (countNear (paintButton (button, look, false, false), juce::Colour (0xffff00ff), 10), 10);

    // Disabled and off: the text colour at alpha 76 over the body.
    button.setToggleState (false, juce::dontSendNotification);
    button.setEnabled (false);
    const auto disabled = paintButton (button, look, false, false);
    // 76 / 255 is about 0.3, so red goes from 16 towards 224 and ends near 78, and the blend is
    // about (78, 89, 34). No pixel may come near the full text colour.
    EXPECT_GT (countNear (disabled, bodyOff.interpolatedWith (textOff, 76.0f / 255.0f), 6), 10);
    EXPECT_EQ (countNear (disabled, textOff, 10), 0);
}

TEST_F (IconButtonLooks, PresetButtonIconAreasAndConnectedCorners)
{
    VxCLAF_PresetButton look;
    button.setSize (60, 30);
    // v is the space left above and below the icon. On a button 30 high, 7 gives rows 7 to 23 and
    // 4 gives rows 4 to 26.
    struct Case { const char* text; int v; };
    for (auto c : { Case { "<", 7 }, Case { ">", 7 }, Case { "Menu", 7 }, Case { "Undo", 4 }, Case { "Redo", 4 } })
    {
        button.setButtonText (c.text);
        const auto icon = boundsOf (paintButton (button, look, false, false), textOff);
        ASSERT_FALSE (icon.isEmpty()) << c.text;
        // The fitted icon fills the area's height: rows v .. 30 - v.
        EXPECT_NEAR (icon.getY(), c.v, 1) << c.text;
        EXPECT_NEAR (icon.getBottom(), 30 - c.v, 1) << c.text;
        EXPECT_NEAR (icon.getCentreX(), 30, 1) << c.text;
    }

    button.setButtonText ("Bottom");
    EXPECT_EQ (paintButton (button, look, false, false).getPixelAt (0, 0).getAlpha(), 0);
    // A free button has rounded corners, so its corner pixel stays transparent. Connected edges
    // square the corners off, so that neighbouring buttons meet without a notch.
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    const auto joined = paintButton (button, look, false, false);
    EXPECT_GT (joined.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GT (joined.getPixelAt (59, 29).getAlpha(), 0);

    // Hover: darker body and an outline in the on colour.
    const auto hovered = paintButton (button, look, true, false);
    // darker (0.55f) divides each channel by 1.55, so (16, 32, 48) becomes (10, 20, 30).
    EXPECT_EQ (hovered.getPixelAt (30, 15), bodyOff.darker (0.55f));
    EXPECT_GT (countNear (hovered, bodyOn, 12), 40);
}

TEST_F (IconButtonLooks, SyncSvgButtonOutlinesTheMetronomeWhileDisabled)
{
    VxCLAF_SyncSvgButton look;
    button.setSize (32, 32);
    button.setToggleState (true, juce::dontSendNotification);
    const auto enabled = paintButton (button, look, true, false);
    const int filled = count (enabled, textOn);
    EXPECT_GT (filled, 40);
    // The hover frame is the on colour at alpha 230 over the off body, about (45, 75, 106). It is
    // the off body that lies beneath, although the button is toggled on.
    const auto frame = bodyOff.interpolatedWith (bodyOn, 230.0f / 255.0f);
    EXPECT_TRUE (near (enabled.getPixelAt (0, 16), frame, 2));

    // A larger reduce factor shrinks the icon.
    VxStyleProperties::writeNumber (button, "reducefactor", 0.25);
    // The filled area falls with the square of the icon's size, so a modest reduction already
    // halves the count.
    EXPECT_LT (count (paintButton (button, look, false, false), textOn), filled / 2);
    button.getProperties().remove ("reducefactor");

    // Counts pixels that moved away from the body colour, out of 1024. The thin outline of the
    // disabled icon has no pixel of the exact text colour, so counting that colour could not
    // measure it. This paint is not hovered, because a frame would add to the count.
    const int filledTouched = 32 * 32 - countNear (paintButton (button, look, false, false), bodyOff, 12);
    button.setEnabled (false);
    const auto disabled = paintButton (button, look, true, false);
    EXPECT_EQ (count (disabled, textOn), 0);
    const int outlineTouched = 32 * 32 - countNear (disabled, bodyOff, 12);
    EXPECT_GT (outlineTouched, 5);
    EXPECT_LT (outlineTouched, filledTouched);
    // The disabled button is painted with the hover flag set and still shows no frame, which also
    // keeps the outline count above free of frame pixels.
    EXPECT_EQ (disabled.getPixelAt (0, 16), bodyOff);
}
} // namespace
