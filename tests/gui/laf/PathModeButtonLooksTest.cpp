/*
 * Checks where two button looks place their icons and text, and which colours they use when
 * toggled, hovered, pressed or disabled. Each test paints through paintButton, which takes the
 * highlighted and down flags separately from the button's own state. Icon positions are found as
 * differences from a blank paint or by hue, while frames and bodies are probed at single edge
 * pixels. The button persists within a test, so its text, size, toggle and enabled state carry
 * over from step to step.
 */
#include <gtest/gtest.h>

#include "ButtonLookChecks.h"
#include "gui/laf/VxCLAF_PathModeButton.h"
#include "gui/laf/VxCLAF_PhLinkButton.h"

using namespace lookpaint;
using namespace buttonchecks;

namespace
{
const juce::Colour bg (0xff202020), body (0xff384858), bodyOn (0xff2080e0), textOff (0xffa0a0a0),
    textOn (0xffffd000);

// The 30 x 20 size underlies the coordinates and pixel counts of the path-mode tests; the
// phase-link tests resize the button first.
struct PathModeButtonLooks : public ColouredButtonTest
{
    PathModeButtonLooks() : ColouredButtonTest (body, bodyOn, textOff, textOn, 30, 20) {}
};
} // namespace

TEST_F (PathModeButtonLooks, IconsFitTheTenthInset)
{
    juce::SharedResourcePointer<VxCLAF_PathModeButton> look;
    // A text without an icon gives an image filled with bg, which then serves as the reference for
    // finding the icons.
    button.setButtonText ("Nothing");
    const auto blank = paintButton (button, *look, false, false);
    EXPECT_EQ (count (blank, bg), 30 * 20);

    // u = 2: A = (2, 2, 26, 16); every icon is limited by the height.
    struct Case { const char* text; float aspect; };
    // The aspect is width over height. The widest icon, 46.5 / 44 = 1.06, needs 16.9 of the 26
    // columns at full height, so the height of 16 is the limit each time.
    for (auto c : { Case { "Once", 448.0f / 768.0f }, Case { "Loop", 34.83f / 41.17f }, Case { "BackForce", 46.5f / 44.0f } })
    {
        button.setButtonText (c.text);
        const auto icon = diffBounds (paintButton (button, *look, false, false), blank, 8);
        // The inset of 2 from a height of 20 gives rows 2 to 17, and 2 + 26 / 2 puts the centre at
        // column 15.
        EXPECT_EQ (icon.getY(), 2) << c.text;
        EXPECT_EQ (icon.getBottom(), 18) << c.text;
        EXPECT_NEAR (icon.getWidth(), 16.0f * c.aspect, 1.5f) << c.text;
        EXPECT_NEAR (icon.getCentreX(), 15.0f, 1.0f) << c.text;
    }
    // Matching is case-sensitive: a lower-case name paints no icon at all.
    button.setButtonText ("once");
    EXPECT_TRUE (sameImage (paintButton (button, *look, false, false), blank));
}

TEST_F (PathModeButtonLooks, FramesAndIconColoursFollowTheState)
{
    juce::SharedResourcePointer<VxCLAF_PathModeButton> look;
    button.setButtonText ("Once");
    const auto faint = bg.interpolatedWith (bodyOn, 76.0f / 255.0f);
    const auto strong = bg.interpolatedWith (bodyOn, 204.0f / 255.0f);
    // Hovering a lit button lays the strong frame over the faint one, so bodyOn covers 1 - 0.702 x
    // 0.2, about 0.86, of the background.
    const auto both = faint.interpolatedWith (bodyOn, 204.0f / 255.0f);

    struct Case { bool on, highlighted, down; juce::Button::ButtonState state; juce::Colour frame, icon; };
    const Case cases[] = {
        { false, false, false, juce::Button::buttonNormal, bg, textOff },
        { false, true, false, juce::Button::buttonOver, strong, textOff.brighter (0.3f) },
        { false, false, true, juce::Button::buttonDown, faint, textOn },  // pressed lights it while off
        { true, false, false, juce::Button::buttonNormal, faint, textOn },
        { true, true, false, juce::Button::buttonOver, both, textOn },
    };
    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        // Set to agree with the flags passed to the paint call, so the look gets the same answer
        // from either source.
        button.setState (c.state);
        const auto image = paintButton (button, *look, c.highlighted, c.down);
        // One probe on the top edge and one on the left, both away from the corners and from the
        // icon.
        EXPECT_TRUE (near (image.getPixelAt (15, 0), c.frame, 2)) << c.on << c.highlighted << c.down;
        EXPECT_TRUE (near (image.getPixelAt (0, 10), c.frame, 2)) << c.on << c.highlighted << c.down;
        // Exact matches come from the icon's fully covered pixels, since its smoothed edges are
        // blends; hence a low threshold instead of an exact count.
        EXPECT_GT (count (image, c.icon), 10) << c.on << c.highlighted << c.down;
    }
    button.setState (juce::Button::buttonNormal);

    // Disabled: only the "bgcolor" fill, which is transparent without hex digits.
    button.setToggleState (true, juce::dontSendNotification);
    button.setEnabled (false);
    // Toggle, highlight and press are all requested, so a frame or icon that ignored the disabled
    // state would spoil the count.
    EXPECT_EQ (count (paintButton (button, *look, true, true), bg), 30 * 20);
    button.getProperties().set ("bgcolor", "none");
    EXPECT_EQ (count (paintButton (button, *look, true, true), juce::Colours::transparentBlack), 30 * 20);
}

