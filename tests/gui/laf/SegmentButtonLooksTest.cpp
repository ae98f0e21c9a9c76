/*
 * Paints a juce::TextButton through two button looks and judges the images by single pixels, ink
 * counts and bounding boxes; the raw wave outlines are checked separately as numbers. Button text,
 * toggle state and string-keyed properties go in, paintButton turns them into an image, and the
 * image is sampled. States and properties set on the fixture's button last until the test ends, so
 * later steps build on earlier ones and their order matters. To isolate glyphs or curves, a blank
 * image is painted first and compared with the one under test.
 */
#include <gtest/gtest.h>

#include "ButtonLookChecks.h"
#include "gui/laf/SegmentWavePaths.h"
#include "gui/laf/VxCLAF_FtypeButton.h"
#include "gui/laf/VxCLAF_OscWaveButton.h"

using namespace lookpaint;
using buttonchecks::diffBounds;

namespace
{
// The two text colours differ by 255 in blue, so counting ink with a tolerance of 40 cannot take
// one for the other.
const juce::Colour bg (0xff202020), body (0xff404080), bodyOn (0xffff0000), textOff (0xff00ff00),
    textOn (0xff00ffff);

// Walks to the path element with the given zero-based index and returns its first coordinate pair:
// the end point for a start or a line, but a control point for a curve. A path that is too short
// gives (-1, -1), which lies outside the hundred box and so fails the comparison.
juce::Point<float> pointAt (const juce::Path& p, int index)
{
    juce::Path::Iterator it (p);
    for (int i = 0; it.next(); ++i)
        if (i == index)
            return { it.x1, it.y1 };
    return { -1.0f, -1.0f };
}

struct SegmentButtonLooks : public buttonchecks::ColouredButtonTest
{
    // The last two arguments are the button's width and height; the wave's inner area (5, 5, 30,
    // 10) is that size less 5 on every side.
    SegmentButtonLooks() : buttonchecks::ColouredButtonTest (body, bodyOn, textOff, textOn, 40, 20) {}
};
} // namespace

TEST (SegmentWavePaths, ShapesOnTheHundredBox)
{
    struct Case { const char* name; juce::Path path; int index; float x, y; };
    // The index equals x in these rows, as the paths step one unit of width per point. y grows
    // downwards, so 0 is the top. Rows sit on both sides of the jumps: saw reaches the top at 99
    // and is back at the bottom at 100, while pulse is high at 1 and 49 and low at 50.
    const Case cases[] = {
        { "saw", SegmentWavePaths::saw(), 0, 0, 100 },      { "saw", SegmentWavePaths::saw(), 99, 99, 0 },
        { "saw", SegmentWavePaths::saw(), 100, 100, 100 },  { "pulse", SegmentWavePaths::pulse(), 0, 0, 100 },
        { "pulse", SegmentWavePaths::pulse(), 1, 1, 0 },    { "pulse", SegmentWavePaths::pulse(), 49, 49, 0 },
        { "pulse", SegmentWavePaths::pulse(), 50, 50, 100 }, { "pulse", SegmentWavePaths::pulse(), 100, 100, 0 },
        { "tri", SegmentWavePaths::triangle(), 0, 0, 100 }, { "tri", SegmentWavePaths::triangle(), 50, 50, 0 },
        { "tri", SegmentWavePaths::triangle(), 100, 100, 100 }, { "sine", SegmentWavePaths::sine(), 0, 0, 50 },
        { "sine", SegmentWavePaths::sine(), 25, 25, 0 },    { "sine", SegmentWavePaths::sine(), 75, 75, 100 },
        { "ramp", SegmentWavePaths::ramp(), 0, 0, 0 },      { "ramp", SegmentWavePaths::ramp(), 60, 60, 60 },
        { "ramp", SegmentWavePaths::ramp(), 100, 100, 100 },
    };
    for (const auto& c : cases)
    {
        const auto p = pointAt (c.path, c.index);
        EXPECT_NEAR (p.x, c.x, 0.01f) << c.name << " " << c.index;
        EXPECT_NEAR (p.y, c.y, 0.01f) << c.name << " " << c.index;
    }
}

