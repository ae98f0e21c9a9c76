/*
 * Checks four text-bearing button looks by painting them in tables of states and sampling a few
 * chosen pixels per image. Each table row gives the states to apply and the colours expected at
 * fixed places, mostly one in the fill and one on an edge where partial coverage gives a
 * predictable blend. Text is measured by colour or by comparison with a blank image, since glyph
 * shapes depend on the font. The fixture sets no size, so a test must size the button before
 * painting, and properties set late in a test affect what follows.
 */
#include <gtest/gtest.h>

#include "ButtonLookChecks.h"
#include "gui/laf/VxCLAF_MacroButton.h"
#include "gui/laf/VxCLAF_PathIndivButton.h"
#include "gui/laf/VxCLAF_VecCenterModeButton.h"
#include "gui/laf/VxCLAF_VecLoadButton.h"

using namespace lookpaint;
using namespace buttonchecks;

namespace
{
const juce::Colour body (0xff405060), bodyOn (0xffe06020), textOff (0xff90e090), textOn (0xff2040ff);

struct TextUtilityButtonLooks : public ColouredButtonTest
{
    TextUtilityButtonLooks() : ColouredButtonTest (body, bodyOn, textOff, textOn) {}
};
} // namespace

TEST_F (TextUtilityButtonLooks, LoadAlwaysReadsLoad)
{
    juce::SharedResourcePointer<VxCLAF_VecLoadButton> look;
    button.setSize (50, 20);
    button.setButtonText ({});
    // Serves as reference: the word is there even without a button text, and the images below must
    // match this one exactly.
    const auto empty = paintButton (button, *look, false, false);
    EXPECT_GT (count (empty, textOff), 10);
    for (auto* text : { "Save", "Load", "A much longer text" })
    {
        button.setButtonText (text);
        EXPECT_TRUE (sameImage (paintButton (button, *look, false, false), empty)) << text;
    }

    // "fontsizefactor" scales the word with the height.
    const auto normal = hueBounds (empty, textOff, 40);
    button.getProperties().set ("fontsizefactor", "0.5");
    const auto small = hueBounds (paintButton (button, *look, false, false), textOff, 40);
    EXPECT_LT (small.getHeight(), normal.getHeight() - 2);
}

TEST_F (TextUtilityButtonLooks, LoadLightsWhilePressedAndOutlinesUnderThePointer)
{
    juce::SharedResourcePointer<VxCLAF_VecLoadButton> look;
    button.setSize (50, 20);
    // R = (0.5, 0.5, 49, 19): the 1.5 px hover outline covers row 1, the
    // 1 px outline half of rows 0 and 1.
    const auto black = juce::Colours::black;
    struct Case { bool highlighted, down, enabled; juce::Colour fill, row1, text; };
    // A row is one state, with the colour expected at (3, 10), at (25, 1) and in the word. Half
    // black over the body (64, 80, 96) gives (32, 40, 48). The last row shows that the word
    // follows the down flag even when disabled, while fill and hover outline do not light.
    const Case cases[] = {
        { false, false, true, body, body.interpolatedWith (black, 0.5f), textOff },
        { true, false, true, body, bodyOn, textOff },
        { true, true, true, bodyOn, bodyOn, textOn },
        { true, true, false, body, body.interpolatedWith (black, 0.5f), textOn }, // disabled: no light, plain outline
    };
    for (const auto& c : cases)
    {
        button.setEnabled (c.enabled);
        const auto image = paintButton (button, *look, c.highlighted, c.down);
        EXPECT_TRUE (near (image.getPixelAt (3, 10), c.fill, 2)) << c.highlighted << c.down << c.enabled;
        EXPECT_TRUE (near (image.getPixelAt (25, 1), c.row1, 3)) << c.highlighted << c.down << c.enabled;
        EXPECT_GT (count (image, c.text), 10) << c.highlighted << c.down << c.enabled;
    }

    // "bgcolor" (default opaque black) and "outlinecolor" are read from the button.
    button.setEnabled (true);
    // A transparent button colour and a transparent outline leave just the background, which makes
    // its default visible at (3, 10).
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.getProperties().set ("outlinecolor", "0x00000000");
    EXPECT_EQ (paintButton (button, *look, false, false).getPixelAt (3, 10), black);
    button.getProperties().set ("bgcolor", "0xff00ff00");
    button.getProperties().set ("outlinecolor", "0xffff0000");
    const auto image = paintButton (button, *look, false, false);
    EXPECT_EQ (image.getPixelAt (3, 10), juce::Colour (0xff00ff00));
    // The outline covers half of the row, so red over green comes to about (127, 127, 0).
    EXPECT_TRUE (near (image.getPixelAt (25, 1), juce::Colour (0xff00ff00).interpolatedWith (juce::Colours::red, 0.5f), 3));
}

