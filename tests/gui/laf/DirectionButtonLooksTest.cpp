/*
 * Paints one text button through the sequencer and rotation direction looks and compares pixels
 * with colours worked out from the plate's geometry. The fixture supplies the button in four state
 * colours, and paintButton gets the look together with the highlighted and down flags. Icons and
 * text are isolated by painting the button once with an empty text and taking the difference to
 * that blank picture. A blank is therefore valid only for the size and state it was painted in.
 */
#include <gtest/gtest.h>

#include "ButtonLookChecks.h"
#include "gui/laf/VxCLAF_RotDirButton.h"
#include "gui/laf/VxCLAF_SeqDirButton.h"

using namespace lookpaint;
using namespace buttonchecks;

namespace
{
// bg is what the pictures show where the look paints nothing, so partly covered pixels are
// expected as mixes of bg and a button colour.
const juce::Colour bg (0xff202020), body (0xff506070), bodyOn (0xff10a060), textOff (0xffc0c0c0),
    textOn (0xff101010);

struct DirectionButtonLooks : public ColouredButtonTest
{
    DirectionButtonLooks() : ColouredButtonTest (body, bodyOn, textOff, textOn, 40, 20) {}
};
} // namespace

TEST_F (DirectionButtonLooks, PlateStates)
{
    juce::SharedResourcePointer<VxCLAF_SeqDirButton> seq;
    juce::SharedResourcePointer<VxCLAF_RotDirButton> rot;
    // Without a text neither look adds an icon, so the sampled pixels show the plate alone.
    button.setButtonText ({});
    // Plate (0.5, 0.5, 39, 19): a 1 px stroke covers row 0, a fill covers
    // half of it. The hover ring, 93 % of the plate about its centre, 1.5 px
    // thick, covers 0.585 of row 0 and 0.915 of row 1.
    const auto bright = bodyOn.brighter (0.1f);
    const auto half = bg.interpolatedWith (bodyOn, 0.5f);
    struct Case { bool on, highlighted, down, enabled; juce::Colour edge, row1, inside; };
    // In the lit and hovered case row 1 is given as plain bright: the 0.085 of bodyOn that shows
    // through shifts a channel by less than 2, within the tolerance. The disabled outline has
    // alpha 76 / 255, so its green is about 32 + 0.298 * (160 - 32) = 70.
    const Case cases[] = {
        { false, false, false, true, body, bg, bg },
        { true, false, false, true, half, bodyOn, bodyOn },
        { false, false, true, true, half, bodyOn, bodyOn }, // held down lights it
        { false, true, false, true, body.interpolatedWith (bright, 0.585f), bg.interpolatedWith (bright, 0.915f), bg },
        { true, true, false, true, half.interpolatedWith (bright, 0.585f), bright, bodyOn },
        { true, true, true, false, bg.interpolatedWith (bodyOn, 76.0f / 255.0f), bg, bg }, // disabled: faint outline only
    };
    // The casts give both looks one pointer type, which the braced list needs.
    for (auto* look : { static_cast<juce::LookAndFeel*> (&*seq), static_cast<juce::LookAndFeel*> (&*rot) })
        for (const auto& c : cases)
        {
            // Toggle and enablement are set anew for each case, because the last case leaves the
            // button disabled for the next look.
            button.setToggleState (c.on, juce::dontSendNotification);
            button.setEnabled (c.enabled);
            const auto image = paintButton (button, *look, c.highlighted, c.down);
            // Names the failing case by look and flags, in the order on, highlighted, down,
            // enabled: "seq 0001" is the idle one.
            const auto where = juce::String (look == &*seq ? "seq " : "rot ") + juce::String ((int) c.on)
                               + juce::String ((int) c.highlighted) + juce::String ((int) c.down) + juce::String ((int) c.enabled);
            EXPECT_TRUE (near (image.getPixelAt (20, 0), c.edge, 4)) << where;
            EXPECT_TRUE (near (image.getPixelAt (20, 1), c.row1, 4)) << where;
            EXPECT_TRUE (near (image.getPixelAt (10, 10), c.inside, 3)) << where;
        }
}

