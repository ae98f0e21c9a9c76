/*
 * Checks the geometry, states and icon choice of two button looks by painting a button off-screen
 * and measuring the pixels. The button's text picks the icon, while toggle state, size and
 * connected edges are set on the button and the highlight flag is passed to the paint call.
 * Expected positions are worked out in the tests from the button's size. Where a table of cases
 * drives a test, one button serves all its rows, so a row has to set what it depends on.
 */
#include <gtest/gtest.h>

#include "ButtonLookChecks.h"
#include "gui/laf/VxCLAF_LfoButton.h"
#include "gui/laf/VxCLAF_WaveformButton.h"

using namespace lookpaint;
using namespace buttonchecks;

namespace
{
// The colour named body appears in no expectation: where a button is off, its inside is expected
// to stay transparent.
const juce::Colour body (0xff304050), bodyOn (0xffd04010), textOff (0xff20c020), textOn (0xfff0f0f0);

struct LfoButtonLooks : public ColouredButtonTest
{
    LfoButtonLooks() : ColouredButtonTest (body, bodyOn, textOff, textOn) {}
};
} // namespace

TEST_F (LfoButtonLooks, WaveformIconFillsTheInsetAreaAtTheStrokeWidth)
{
    juce::SharedResourcePointer<VxCLAF_WaveformButton> look;
    // "UpDown": its lower flat runs from x 10 to 50 of the 80-wide icon, its
    // upper flat from 50 to 90; u = trunc(0.2 h), t = max((h - 1) 0.06, 1).
    struct Case { int w, h, u; float t; };
    // For 30 x 20, u = 4 and t = 19 x 0.06 = 1.14, and the area is 22 x 12. At 25 x 10 the stroke
    // would be 9 x 0.06 = 0.54, so the minimum of 1 applies.
    for (auto c : { Case { 30, 20, 4, 1.14f }, Case { 60, 40, 8, 2.34f }, Case { 25, 10, 2, 1.0f } })
    {
        button.setSize (c.w, c.h);
        button.setButtonText ("UpDown");
        const auto image = paintButton (button, *look, false, false);
        const auto icon = boundsUnlike (image, juce::Colours::transparentBlack, 20);
        const float areaW = (float) (c.w - 2 * c.u), areaH = (float) (c.h - 2 * c.u);
        // 80 x 60 fitted, centred: the limiting side fills the area
        const float scale = juce::jmin (areaW / 80.0f, areaH / 60.0f);
        // For 30 x 20 the scale is min (22 / 80, 12 / 60) = 0.2, so the outline runs from y 4 to
        // 16, and half a stroke on either side makes it 3.43 to 16.57.
        EXPECT_NEAR (icon.getY(), c.h * 0.5f - 30.0f * scale - c.t * 0.5f, 1.0f) << c.w << "x" << c.h;
        EXPECT_NEAR (icon.getBottom(), c.h * 0.5f + 30.0f * scale + c.t * 0.5f, 1.0f) << c.w << "x" << c.h;
        EXPECT_NEAR (icon.getCentreX(), c.w * 0.5f, 1.0f) << c.w << "x" << c.h;
        // a column through the lower flat is covered by one stroke width
        const int x = juce::roundToInt (c.w * 0.5f - 20.0f * scale);
        EXPECT_NEAR (columnCoverage (image, x), c.t, 0.2f) << c.w << "x" << c.h;
    }
}

