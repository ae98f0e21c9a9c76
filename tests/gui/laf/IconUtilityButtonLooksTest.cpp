/*
 * Paints one button through five small utility button looks and checks where each icon lands,
 * which colour it takes and what happens on hover, press and disabling. Expected positions are
 * worked out from each look's insets and the icon's proportions, then compared with the bounding
 * box of the painted pixels. Tables of cases run through the states, and each case sets the button
 * before it paints. The looks choose an icon in different ways: the arrow looks by button text,
 * the bookmark look by component name.
 */
#include <gtest/gtest.h>

#include "ButtonLookChecks.h"
#include "gui/laf/VxCLAF_ArrowButton.h"
#include "gui/laf/VxCLAF_BookmarkMenuButton.h"
#include "gui/laf/VxCLAF_CloseButton.h"
#include "gui/laf/VxCLAF_PopupButton.h"
#include "gui/laf/VxCLAF_VecArwButton.h"

using namespace lookpaint;
using namespace buttonchecks;

namespace
{
const juce::Colour body (0xff283848), bodyOn (0xffff8000), textOff (0xff8090a0), textOn (0xff00ff80);
// The arrow looks draw no body, so an untouched pixel in their images equals this colour.
const auto clear = juce::Colours::transparentBlack;

struct IconUtilityButtonLooks : public ColouredButtonTest
{
    IconUtilityButtonLooks() : ColouredButtonTest (body, bodyOn, textOff, textOn) {}
};
} // namespace

TEST_F (IconUtilityButtonLooks, PopupEyeColoursAndArea)
{
    juce::SharedResourcePointer<VxCLAF_PopupButton> look;
    button.setSize (30, 20);
    // The popup look does not take its background from the button's body colour: it uses this grey
    // unless the "bgcolor" property gives another.
    const juce::Colour bg (0xff202020);

    // A press wins over the highlight: down gives the on colour whether or not the pointer is over
    // the button.
    struct Case { bool highlighted, down; juce::Colour eye; };
    for (auto c : { Case { false, false, textOff }, Case { true, false, textOff.brighter (0.9f) },
                    Case { true, true, textOn }, Case { false, true, textOn } })
    {
        const auto image = paintButton (button, *look, c.highlighted, c.down);
        EXPECT_EQ (image.getPixelAt (0, 0), bg);
        EXPECT_GT (count (image, c.eye), 10) << c.highlighted << c.down;
        // (1, 2, 28, 16): the 37 x 26 eye fills the height, 22.8 wide
        const auto eye = boundsUnlike (image, bg, 8);
        EXPECT_EQ (eye.getY(), 2) << c.highlighted << c.down;
        EXPECT_EQ (eye.getBottom(), 18) << c.highlighted << c.down;
        EXPECT_NEAR (eye.getWidth(), 16.0f * 37.0f / 26.0f, 1.5f) << c.highlighted << c.down;
        EXPECT_NEAR (eye.getCentreX(), 15.0f, 1.0f);
    }
    // brighter (0.9f) divides the distance to white by 1.9: 0x80 = 128 lies 127 away, 127 / 1.9 =
    // 66.8, and 255 - 66.8 is cut to 188.
    EXPECT_EQ (textOff.brighter (0.9f).getRed(), (juce::uint8) (255 - (255 - 0x80) / 1.9f));

    // The property holds the colour as a hex string, alpha first, and not as a number.
    button.getProperties().set ("bgcolor", "0xff0000ff");
    EXPECT_EQ (paintButton (button, *look, false, false).getPixelAt (0, 0), juce::Colour (0xff0000ff));
}