TEST_F (DirectionButtonLooks, CornersSquareOnConnectedEdgesAndRoundedByTheClassCorner)
{
    juce::SharedResourcePointer<VxCLAF_SeqDirButton> seq;
    juce::SharedResourcePointer<VxCLAF_RotDirButton> rot;
    button.setButtonText ({});
    button.setToggleState (true, juce::dontSendNotification);
    // The plate starts half a pixel in on both axes, so a square corner covers 0.5 * 0.5 = 0.25 of
    // the corner pixel. A rounded corner covers less and must not match.
    const auto squareCorner = bg.interpolatedWith (bodyOn, 0.25f);

    button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    auto image = paintButton (button, *seq, false, false);
    EXPECT_TRUE (near (image.getPixelAt (0, 0), squareCorner, 3));
    EXPECT_TRUE (near (image.getPixelAt (0, 19), squareCorner, 3));
    EXPECT_FALSE (near (image.getPixelAt (39, 0), squareCorner, 3));
    EXPECT_FALSE (near (image.getPixelAt (39, 19), squareCorner, 3));

    // Each connected edge squares the two corners it touches, so top and bottom together square
    // all four.
    button.setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    image = paintButton (button, *rot, false, false);
    for (auto p : { juce::Point<int> (0, 0), { 39, 0 }, { 0, 19 }, { 39, 19 } })
        EXPECT_TRUE (near (image.getPixelAt (p.x, p.y), squareCorner, 3)) << p.toString();

    // Free corners: corner 3 cuts deeper than corner 2.
    button.setConnectedEdges (0);
    // The deeper cut leaves fewer full bodyOn pixels, so the sequencer look has the smaller corner
    // radius.
    EXPECT_GT (count (paintButton (button, *seq, false, false), bodyOn),
               count (paintButton (button, *rot, false, false), bodyOn));
}

TEST_F (DirectionButtonLooks, OnePixelButtonsGetOnlyTheBackground)
{
    juce::SharedResourcePointer<VxCLAF_SeqDirButton> seq;
    juce::SharedResourcePointer<VxCLAF_RotDirButton> rot;
    button.setButtonText ({});
    button.setToggleState (true, juce::dontSendNotification);
    // The plate is one pixel smaller than the button each way (39 x 19 for 40 x 20), so a side of
    // 1 leaves it no extent. Even lit, hovered and held down, nothing may be painted.
    for (auto* look : { static_cast<juce::LookAndFeel*> (&*seq), static_cast<juce::LookAndFeel*> (&*rot) })
        for (auto size : { juce::Point<int> (1, 20), { 40, 1 }, { 1, 1 } })
        {
            button.setSize (size.x, size.y);
            const auto image = paintButton (button, *look, true, true);
            EXPECT_EQ (count (image, bg), size.x * size.y) << size.toString();
        }
}

TEST_F (DirectionButtonLooks, SeqChevronsFitTheirInsetAndPointTheirWay)
{
    juce::SharedResourcePointer<VxCLAF_SeqDirButton> look;
    button.setButtonText ({});
    // s = trunc(0.31 H); the 346 x 582 chevron fills the height of (s, s, W - 2s, H - 2s).
    struct Case { int w, h, s; };
    // For 40 x 20, 0.31 * 20 = 6.2 gives s = 6, a chevron 8 px high and 8 * 346 / 582 = 4.8 px
    // wide. Heights 26 and 50 give 8.06 and 15.5, which would round differently from truncating in
    // the last case.
    for (auto c : { Case { 40, 20, 6 }, Case { 34, 26, 8 }, Case { 60, 50, 15 } })
    {
        button.setSize (c.w, c.h);
        // The previous round leaves "<" on the button, so the text has to be cleared before the
        // new blank is painted.
        button.setButtonText ({});
        const auto blank = paintButton (button, *look, false, false);
        button.setButtonText (">");
        const auto right = paintButton (button, *look, false, false);
        const auto icon = diffBounds (right, blank, 8);
        EXPECT_EQ (icon.getY(), c.s) << c.h;
        EXPECT_EQ (icon.getBottom(), c.h - c.s) << c.h;
        EXPECT_NEAR (icon.getWidth(), (c.h - 2 * c.s) * 346.0f / 582.0f, 1.5f) << c.h;
        EXPECT_NEAR (icon.getCentreX(), c.w * 0.5f, 1.0f) << c.h;
        // ">" opens to the left: its top row lies left of the centre.
        const auto top = diffBounds (right.getClippedImage ({ 0, icon.getY(), c.w, 1 }),
                                     blank.getClippedImage ({ 0, icon.getY(), c.w, 1 }), 8);
        EXPECT_LT (top.getCentreX(), c.w / 2) << c.h;

        button.setButtonText ("<");
        const auto left = paintButton (button, *look, false, false);
        // The wide tolerance lets antialiased edge pixels differ a little between the two
        // directions.
        EXPECT_TRUE (mirrored (right, left, 40)) << c.h;
    }
}