TEST_F (TextUtilityButtonLooks, CentreModeCornersFollowTheConnectedEdges)
{
    juce::SharedResourcePointer<VxCLAF_VecCenterModeButton> look;
    button.setSize (40, 20);
    button.setButtonText ({});
    button.setToggleState (true, juce::dontSendNotification);
    const juce::Colour bg (0xff202020);
    // A square corner set in by half a pixel both ways covers 0.5 * 0.5 = a quarter of the corner
    // pixel: (32, 32, 32) moves towards (224, 96, 32) and gives (80, 48, 32). A rounded corner
    // leaves less of the on colour there.
    const auto square = bg.interpolatedWith (bodyOn, 0.25f);

    struct Case { int edges; bool leftSquare, rightSquare; };
    // A connected side makes both of its corners square and leaves the other side round; with no
    // connection all four are round.
    for (auto c : { Case { 0, false, false }, Case { juce::Button::ConnectedOnRight, false, true },
                    Case { juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, true, true } })
    {
        button.setConnectedEdges (c.edges);
        const auto image = paintButton (button, *look, false, false);
        // Comparing the two booleans tests both ways: a corner expected to be round fails if it
        // turns out square.
        EXPECT_EQ (near (image.getPixelAt (0, 0), square, 3), c.leftSquare) << c.edges;
        EXPECT_EQ (near (image.getPixelAt (0, 19), square, 3), c.leftSquare) << c.edges;
        EXPECT_EQ (near (image.getPixelAt (39, 0), square, 3), c.rightSquare) << c.edges;
        EXPECT_EQ (near (image.getPixelAt (39, 19), square, 3), c.rightSquare) << c.edges;
    }
}

TEST_F (TextUtilityButtonLooks, CentreModeStatesAndText)
{
    juce::SharedResourcePointer<VxCLAF_VecCenterModeButton> look;
    button.setSize (80, 20);
    button.setButtonText ("Path");

    struct Case { bool on, highlighted, enabled; juce::Colour fill, row0; juce::Colour text; };
    const juce::Colour bg (0xff202020);
    // Row 0 is half covered by the fill, hence the blends with the background, whereas the hover
    // outline covers it fully. The last row is both on and highlighted, yet shows the off fill
    // without outline. Its text colour is a filler, because the disabled branch below does not
    // read it.
    const Case cases[] = {
        { false, false, true, body, bg.interpolatedWith (body, 0.5f), textOff },
        { true, false, true, bodyOn, bg.interpolatedWith (bodyOn, 0.5f), textOn },
        { false, true, true, body, bodyOn, textOff },
        { true, true, false, body, bg.interpolatedWith (body, 0.5f), juce::Colours::transparentBlack }, // disabled
    };
    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        const auto image = paintButton (button, *look, c.highlighted, false);
        EXPECT_TRUE (near (image.getPixelAt (3, 10), c.fill, 2)) << c.on << c.highlighted << c.enabled;
        EXPECT_TRUE (near (image.getPixelAt (40, 0), c.row0, 3)) << c.on << c.highlighted << c.enabled;
        if (c.enabled)
            EXPECT_GT (count (image, c.text), 5) << c.on << c.highlighted << c.enabled;
        else
            EXPECT_TRUE (hueBounds (image, textOn).isEmpty() && hueBounds (image, textOff).isEmpty());
    }

    // The text grows by a tenth under the pointer; "fontsize" scales it.
    button.setEnabled (true);
    button.setToggleState (false, juce::dontSendNotification);
    button.setButtonText ({});
    // Two blanks are needed because hover also changes the outline; comparing like with like
    // leaves just the text. The button text has to be empty for both and is set again afterwards.
    const auto blank = paintButton (button, *look, false, false);
    const auto blankHl = paintButton (button, *look, true, false);
    button.setButtonText ("Path");
    const auto plain = diffBounds (paintButton (button, *look, false, false), blank, 8);
    const auto hovered = diffBounds (paintButton (button, *look, true, false), blankHl, 8);
    EXPECT_GT (hovered.getWidth(), plain.getWidth());
    button.getProperties().set ("fontsize", "0.4");
    // The scaled text has to be narrower than three quarters of the plain one, a margin that pixel
    // rounding cannot produce.
    EXPECT_LT (diffBounds (paintButton (button, *look, false, false), blank, 8).getWidth(), plain.getWidth() * 3 / 4);
}