TEST_F (IconUtilityButtonLooks, CloseCrossInsetAndColours)
{
    juce::SharedResourcePointer<VxCLAF_CloseButton> look;
    button.setSize (40, 40);
    // i = h x "reducefactor": 1.2 by default, 10 at 0.25; past half the height nothing fits
    struct Size { const char* factor; float inset; };
    for (auto c : { Size { nullptr, 1.2f }, Size { "0.25", 10.0f }, Size { "0.6", 20.0f } })
    {
        if (c.factor != nullptr)
            button.getProperties().set ("reducefactor", c.factor);
        const auto cross = boundsUnlike (paintButton (button, *look, false, false), body, 8);
        // An inset of 20 in the table marks the case where nothing is drawn: 0.6 x 40 = 24 on each
        // side is more than the button holds.
        if (c.inset >= 20.0f)
        {
            EXPECT_TRUE (cross.isEmpty());
            continue;
        }
        EXPECT_EQ (cross.getX(), (int) c.inset) << c.inset;
        // An edge pixel that is covered in part still differs from the body, so the left edge
        // rounds down and the right edge up: 1.2 gives columns 1 to 38, and getRight is 39.
        EXPECT_EQ (cross.getRight(), (int) std::ceil (40.0f - c.inset)) << c.inset;
        EXPECT_EQ (cross.getY(), (int) c.inset) << c.inset;
    }
    button.getProperties().remove ("reducefactor");

    // Plain button: the cross lights under the pointer; toggleable: the
    // button is tinted and the cross keeps its colour.
    const auto tint = body.interpolatedWith (bodyOn, 26.0f / 255.0f);
    // The look gets the highlight as an argument and the press as button state too, so the table
    // lists both. cross is the expected icon colour and corner the expected body beside it. In the
    // last case a toggleable button is down but not highlighted, so the body stays plain.
    struct Case { bool toggleable, on, highlighted; juce::Button::ButtonState state; juce::Colour cross, corner; };
    const Case cases[] = {
        { false, false, false, juce::Button::buttonNormal, textOff, body },
        { false, false, true, juce::Button::buttonOver, bodyOn, body },
        { false, false, true, juce::Button::buttonDown, textOn, body },
        { false, true, false, juce::Button::buttonNormal, textOn, body },
        { true, false, true, juce::Button::buttonOver, textOff, tint },
        { true, true, true, juce::Button::buttonOver, textOn, tint },
        { true, false, false, juce::Button::buttonDown, textOn, body },
    };
    for (const auto& c : cases)
    {
        button.setClickingTogglesState (c.toggleable);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setState (c.state);
        const auto image = paintButton (button, *look, c.highlighted, c.state == juce::Button::buttonDown);
        EXPECT_GT (count (image, c.cross), 30) << c.toggleable << c.on << c.highlighted << (int) c.state;
        // (20, 2) lies at the top between the arms of the cross, so it shows the body or its tint
        // and no icon.
        EXPECT_TRUE (near (image.getPixelAt (20, 2), c.corner, 2)) << c.toggleable << c.on << c.highlighted;
    }
    // Back to a plain, untoggled button, so that the solid and the outlined cross below differ
    // only in enablement.
    button.setState (juce::Button::buttonNormal);
    button.setClickingTogglesState (false);
    button.setToggleState (false, juce::dontSendNotification);

    // Disabled: a thin outline of the cross instead of the solid cross.
    auto ink = [] (const juce::Image& image)
    {
        float sum = 0.0f; // how far the pixels moved from the body towards the cross colour
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += (float) std::abs (image.getPixelAt (x, y).getRed() - body.getRed()) / (float) (textOff.getRed() - body.getRed());
        return sum;
    };
    // Red runs from 40 in the body to 128 in the cross, so a pixel of 84 counts as 0.5. The sum is
    // close to the painted area in pixels, even for lines thinner than a pixel.
    const float solid = ink (paintButton (button, *look, false, false));
    button.setEnabled (false);
    const auto outlined = paintButton (button, *look, false, false);
    // No pixel reaches the full cross colour, so the outline can only be measured by its sum of
    // partly covered pixels.
    EXPECT_EQ (count (outlined, textOff), 0);
    EXPECT_GT (ink (outlined), 20.0f);
    EXPECT_LT (ink (outlined), solid * 0.6f);
    EXPECT_TRUE (near (outlined.getPixelAt (20, 20), body, 12)); // the bars' crossing is hollow
}

