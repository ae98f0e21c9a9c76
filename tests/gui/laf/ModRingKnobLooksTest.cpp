/*
 * Checks two knob looks with modulation rings, the texts they derive from names and values, and
 * the indicator paths. The fixture prepares one knob. A test places its value by angle, writes
 * depths, polarity and layout flags into the slider's properties, paints, and probes points given
 * by angle and radius. The looks take these properties up at the next paint, so a test can change
 * one and paint again without further calls. Ring colours are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <map>

#include "gui/laf/KnobIndicatorPaths.h"
#include "gui/laf/VxCLAF_Knob2.h"
#include "gui/laf/VxCLAF_Knob2_flat.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/support/LookPainting.h"

namespace
{
using namespace lookpaint;
constexpr float pi = juce::MathConstants<float>::pi;

const juce::Colour ring (0xffff00ff), thumb (0xff40a040), background (0xff303030), outline (0xff808080),
    text (0xff00ffff);

// 100 x 100 knob: R = 45.6, centre (50, 51.6).
struct ModRingKnobs : ::testing::Test
{
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    VxCLAF_Knob2 look;
    // These repeat the layout the looks use for the 100 x 100 size in SetUp. A change to either
    // has to be matched here, or the probes miss the rings.
    const float R = 0.475f * 96.0f, cx = 50.0f, cy = 2.0f + 4.0f + 0.475f * 96.0f;

    void SetUp() override
    {
        knob.setSize (100, 100);
        knob.setRange (0.0, 1.0);
        knob.setRotaryParameters (1.25f * pi, 2.75f * pi, true);
        knob.setColour (juce::Slider::thumbColourId, thumb);
        knob.setColour (juce::Slider::backgroundColourId, background);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
        knob.setColour (juce::Slider::textBoxTextColourId, text);
        knob.setName ("Cutoff");
        VxStyleProperties::writeColour (knob, "mod1trkcolor", ring);
        knob.setLookAndFeel (&look);
    }
    // look is declared after knob and so destroyed before it. The knob has to let go of it here
    // first.
    void TearDown() override { knob.setLookAndFeel (nullptr); }

    // Angles run clockwise from straight up, as in JUCE, so x takes the sine and y the negative
    // cosine. Angle 2 pi at radius 0.3 R = 13.68 gives (50, 37.92), which is pixel (50, 38).
    juce::Colour at (const juce::Image& image, float angle, float radius) const
    {
        return image.getPixelAt (juce::roundToInt (cx + radius * std::sin (angle)),
                                 juce::roundToInt (cy - radius * std::cos (angle)));
    }
    // Inverts the rotary mapping of SetUp: 2 pi gives (2 - 1.25) / 1.5 = 0.5 and 2.5 pi gives
    // 0.833. Angles between 1.25 pi and 2.75 pi fill the range from 0 to 1.
    void valueAt (float angle) { knob.setValue ((angle / pi - 1.25) / 1.5, juce::dontSendNotification); }
};

TEST_F (ModRingKnobs, OneSidedRingRunsFromTheValueAndIsCutAtTheArcEnd)
{
    // The value sits 0.25 pi before the end of the arc, so a ring of half depth runs past it. The
    // probes at 2.72 pi and 2.85 pi lie just inside and just outside the end.
    valueAt (2.5f * pi);
    knob.getProperties().set ("Mod1", 0.5);
    const auto image = paint (knob);
    const float r = 0.9f * R;
    EXPECT_TRUE (near (at (image, 2.6f * pi, r), ring, 10));
    EXPECT_TRUE (near (at (image, 2.72f * pi, r), ring, 10));
    // Presence is tested with a narrow tolerance and absence with a wide one, so a faint trace of
    // the ring fails too.
    EXPECT_FALSE (near (at (image, 2.85f * pi, r), ring, 60)); // cut at 2.75 pi
    EXPECT_FALSE (near (at (image, 2.4f * pi, r), ring, 60));  // nothing behind the value
}

TEST_F (ModRingKnobs, BipolarRingShadesTheSideAgainstTheDepthDarker)
{
    valueAt (2.5f * pi);
    knob.getProperties().set ("Mod1", 0.5);
    knob.getProperties().set ("polindex1", 1);
    const auto image = paint (knob);
    const float r = 0.9f * R;
    // With a positive depth the clockwise side is the brighter one and the side behind the value
    // is darkened.
    EXPECT_TRUE (near (at (image, 2.6f * pi, r), ring.brighter (0.05f), 10));
    EXPECT_TRUE (near (at (image, 2.0f * pi, r), ring.darker (0.55f), 10)); // 2.5 pi down to 1.7 pi
    EXPECT_FALSE (near (at (image, 1.6f * pi, r), ring.darker (0.55f), 40));

    // polindex 2 is one-sided, like a missing one.
    knob.getProperties().set ("polindex1", 2);
    // Same point as the darker side above, so the change of polarity alone takes that side away.
    EXPECT_FALSE (near (at (paint (knob), 2.0f * pi, r), ring.darker (0.55f), 40));
}

TEST_F (ModRingKnobs, NegativeDepthRunsCounterClockwise)
{
    // Close to the start of the arc, so that a ring running backwards reaches the cut at 1.25 pi.
    valueAt (1.55f * pi);
    knob.getProperties().set ("Mod1", -0.25);
    const auto image = paint (knob);
    EXPECT_TRUE (near (at (image, 1.4f * pi, 0.9f * R), ring, 10));
    EXPECT_FALSE (near (at (image, 1.7f * pi, 0.9f * R), ring, 60));
    EXPECT_FALSE (near (at (image, 1.15f * pi, 0.9f * R), ring, 60)); // cut at 1.25 pi
}

TEST_F (ModRingKnobs, ThreeRingLayoutNeedsTheFlagAndAThirdDepth)
{
    valueAt (1.5f * pi);
    knob.getProperties().set ("Mod1", 0.5);
    knob.getProperties().set ("isThreeMod", 1);
    // Inside edge of the two-ring slot-1 stroke (0.9 R, 4.3 wide).
    const float probe = 0.9f * R - 1.0f;
    EXPECT_TRUE (near (at (paint (knob), 1.8f * pi, probe), ring, 30));

    knob.getProperties().set ("Mod3", 0.2);
    EXPECT_FALSE (near (at (paint (knob), 1.8f * pi, probe), ring, 60)); // slot 1 moved out to 0.938 R, thin
    EXPECT_TRUE (near (at (paint (knob), 1.8f * pi, 0.938f * R), ring, 30));

    // A third depth without the flag: slot 3 at 0.76 R.
    knob.getProperties().set ("isThreeMod", 0);
    // A colour of its own keeps slot 3 from being mistaken for slot 1, which is still drawn.
    VxStyleProperties::writeColour (knob, "mod3trkcolor", juce::Colour (0xffffff00));
    EXPECT_TRUE (near (at (paint (knob), 1.6f * pi, 0.76f * R), juce::Colour (0xffffff00), 30));
}

TEST_F (ModRingKnobs, InactiveKnobShowsNoRingsPointerOrCap)
{
    valueAt (2.0f * pi);
    knob.getProperties().set ("Mod1", 0.5);
    const auto active = paint (knob);
    // The zero counts below mean something only because the active knob shows both pointer and
    // ring.
    EXPECT_GT (count (active, juce::Colour (0xffeaeae1)), 10);
    EXPECT_GT (countNear (active, ring, 10), 20);

    for (int variant = 0; variant < 2; ++variant)
    {
        if (variant == 0)
            knob.setEnabled (false);
        else
        {
            // Enabled again, so that the second variant tests the name by itself.
            knob.setEnabled (true);
            knob.setName ("----");
        }
        const auto image = paint (knob);
        EXPECT_EQ (count (image, juce::Colour (0xffeaeae1)), 0);
        EXPECT_EQ (countNear (image, ring, 60), 0);
        // darker (0.6f) divides each channel by 1.6, which turns 48 into 30.
        EXPECT_EQ (image.getPixelAt ((int) cx, (int) cy + 5), background.darker (0.6f));
    }
}

TEST_F (ModRingKnobs, CentredKnobsDrawTheTickAndEndLabelsByName)
{
    knob.getProperties().set ("iscenter", 1);
    // Renames the knob, paints it and counts text pixels at the left end of the label band. The
    // iscenter property is read as it stands at the call, so the same name can be counted with and
    // without it. The tolerance of 100 lets antialiased glyph edges count.
    auto labelPixels = [&] (const juce::String& name)
    {
        knob.setName (name);
        const auto image = paint (knob);
        int n = 0; // left end of the label band (5, 78, 90, 17)
        for (int y = 78; y < 95; ++y)
            for (int x = 5; x < 22; ++x)
                n += near (image.getPixelAt (x, y), text, 100) ? 1 : 0;
        return n;
    };
    // These counts must be taken before iscenter is cleared below, as they are compared with later
    // ones for the same names.
    std::map<juce::String, int> centred;
    for (auto name : { "Pan", "Drive", "CTone", "Osc2/Ring Mix" })
        centred[name] = labelPixels (name);

    // The knob still has the last name of the loop, one without end labels, so the tick does not
    // depend on them.
    const auto tick = paint (knob).getPixelAt (50, 10);
    // The tick may be partly transparent, so its colour is compared with alpha forced to 255 and
    // its alpha is checked separately.
    EXPECT_TRUE (near (tick.withAlpha ((juce::uint8) 255), outline, 2));
    EXPECT_GT (tick.getAlpha(), 100);

    knob.getProperties().set ("iscenter", 0);
    EXPECT_EQ (paint (knob).getPixelAt (50, 10).getAlpha(), 0);
    EXPECT_EQ (labelPixels ("Pan"), 0);
    EXPECT_GT (centred["Pan"], 5);
    EXPECT_GT (centred["Drive"], labelPixels ("Drive"));
    EXPECT_EQ (centred["CTone"], labelPixels ("CTone"));
    EXPECT_EQ (centred["Osc2/Ring Mix"], labelPixels ("Osc2/Ring Mix"));
}

TEST (ModRingKnobTexts, CaptionsAndFilterTypeReadout)
{
    EXPECT_EQ (VxCLAF_Knob2::captionFor ("AmpVol"), "Vol");
    EXPECT_EQ (VxCLAF_Knob2::captionFor ("Gain_bi"), "Gain");
    EXPECT_EQ (VxCLAF_Knob2::captionFor ("Freq_bi"), "Freq");
    EXPECT_EQ (VxCLAF_Knob2::captionFor ("CTone"), "Tone");
    EXPECT_EQ (VxCLAF_Knob2::captionFor ("Type"), "Type");

    // The lower half blends LP into BP and the upper half BP into HP. 0.3 gives BP 2 x 30 = 60 and
    // LP 40, and 0.75 gives HP 2 x 25 = 50. The middle value 0.5 counts as upper half and so names
    // HP.
    EXPECT_EQ (VxCLAF_Knob2_flat::filterTypeText (0.5), "HP 0|BP 100");
    EXPECT_EQ (VxCLAF_Knob2_flat::filterTypeText (0.0), "LP 100|BP 0");
    EXPECT_EQ (VxCLAF_Knob2_flat::filterTypeText (0.3), "LP 40|BP 60");
    EXPECT_EQ (VxCLAF_Knob2_flat::filterTypeText (0.75), "HP 50|BP 50");
    EXPECT_EQ (VxCLAF_Knob2_flat::filterTypeText (1.0), "HP 100|BP 0");
}

TEST (KnobIndicatorPathsTest, ShapesOnTheHundredUnitBox)
{
    KnobIndicatorPaths paths;
    EXPECT_EQ (paths.get (0).getBounds(), juce::Rectangle<float> (0, 0, 100, 100));
    EXPECT_TRUE (paths.get (1).contains (0.0f, 15.0f, 0.5f) || paths.get (1).getBounds().getHeight() == 100.0f);
    EXPECT_TRUE (paths.get (2).isEmpty());
    // This shape is wider than the 100 unit box, so its middle is at x 60.
    EXPECT_EQ (paths.get (4).getBounds(), juce::Rectangle<float> (0, 0, 120, 100));
    EXPECT_TRUE (paths.get (4).contains (60.0f, 50.0f));
}

TEST_F (ModRingKnobs, FlatVariantFillsItsBackgroundAndDropsThePointerWhenInactive)
{
    VxCLAF_Knob2_flat flat;
    knob.setLookAndFeel (&flat);
    valueAt (2.0f * pi);
    knob.getProperties().set ("Mod1", 0.3);
    const auto active = paint (knob);
    // This corner is about 67 pixels from the centre, well outside R, so the colour there comes
    // from a fill of the whole area.
    EXPECT_EQ (active.getPixelAt (2, 98), background);
    EXPECT_TRUE (near (at (active, 2.0f * pi, 0.3f * R), thumb.brighter (0.15f), 8)); // pointer, pointing up
    EXPECT_TRUE (near (at (active, 2.2f * pi, 0.9f * R), ring, 10));

    knob.setEnabled (false);
    const auto disabled = paint (knob);
    EXPECT_FALSE (near (at (disabled, 2.0f * pi, 0.3f * R), thumb.brighter (0.15f), 30));
    // The pointer's place now shows the disabled face: 15 percent of thumb over background takes
    // green from 48 to about 65.
    EXPECT_TRUE (near (at (disabled, 2.0f * pi, 0.3f * R), background.interpolatedWith (thumb, 0.15f), 3));
    EXPECT_FALSE (near (at (disabled, 2.2f * pi, 0.9f * R), ring, 60));
}
} // namespace