TEST_F (LfoButtonLooks, WaveformTextPicksTheIconAndUnknownTextShowsTheArch)
{
    juce::SharedResourcePointer<VxCLAF_WaveformButton> look;
    button.setSize (30, 20);
    std::vector<juce::Image> images;
    for (auto* text : { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" })
    {
        button.setButtonText (text);
        images.push_back (paintButton (button, *look, false, false));
        for (size_t i = 0; i + 1 < images.size(); ++i)
            EXPECT_FALSE (sameImage (images[i], images.back(), 24)) << text << " looks like icon " << i;
    }
    button.setButtonText ("Square");
    // images[0] is the "Sin" icon, so that arch doubles as the fallback. "tri" falls back as well,
    // which means that the case of the text matters.
    EXPECT_TRUE (sameImage (paintButton (button, *look, false, false), images[0]));
    button.setButtonText ("tri");
    EXPECT_TRUE (sameImage (paintButton (button, *look, false, false), images[0]));
}

TEST_F (LfoButtonLooks, WaveformStates)
{
    juce::SharedResourcePointer<VxCLAF_WaveformButton> look;
    button.setSize (60, 40);
    button.setButtonText ("RectUp");

    // The highlighted flag goes to the paint call, while over sets the button's own state. The
    // second row splits them: with over alone the icon brightens but no frame appears, so the icon
    // follows the button's state and the frame the flag. While on, neither changes the colours.
    struct Case { bool on, highlighted, over; juce::Colour fill, frame, icon; };
    const auto none = juce::Colours::transparentBlack;
    const Case cases[] = {
        { false, false, false, none, none, textOff },
        { false, false, true, none, none, textOff.brighter (0.7f) },
        { false, true, true, none, bodyOn, textOff.brighter (0.7f) },
        { true, false, false, bodyOn, bodyOn, textOn },
        { true, true, true, bodyOn, bodyOn, textOn },
    };
    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setState (c.over ? juce::Button::buttonOver : juce::Button::buttonNormal);
        const auto image = paintButton (button, *look, c.highlighted, false);
        EXPECT_EQ (image.getPixelAt (4, 30), c.fill) << c.on << c.highlighted << c.over;
        // Forcing both alphas to 255 compares the colour alone, however much of the edge pixel the
        // frame covers.
        EXPECT_TRUE (near (image.getPixelAt (30, 0).withAlpha ((juce::uint8) 255), c.frame.withAlpha ((juce::uint8) 255), 2))
            << c.on << c.highlighted << c.over;
        EXPECT_GT (count (image, c.icon), 10) << c.on << c.highlighted << c.over;
    }

    // Disabled wins over on and highlighted: nothing at all may be painted.
    button.setEnabled (false);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (boundsUnlike (paintButton (button, *look, true, false), juce::Colours::transparentBlack, 0).isEmpty());
}

TEST_F (LfoButtonLooks, WaveformCornersOnConnectedEdgesAreSquare)
{
    juce::SharedResourcePointer<VxCLAF_WaveformButton> look;
    button.setSize (30, 20);
    button.setToggleState (true, juce::dontSendNotification);
    // a square corner of the half-pixel body covers a quarter of the corner pixel
    auto cornerAlphas = [&] (int edges)
    {
        button.setConnectedEdges (edges);
        const auto image = paintButton (button, *look, false, false);
        return std::array<int, 4> { image.getPixelAt (0, 0).getAlpha(), image.getPixelAt (29, 0).getAlpha(),
                                    image.getPixelAt (0, 19).getAlpha(), image.getPixelAt (29, 19).getAlpha() };
    };
    const auto free = cornerAlphas (0);
    for (int a : free)
        EXPECT_LT (a, 40);
    const auto left = cornerAlphas (juce::Button::ConnectedOnLeft);
    // A quarter of 255 is 64. The array runs top-left, top-right, bottom-left, bottom-right, so a
    // connection on the left squares entries 0 and 2.
    EXPECT_NEAR (left[0], 64, 3);
    EXPECT_NEAR (left[2], 64, 3);
    EXPECT_LT (left[1], 40);
    EXPECT_LT (left[3], 40);
    // A corner is square if either edge meeting there is connected, which leaves the bottom-left
    // one, entry 2, round.
    const auto topRight = cornerAlphas (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnRight);
    EXPECT_NEAR (topRight[0], 64, 3);
    EXPECT_NEAR (topRight[1], 64, 3);
    EXPECT_NEAR (topRight[3], 64, 3);
    EXPECT_LT (topRight[2], 40);
}

TEST_F (LfoButtonLooks, LfoSwitchIconsSitInTheirAreas)
{
    juce::SharedResourcePointer<VxCLAF_LfoButton> look;
    button.setSize (40, 20);
    // v = 4: A = (0, 4, 40, 12); "SC" also loses e = 2.4 on every side:
    // (2.4, 6.4, 35.2, 7.2). Every icon is limited by the area's height.
    struct Case { const char* text; bool on; float top, bottom, width; };
    // A width is the area's height times the icon's own aspect ratio: "Sync" gives 12 x 36.14 / 64
    // = 6.8, far less than the 40 available.
    const Case cases[] = {
        { "Sync", false, 4.0f, 16.0f, 12.0f * 36.14f / 64.0f },
        { "Phi", false, 4.0f, 16.0f, 12.0f * 277.25f / 275.3f },
        { "Exp", false, 4.0f, 16.0f, 12.0f * 61.49f / 51.98f },
        { "Sat", true, 4.0f, 16.0f, 12.0f * 240.94f / 300.32f },
        { "SC", true, 6.4f, 13.6f, 7.2f * 512.0f / 172.56f },
        { "SC", false, 6.4f, 13.6f, 7.2f * 512.0f / 158.03f },
    };
    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        // "Other" has no icon, so this picture holds the body and frame alone, and the difference
        // from it leaves the icon. Both pictures need the same toggle state, which is why that is
        // set first.
        button.setButtonText ("Other");
        const auto blank = paintButton (button, *look, false, false);
        button.setButtonText (c.text);
        const auto icon = diffBounds (paintButton (button, *look, false, false), blank, 8);
        ASSERT_FALSE (icon.isEmpty()) << c.text;
        // Truncating the top and rounding the bottom up gives the pixel rows touched: 6.4 to 13.6
        // becomes 6 to 14.
        EXPECT_EQ (icon.getY(), (int) c.top) << c.text;
        EXPECT_EQ (icon.getBottom(), (int) std::ceil (c.bottom)) << c.text;
        EXPECT_NEAR (icon.getWidth(), c.width, 1.5f) << c.text;
        EXPECT_NEAR (icon.getCentreX(), 20.0f, 1.0f) << c.text;
    }

    // The plug joins while on.
    button.setButtonText ("SC");
    EXPECT_FALSE (VxCLAF_LfoButton::iconFor ("SC", true).getBounds() == VxCLAF_LfoButton::iconFor ("SC", false).getBounds());
    for (auto* text : { "sync", "----", "", "Rnd" })
        EXPECT_TRUE (VxCLAF_LfoButton::iconFor (text, true).isEmpty()) << text;
}