TEST_F (IconUtilityButtonLooks, ArrowChevronsAndTheirArea)
{
    // i = max(0.08 h, 1); A1 = reduced by i; A2 = A1 reduced by 5 % of its
    // height; A3 = A2 less 15 % of its height at top and bottom.
    const auto small = VxCLAF_ArrowButton::iconArea (20.0f, 10.0f);
    // For 20 x 10 the inset is max(0.8, 1) = 1, giving (1, 1, 18, 8). Taking 0.4 off each side
    // gives (1.4, 1.4, 17.2, 7.2), and 1.08 less at top and bottom leaves y = 2.48 and height
    // 5.04.
    EXPECT_NEAR (small.getX(), 1.4f, 1e-5f);
    EXPECT_NEAR (small.getY(), 2.48f, 1e-5f);
    EXPECT_NEAR (small.getWidth(), 17.2f, 1e-5f);
    EXPECT_NEAR (small.getHeight(), 5.04f, 1e-5f);
    const auto large = VxCLAF_ArrowButton::iconArea (30.0f, 40.0f);
    // Here 0.08 x 40 = 3.2 exceeds the minimum of 1. The steps give heights of 33.6, 30.24 and
    // 21.168, with the top at 3.2 + 1.68 + 4.536 = 9.416.
    EXPECT_NEAR (large.getY(), 9.416f, 1e-4f);
    EXPECT_NEAR (large.getHeight(), 21.168f, 1e-4f);
    // The minimum inset of 1 is already too much for a button of no size, and the result must be
    // an empty area.
    EXPECT_TRUE (VxCLAF_ArrowButton::iconArea (0.0f, 0.0f).isEmpty());

    juce::SharedResourcePointer<VxCLAF_ArrowButton> look;
    button.setSize (30, 40);
    struct Case { const char* text; bool wide; };
    // The sideways chevrons are taller than wide and fill the height of the area; the vertical
    // ones are wider than tall and stop at its width.
    for (auto c : { Case { "<", false }, Case { ">", false }, Case { "up", true }, Case { "down", true } })
    {
        button.setButtonText (c.text);
        const auto icon = hueBounds (paintButton (button, *look, false, false), textOff, 4);
        ASSERT_FALSE (icon.isEmpty()) << c.text;
        EXPECT_NEAR (icon.getCentreX(), 15.0f, 1.0f) << c.text;
        EXPECT_NEAR (icon.getCentreY(), 20.0f, 1.0f) << c.text;
        if (c.wide)
        {
            EXPECT_NEAR (icon.getWidth(), 20.24f, 1.5f) << c.text; // A3 is 20.24 wide, the fit is width-limited
            EXPECT_LT (icon.getHeight(), icon.getWidth());
        }
        else
        {
            EXPECT_NEAR (icon.getHeight(), 21.168f, 1.5f) << c.text;
            EXPECT_LT (icon.getWidth(), icon.getHeight());
        }
    }
    // The text must match exactly, case included. Other text draws nothing at all, so all 1200
    // pixels stay clear.
    for (auto* text : { "Up", "DOWN", "<<", "" })
    {
        button.setButtonText (text);
        EXPECT_TRUE (VxCLAF_ArrowButton::chevronFor (text).isEmpty()) << text;
        EXPECT_EQ (count (paintButton (button, *look, false, false), clear), 30 * 40) << text;
    }
}

TEST_F (IconUtilityButtonLooks, ArrowStates)
{
    juce::SharedResourcePointer<VxCLAF_ArrowButton> look;
    button.setSize (30, 40);
    button.setButtonText ("up");
    // The frame follows the highlight alone, even on a disabled button, while the icon colour
    // follows the press and enablement.
    struct Case { bool enabled, highlighted; juce::Button::ButtonState state; juce::Colour icon; bool frame; };
    const Case cases[] = {
        { true, false, juce::Button::buttonNormal, textOff, false },
        { true, true, juce::Button::buttonOver, textOff, true },
        { true, true, juce::Button::buttonDown, textOn, true },
        { false, false, juce::Button::buttonNormal, textOff.withAlpha ((juce::uint8) 76), false },
        { false, true, juce::Button::buttonNormal, textOff.withAlpha ((juce::uint8) 76), true },
    };
    for (const auto& c : cases)
    {
        button.setEnabled (c.enabled);
        // Set after the enablement, because JUCE works out the button state afresh when enablement
        // changes and could undo a state set earlier.
        button.setState (c.state);
        const auto image = paintButton (button, *look, c.highlighted, c.state == juce::Button::buttonDown);
        EXPECT_GT (countNear (image, c.icon, 6), 20) << c.enabled << c.highlighted << (int) c.state;
        const auto frame = image.getPixelAt (15, 0);
        if (c.frame)
            EXPECT_TRUE (near (frame, textOff.withAlpha ((juce::uint8) 128), 2)) << c.enabled << c.highlighted;
        else
            EXPECT_EQ (frame, clear) << c.enabled << c.highlighted;
    }
}