TEST_F (SegmentButtonLooks, OscWaveIsStretchedIntoTheInnerArea)
{
    juce::SharedResourcePointer<VxCLAF_OscWaveButton> look;
    for (auto* text : { "Saw", "Pulse", "Tri", "Sin" })
    {
        button.setButtonText (text);
        const auto image = paintButton (button, *look, false, false);
        // Bounding box of what stands out from the background by more than 40, which leaves out
        // faint antialiased fringes.
        const auto wave = boundsUnlike (image, bg, 40);
        EXPECT_NEAR (wave.getX(), 5, 1) << text; // A = (5, 5, 30, 10), stroke 1.35
        EXPECT_NEAR (wave.getRight(), 35, 1) << text;
        EXPECT_NEAR (wave.getY(), 5, 1) << text;
        EXPECT_NEAR (wave.getBottom(), 15, 1) << text;
    }
    EXPECT_EQ (VxCLAF_OscWaveButton::waveForText ("Saw"), VxCLAF_OscWaveButton::saw);
    // Matching is case-sensitive, and a text that is not recognised falls back to saw.
    EXPECT_EQ (VxCLAF_OscWaveButton::waveForText ("pulse"), VxCLAF_OscWaveButton::saw);
    EXPECT_EQ (VxCLAF_OscWaveButton::waveForText ("Tri"), VxCLAF_OscWaveButton::triangle);
}

TEST_F (SegmentButtonLooks, OscWaveOnFillAlphaHoverFrameAndDisabledState)
{
    juce::SharedResourcePointer<VxCLAF_OscWaveButton> look;
    button.setButtonText ("Sin");
    button.setToggleState (true, juce::dontSendNotification);

    auto image = paintButton (button, *look, false, false);
    // Without a property the on fill has an alpha of 64, about a quarter: red goes from 32 to 32 +
    // 223 * 64 / 255 = 88.
    EXPECT_TRUE (near (image.getPixelAt (2, 10), bg.interpolatedWith (bodyOn, 64.0f / 255.0f), 2));
    EXPECT_EQ (image.getPixelAt (0, 10), bg);
    EXPECT_GT (countNear (image, textOn, 40), 0);

    button.getProperties().set ("oncoloralpha", "1.5");
    // An alpha above one acts as full opacity, so the fill must equal the on colour exactly.
    image = paintButton (button, *look, true, false);
    EXPECT_EQ (image.getPixelAt (2, 10), bodyOn);
    EXPECT_TRUE (near (image.getPixelAt (1, 10), bodyOn, 2)); // the hover frame in the on colour

    button.setToggleState (false, juce::dontSendNotification);
    image = paintButton (button, *look, true, false);
    // While off, the hover frame still takes the on colour, at an alpha of 217, so red comes to
    // about 222.
    EXPECT_TRUE (near (image.getPixelAt (1, 10), bg.interpolatedWith (bodyOn, 217.0f / 255.0f), 2));

    button.setToggleState (true, juce::dontSendNotification);
    button.setEnabled (false);
    // Disabled wins over both toggle and hover: no fill, no frame, and the wave drawn in the off
    // text colour.
    image = paintButton (button, *look, true, false);
    EXPECT_EQ (image.getPixelAt (2, 10), bg);
    EXPECT_EQ (image.getPixelAt (1, 10), bg);
    EXPECT_EQ (countNear (image, textOn, 40), 0);
    EXPECT_GT (countNear (image, textOff, 40), 0);
}

TEST_F (SegmentButtonLooks, OscWaveTextModeFitsTheInnerArea)
{
    juce::SharedResourcePointer<VxCLAF_OscWaveButton> look;
    button.setSize (60, 20);
    button.getProperties().set ("istextdisp", "1");
    button.setButtonText ({});
    // Painted after the size and text mode are set, so that the glyphs are the sole difference
    // from the next image.
    const auto blank = paintButton (button, *look, false, false);
    button.setButtonText ("LongerTextThanFits");
    const auto text = diffBounds (paintButton (button, *look, false, false), blank);
    // squeezed into (5, 5, 50, 10); the 14-point glyphs are centred on it and may overhang it vertically
    EXPECT_GE (text.getX(), 4);
    EXPECT_LE (text.getRight(), 56);
    EXPECT_GT (text.getWidth(), 40);
    EXPECT_NEAR (text.getCentreY(), 10, 2);
}