TEST_F (LfoButtonLooks, LfoSwitchBodyStates)
{
    juce::SharedResourcePointer<VxCLAF_LfoButton> look;
    button.setSize (40, 20);
    struct Case { const char* text; bool on, highlighted, enabled; bool filled, strongFrame; int iconOn, iconOff; };
    // strongFrame marks the hover frame, expected while the button is off and enabled. iconOn and
    // iconOff tell which of the two text colours the icon should show; both are 0 where no icon is
    // drawn.
    const Case cases[] = {
        { "Other", false, false, true, false, false, 0, 0 },
        { "Sync", false, false, true, false, false, 0, 1 },
        { "Sync", true, false, true, true, false, 1, 0 },
        { "Sync", false, true, true, false, true, 0, 1 },
        { "----", true, true, true, true, false, 0, 0 },  // placeholder: no hover frame
        { "Sync", true, true, false, true, false, 0, 0 },  // disabled: body only
        { "Sync", false, true, false, false, false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        button.setButtonText (c.text);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        const auto image = paintButton (button, *look, c.highlighted, false);
        const auto where = juce::String (c.text) + " on " + juce::String ((int) c.on) + " hl "
                           + juce::String ((int) c.highlighted) + " en " + juce::String ((int) c.enabled);
        // body (1, 1, 38, 18): a point inside it, clear of any icon
        EXPECT_EQ (image.getPixelAt (3, 10), c.filled ? bodyOn : juce::Colours::transparentBlack) << where;
        // the frame on the body's top edge: alpha 115 at 1 px, opaque at 2 px
        const auto frame = image.getPixelAt (20, 1);
        if (c.strongFrame || c.filled)
            EXPECT_TRUE (near (frame, bodyOn, 2)) << where;
        else
            EXPECT_TRUE (near (frame, bodyOn.withAlpha ((juce::uint8) 58), 4)) << where;
        EXPECT_EQ (hueBounds (image, textOn).isEmpty(), c.iconOn == 0) << where;
        EXPECT_EQ (hueBounds (image, textOff).isEmpty(), c.iconOff == 0) << where;
    }
}