TEST_F (IconUtilityButtonLooks, BookmarkIconsByNameInTheirArea)
{
    juce::SharedResourcePointer<VxCLAF_BookmarkMenuButton> look;
    button.setSize (50, 50);
    button.setName ("menu");
    const auto menu = paintButton (button, *look, false, false);
    // (5.5, 5.5, 39, 39): the 700 x 500 bars fill its width
    const auto bars = boundsUnlike (menu, body, 8);
    // The area spans 5.5 to 44.5, and pixels covered in part count, so the box runs from 5 to 45.
    EXPECT_EQ (bars.getX(), 5);
    EXPECT_EQ (bars.getRight(), 45);
    EXPECT_NEAR (bars.getHeight(), 39.0f * 5.0f / 7.0f, 1.5f);

    // An empty, unknown or differently capitalised name falls back to the menu icon, pixel for
    // pixel.
    for (auto* name : { "", "Menu", "settings" })
    {
        button.setName (name);
        EXPECT_TRUE (sameImage (paintButton (button, *look, false, false), menu)) << name;
    }
    // aspect is width over height. Fitting must keep it, so the folder at 1.54 comes out wide
    // while the bookmark at 0.85 and the arrow at 0.83 come out tall.
    struct Case { const char* name; float aspect; };
    for (auto c : { Case { "bookmark", 437.0f / 513.0f }, Case { "up", 400.0f / 480.0f }, Case { "folder", 515.0f / 335.0f } })
    {
        button.setName (c.name);
        const auto image = paintButton (button, *look, false, false);
        EXPECT_FALSE (sameImage (image, menu, 24)) << c.name;
        const auto icon = boundsUnlike (image, body, 8);
        EXPECT_NEAR ((float) icon.getWidth() / (float) icon.getHeight(), c.aspect, 0.12f) << c.name;
        EXPECT_NEAR (icon.getCentreX(), 25.0f, 1.0f) << c.name;
        EXPECT_NEAR (icon.getCentreY(), 25.0f, 1.0f) << c.name;
    }

    // Pressed: on colour; highlighted: a grey rounded frame on (1, 1, 48, 48).
    button.setName ("menu");
    button.setState (juce::Button::buttonDown);
    EXPECT_GT (count (paintButton (button, *look, true, true), textOn), 50);
    button.setState (juce::Button::buttonNormal);
    // The unpressed image has none of the on colour, so the pixels counted above come from the
    // press.
    EXPECT_EQ (count (menu, textOn), 0);
    const auto framed = paintButton (button, *look, true, false);
    // The frame covers row 1 by half, so the pixel is midway between body and grey: red 40 and 160
    // give 100. Row 3 lies inside the frame and above the bars, which are centred and about 28
    // high.
    EXPECT_TRUE (near (framed.getPixelAt (25, 1), body.interpolatedWith (juce::Colour (0xffa0a0a0), 0.5f), 3));
    EXPECT_EQ (framed.getPixelAt (25, 3), body);
}

TEST_F (IconUtilityButtonLooks, VecArrowsPointByTextAndVanishWhenDisabled)
{
    juce::SharedResourcePointer<VxCLAF_VecArwButton> look;
    button.setSize (16, 24);
    button.setButtonText (">");
    const auto right = paintButton (button, *look, false, false);
    // R = (1, 1, 14, 22), A = (3.2, 3.2, 9.6, 17.6): the chevron fills the width
    const auto icon = hueBounds (right, textOff, 4);
    // The chevron spans 3.2 to 12.8 across, and pixels covered in part widen the box to 3 and 13.
    EXPECT_EQ (icon.getX(), 3);
    EXPECT_EQ (icon.getRight(), 13);
    EXPECT_NEAR (icon.getHeight(), 9.6f * 20.9f / 12.7f, 1.5f);
    EXPECT_NEAR (icon.getCentreY(), 12.0f, 1.0f);

    button.setButtonText ("<");
    EXPECT_TRUE (mirrored (right, paintButton (button, *look, false, false), 40));
    // Text other than the two arrow signs does not leave the button empty as in the arrow look
    // above: "next" gives the same picture as ">".
    button.setButtonText ("next");
    EXPECT_TRUE (sameImage (paintButton (button, *look, false, false), right));

    button.setState (juce::Button::buttonDown);
    EXPECT_GT (count (paintButton (button, *look, true, true), textOn), 5);
    button.setState (juce::Button::buttonNormal);
    const auto hovered = paintButton (button, *look, true, false);
    // The hover frame lies on the edge of R, one pixel in, so row 1 has the half transparent text
    // colour and row 0 stays clear.
    EXPECT_TRUE (near (hovered.getPixelAt (8, 1), textOff.withAlpha ((juce::uint8) 128), 2));
    EXPECT_EQ (hovered.getPixelAt (8, 0), clear);

    button.setEnabled (false);
    // Disabling wins over the highlight and press flags passed here: all 384 pixels stay clear,
    // with neither chevron nor frame.
    EXPECT_EQ (count (paintButton (button, *look, true, true), clear), 16 * 24);
}