TEST_F (SegmentButtonLooks, FtypeBodyFrameAndHover)
{
    juce::SharedResourcePointer<VxCLAF_FtypeButton> look;
    button.setButtonText ({});
    auto image = paintButton (button, *look, false, false);
    EXPECT_EQ (image.getPixelAt (0, 10), bg);
    EXPECT_EQ (image.getPixelAt (1, 10), juce::Colour (0xff101010));
    EXPECT_EQ (image.getPixelAt (5, 10), body);

    image = paintButton (button, *look, true, false);
    // Hover brightens the body and leaves the dark frame in column 1 as it was.
    EXPECT_EQ (image.getPixelAt (5, 10), body.brighter (0.18f));
    EXPECT_EQ (image.getPixelAt (1, 10), juce::Colour (0xff101010));

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (paintButton (button, *look, false, false).getPixelAt (5, 10), bodyOn);
    button.setEnabled (false);
    // The toggle state is still on here; being disabled alone brings back the off body.
    EXPECT_EQ (paintButton (button, *look, false, false).getPixelAt (5, 10), body);
}

TEST_F (SegmentButtonLooks, FtypeShowsWaveCurveOrTextAndNothingWhenDisabled)
{
    juce::SharedResourcePointer<VxCLAF_FtypeButton> look;
    // The text is read as a number and limited to 0 to 2: -3 gives 0 and 7 gives 2. A text without
    // digits counts as 0.
    const struct { const char* text; int index; } table[] = { { "0", 0 }, { "1", 1 }, { "2", 2 }, { "-3", 0 },
                                                              { "7", 2 }, { "Hard", 0 } };
    for (const auto& c : table)
        EXPECT_EQ (VxCLAF_FtypeButton::waveIndexForText (c.text), c.index) << c.text;

    button.setSize (30, 20);
    button.setButtonText ({});
    // Must follow the resize, because it is compared with images of the new size.
    const auto blank = paintButton (button, *look, false, false);

    button.setButtonText ("expcurve");
    auto image = paintButton (button, *look, false, false);
    auto curve = diffBounds (image, blank);
    EXPECT_NEAR (curve.getX(), 5, 1);
    EXPECT_NEAR (curve.getRight(), 25, 1);
    EXPECT_NEAR (curve.getY(), 5, 1);
    EXPECT_NEAR (curve.getBottom(), 16, 1);
    EXPECT_TRUE (near (image.getPixelAt (12, 8), body, 4)); // stays low in the middle

    button.getProperties().set ("iswavebutton", 1);
    button.setButtonText ("2"); // ramp: A = (4, 4, 22, 12)
    image = paintButton (button, *look, false, false);
    // The ramp runs from top left to bottom right through the centre of A, (15, 10). At x = 22 it
    // is down near y = 14, so (22, 6) must still show the body.
    EXPECT_FALSE (near (image.getPixelAt (15, 10), body, 24));
    EXPECT_TRUE (near (image.getPixelAt (22, 6), body, 4));

    button.getProperties().set ("iswavebutton", 2); // only exactly 1 is a wave: text mode
    button.setButtonText ("Hard");
    const auto text = diffBounds (paintButton (button, *look, false, false), blank);
    EXPECT_GE (text.getX(), 2);
    EXPECT_LE (text.getRight(), 28);
    EXPECT_GT (text.getHeight(), 6);

    button.setEnabled (false);
    // The reference was painted while enabled, so an empty difference also shows that disabling an
    // off button leaves its body and frame alone.
    EXPECT_TRUE (diffBounds (paintButton (button, *look, false, false), blank).isEmpty());
}