TEST_F (PathModeButtonLooks, PhaseLinkPlacesTheLinkAndTheText)
{
    juce::SharedResourcePointer<VxCLAF_PhLinkButton> look;
    button.setSize (60, 20);
    button.setToggleState (true, juce::dontSendNotification);
    const auto image = paintButton (button, *look, false, false);

    // m = 2.6; link box (2.6, 2.6, 16.28, 14.8): the square link fills its height.
    const auto left = hueBounds (image.getClippedImage ({ 0, 0, 22, 20 }), textOn, 40);
    // The square link is 14.8 wide in a box of 16.28, which leaves 0.74 on each side: 2.6 + 0.74 =
    // 3.34 and 18.14. The cut at column 22 falls between link and text.
    EXPECT_NEAR (left.getX(), 3.3f, 1.0f);
    EXPECT_NEAR (left.getRight(), 18.1f, 1.0f);
    EXPECT_NEAR (left.getY(), 2.6f, 1.0f);
    EXPECT_NEAR (left.getBottom(), 17.4f, 1.0f);

    // Text box 32.742 wide, right-aligned at x = 24.658: the wide word fills its width.
    auto right = hueBounds (image.getClippedImage ({ 22, 0, 38, 20 }), textOn, 40);
    // Bounds from a clipped image start at its own left edge, so they are moved back into button
    // coordinates.
    right.translate (22, 0);
    EXPECT_NEAR (right.getX(), 24.66f, 1.0f);
    EXPECT_NEAR (right.getRight(), 57.4f, 1.0f);
    EXPECT_NEAR (right.getCentreY(), 10.0f, 1.0f);

    // The pixel checks allow an error of 1, so the layout functions are also called directly with
    // a much tighter tolerance.
    const auto l = VxCLAF_PhLinkButton::linkArea (60.0f, 20.0f);
    const auto t = VxCLAF_PhLinkButton::textArea (60.0f, 20.0f);
    EXPECT_NEAR (l.getWidth(), 16.28f, 1e-4f);
    EXPECT_NEAR (t.getX(), 24.658f, 1e-4f);
    EXPECT_NEAR (t.getWidth(), 32.742f, 1e-4f);
    // A narrow button gives the whole content to the link.
    EXPECT_NEAR (VxCLAF_PhLinkButton::textArea (10.0f, 20.0f).getWidth(), 0.0f, 1e-6f);
}

TEST_F (PathModeButtonLooks, PhaseLinkBodyStates)
{
    juce::SharedResourcePointer<VxCLAF_PhLinkButton> look;
    button.setSize (60, 20);
    // The 1 px outline covers row 0; the filled body starts half-way into it.
    struct Case { bool on, highlighted, enabled; juce::Colour edge, inside; juce::Colour icons; };
    // While off, hover brightens the outline and leaves the body alone; while on, it brightens the
    // body. Row 0 of a lit button is an even mix of the two body colours. The disabled case
    // expects the same colours as the enabled one.
    const Case cases[] = {
        { false, false, true, textOff, body, textOff },
        { false, true, true, textOff.brighter (0.5f), body, textOff },
        { true, false, true, body.interpolatedWith (bodyOn, 0.5f), bodyOn, textOn },
        { true, true, true, body.interpolatedWith (bodyOn.brighter (0.5f), 0.5f), bodyOn.brighter (0.5f), textOn },
        { true, false, false, body.interpolatedWith (bodyOn, 0.5f), bodyOn, textOn }, // icons drawn also while disabled
    };
    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        const auto image = paintButton (button, *look, c.highlighted, false);
        // Rows 0 and 1 at mid-width separate edge from body and stay clear of the corners.
        EXPECT_TRUE (near (image.getPixelAt (30, 0), c.edge, 2)) << c.on << c.highlighted << c.enabled;
        EXPECT_TRUE (near (image.getPixelAt (30, 1), c.inside, 2)) << c.on << c.highlighted << c.enabled;
        EXPECT_GT (count (image, c.icons), 10) << c.on << c.highlighted << c.enabled;
    }
}