TEST_F (DirectionButtonLooks, SeqOtherTextsAreTextInTheirFactorAndColour)
{
    juce::SharedResourcePointer<VxCLAF_SeqDirButton> look;
    button.setSize (60, 24);
    button.setButtonText ({});
    const auto blank = paintButton (button, *look, false, false);

    // Contains both chevron characters, yet is drawn as text: the whole text has to match for an
    // icon.
    button.setButtonText ("><1");
    const auto normal = diffBounds (paintButton (button, *look, false, false), blank, 8);
    button.getProperties().set ("fontsizefactor", "0.9");
    const auto large = diffBounds (paintButton (button, *look, false, false), blank, 8);
    EXPECT_GT (large.getHeight(), normal.getHeight() + 3);
    EXPECT_GT (large.getWidth(), normal.getWidth() + 4);
    // Back to the default size, so that what follows is not painted with the larger factor.
    button.getProperties().remove ("fontsizefactor");

    // a chevron is narrower than any text
    button.setButtonText (">");
    EXPECT_LT (diffBounds (paintButton (button, *look, false, false), blank, 8).getWidth(), normal.getWidth());

    // Colours: on, off, off under the pointer, held down; nothing while disabled.
    button.setButtonText ("R1");
    struct Case { bool on; juce::Button::ButtonState state; juce::Colour text; };
    for (auto c : { Case { true, juce::Button::buttonNormal, textOn }, Case { false, juce::Button::buttonNormal, textOff },
                    Case { false, juce::Button::buttonOver, textOff.brighter (0.3f) },
                    Case { false, juce::Button::buttonDown, textOn } })
    {
        // The button's own state and the flags given to paintButton are kept in agreement. A held
        // button counts as highlighted too, and takes the on colour although its toggle is off.
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setState (c.state);
        EXPECT_GT (count (paintButton (button, *look, c.state != juce::Button::buttonNormal,
                                       c.state == juce::Button::buttonDown),
                          c.text),
                   3)
            << c.on << (int) c.state;
    }
    button.setState (juce::Button::buttonNormal);
    button.setEnabled (false);
    const auto disabled = paintButton (button, *look, false, false);
    EXPECT_TRUE (hueBounds (disabled, textOn).isEmpty());
    EXPECT_TRUE (hueBounds (disabled, textOff).isEmpty());
}

TEST_F (DirectionButtonLooks, RotationArrowsTurnOppositeWays)
{
    juce::SharedResourcePointer<VxCLAF_RotDirButton> look;
    button.setSize (24, 24);
    button.setButtonText ({});
    const auto blank = paintButton (button, *look, false, false);

    button.setButtonText ("2");
    const auto clockwise = paintButton (button, *look, false, false);
    // s = 2: the 16 x 16 arrow fills (2, 2, 20, 20)
    const auto icon = diffBounds (clockwise, blank, 8);
    EXPECT_EQ (icon, juce::Rectangle<int> (2, 2, 20, 20));
    // the head sits at the upper right, the gap below it
    EXPECT_GT (hueBounds (clockwise.getClippedImage ({ 18, 2, 4, 6 }), textOff, 60).getWidth(), 0);
    // The strip covers x 19 to 21 and y 11 to 12, the middle of the right side, where a closed
    // ring would show the arrow's colour.
    EXPECT_EQ (hueBounds (clockwise.getClippedImage ({ 19, 11, 3, 2 }), textOff, 60).getWidth(), 0);

    button.setButtonText ("1");
    EXPECT_TRUE (mirrored (clockwise, paintButton (button, *look, false, false), 40));

    // Only the exact texts "1" and "2" give an arrow; "12" contains both and still leaves the
    // plate empty.
    for (auto* other : { "3", "R1", "12", "" })
    {
        button.setButtonText (other);
        EXPECT_TRUE (sameImage (paintButton (button, *look, false, false), blank)) << other;
    }

    button.setButtonText ("2");
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (count (paintButton (button, *look, false, false), textOn), 20);
    button.setEnabled (false);
    EXPECT_EQ (count (paintButton (button, *look, false, false), textOn), 0);
}