TEST_F (TextUtilityButtonLooks, PathIndivBodyInsetAndOutlines)
{
    juce::SharedResourcePointer<VxCLAF_PathIndivButton> look;
    button.setSize (60, 40);
    button.setButtonText ({});
    // d = 1.2: the body covers row 1 from 1.2 on, row 2 fully
    struct Case { bool on, highlighted; juce::Colour corner, row2; };
    // The corner keeps the off colour in all four rows, even while on, since the toggle lights the
    // rounded body and not the rectangle behind it.
    const Case cases[] = {
        { false, false, body, body },
        { true, false, body, bodyOn },
        { true, true, body, bodyOn },
        { false, true, body, body },
    };
    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        const auto image = paintButton (button, *look, c.highlighted, false);
        // the whole button is filled with the button colour (the corner pixel
        // lies outside the rounded body and its outlines)
        EXPECT_EQ (image.getPixelAt (0, 0), c.corner) << c.on << c.highlighted;
        EXPECT_TRUE (near (image.getPixelAt (30, 2), c.row2, 2)) << c.on << c.highlighted;
        // outlines on the body's edge (y = 1.2): thin off-colour while off,
        // 1 px on-colour while highlighted
        const auto edge = image.getPixelAt (30, 1);
        // Highlight is tested first because it decides the outline whether on or off. The on
        // colour lifts red from 64 past 124; the thin off outline lifts green from 80 past 100.
        // With neither, the body alone covers 0.8 of row 1, as it starts at 1.2, which gives about
        // (192, 93, 45).
        if (c.highlighted)
            EXPECT_GT (edge.getRed(), body.getRed() + 60) << c.on;
        else if (! c.on)
            EXPECT_GT (edge.getGreen(), body.getGreen() + 20) << c.on;
        else
            EXPECT_TRUE (near (edge, body.interpolatedWith (bodyOn, 0.8f), 3));
    }

    // The text was empty up to here so that no glyph could touch the sampled pixels.
    button.setButtonText ("Indiv");
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (count (paintButton (button, *look, false, false), textOn), 10);
    button.setToggleState (false, juce::dontSendNotification);
    const auto off = paintButton (button, *look, false, false);
    EXPECT_GT (count (off, textOff), 10);
    // "fontsize" is a fraction of the height
    const auto normal = hueBounds (off, textOff, 40);
    button.getProperties().set ("fontsize", "0.4");
    EXPECT_LT (hueBounds (paintButton (button, *look, false, false), textOff, 40).getHeight(), normal.getHeight() * 3 / 4);
}

TEST_F (TextUtilityButtonLooks, MacroLayoutOfA52PixelButton)
{
    // The layout is computed from the size alone, so it can be checked without painting. The label
    // keeps one pixel free at the left, right and bottom: 1 + 58 = 59 of 60, and 39 + 12 = 51 of
    // 52.
    const auto layout = VxCLAF_MacroButton::layoutFor (60, 52);
    EXPECT_FLOAT_EQ (layout.box.getHeight(), 30.66f);
    EXPECT_EQ (layout.label, juce::Rectangle<int> (1, 39, 58, 12));
    EXPECT_NEAR (layout.fontHeight, 17.01f, 1e-4f);

    juce::SharedResourcePointer<VxCLAF_MacroButton> look;
    button.setSize (60, 52);
    button.setButtonText ("Macro 1");
    button.setToggleState (true, juce::dontSendNotification);
    const auto image = paintButton (button, *look, false, false);
    EXPECT_EQ (image.getPixelAt (30, 16), bodyOn);
    // The box starts at y = 1 and is 30.66 high, so it ends at 31.66: row 30 is inside and row 33
    // is clear of it.
    EXPECT_EQ (image.getPixelAt (30, 30), bodyOn);
    EXPECT_EQ (image.getPixelAt (30, 33).getAlpha(), 0); // between box and label
    const auto label = hueBounds (image, textOn, 60);
    // The font height of 17.01 exceeds the label's 12 pixels, so glyphs may begin a little above
    // its top at 39.
    EXPECT_GE (label.getY(), 36);
    EXPECT_LE (label.getBottom(), 52);
    EXPECT_GT (label.getWidth(), 30);

    // The text pass draws nothing.
    juce::Image blank (juce::Image::ARGB, 60, 52, true);
    {
        // The inner scope ends the Graphics before the image is read. Both state flags are true,
        // so neither hover nor press may bring out any text.
        juce::Graphics g (blank);
        look->drawButtonText (g, button, true, true);
    }
    // All 3120 pixels must still be fully transparent.
    EXPECT_EQ (count (blank, juce::Colours::transparentBlack), 60 * 52);
}

TEST_F (TextUtilityButtonLooks, MacroBoxStates)
{
    juce::SharedResourcePointer<VxCLAF_MacroButton> look;
    button.setSize (60, 52);
    button.setButtonText ({});
    struct Case { bool on, highlighted; juce::Colour inside; juce::Colour edge; };
    // While off, the box is a faint wash of the on colour, with an alpha of 46, about 0.18. Hover
    // changes the edge to the on text colour and leaves the inside as it is.
    const Case cases[] = {
        { true, false, bodyOn, bodyOn },
        { false, false, bodyOn.withAlpha ((juce::uint8) 46), bodyOn.withAlpha ((juce::uint8) 102) },
        { false, true, bodyOn.withAlpha ((juce::uint8) 46), textOn },
        { true, true, bodyOn, textOn },
    };
    for (const auto& c : cases)
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        const auto image = paintButton (button, *look, c.highlighted, false);
        EXPECT_TRUE (near (image.getPixelAt (30, 16), c.inside, 3)) << c.on << c.highlighted;
        // box top edge at y = 1: a 2 px stroke covers rows 0 and 1 fully
        const auto edge = image.getPixelAt (30, c.highlighted ? 0 : 1);
        // Both alphas are set to 255, so this compares the edge's colour and not its strength.
        EXPECT_TRUE (near (edge.withAlpha ((juce::uint8) 255), c.edge.withAlpha ((juce::uint8) 255), 4)) << c.on << c.highlighted;
    }
}
