/*
 * Paints a juce::Label through a range of custom looks into an off-screen image and judges the
 * result by its pixels. The fixture supplies a label with green text on a blue ground; paint()
 * hands it straight to a look's drawLabel, and inkBounds() finds where the green text landed.
 * Style choices travel as properties set on the label, such as "fontsize" or "bgpanel". Within a
 * test the label is reused, so a size, property or colour set for one check still holds in the
 * next.
 */
#include <gtest/gtest.h>

#include <climits>

#include "gui/laf/VxCLAF_ArpCtrlLabel.h"
#include "gui/laf/VxCLAF_FxUnitLabel.h"
#include "gui/laf/VxCLAF_HarmNumbLabel.h"
#include "gui/laf/VxCLAF_InfoSvgLabel.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_LabelNoBg.h"
#include "gui/laf/VxCLAF_MacroLabel.h"
#include "gui/laf/VxCLAF_MenuLabel.h"
#include "gui/laf/VxCLAF_MpenvDescrptLabel.h"
#include "gui/laf/VxCLAF_NumbLabel.h"
#include "gui/laf/VxCLAF_OctLabel.h"
#include "gui/laf/VxCLAF_SnapButtonLabel.h"
#include "gui/laf/VxCLAF_TooltipLabel.h"
#include "gui/laf/VxCLAF_TpLabel.h"
#include "gui/laf/VxCLAF_TwoLinesLabel.h"
#include "gui/laf/VxCLAF_ValDispLabel.h"
#include "gui/laf/VxCLAF_VecUnitLabel.h"
#include "gui/laf/VxCLAF_WaveLoaderLabel.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
// The two colours share no channel: text is pure green, the ground pure blue. inkBounds() depends
// on that to tell text from ground, so changing either means changing its thresholds too.
const juce::Colour textColour (0xff00ff00);
const juce::Colour background (0xff0000ff);

// Calls drawLabel directly, so the look passed in does the drawing whatever look the label itself
// has. The image starts out cleared, which is why an alpha of 0 in a test means that the pixel was
// left unpainted.
juce::Image paint (juce::LookAndFeel& look, juce::Label& label)
{
    juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
    juce::Graphics g (image);
    look.drawLabel (g, label);
    return image;
}

// Bounds of the pixels that carry the text colour (green dominant).
juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> within = {})
{
    if (within.isEmpty())
        within = image.getBounds();
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // On the blue ground a half-covered edge pixel is about (0, 128, 127) and fails the
            // blue limit, so a pixel counts from roughly 61 % coverage. On black the green limit
            // decides and about 40 % is enough.
            if (p.getGreen() > 100 && p.getBlue() < 100 && p.getRed() < 100)
            {
                minX = juce::jmin (minX, x);
                minY = juce::jmin (minY, y);
                maxX = juce::jmax (maxX, x);
                maxY = juce::jmax (maxY, y);
            }
        }
    // maxX stays at -1 when no pixel matched, and the result is then an empty rectangle. The
    // extremes are inclusive, hence the + 1: ink in columns 3 to 7 gives a width of 5.
    return maxX < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (minX, minY, maxX - minX + 1, maxY - minY + 1);
}

struct LabelLooks : public ::testing::Test
{
    void SetUp() override
    {
        label.setSize (200, 20);
        label.setColour (juce::Label::textColourId, textColour);
        label.setColour (juce::Label::backgroundColourId, background);
    }
    juce::Label label;
};

TEST_F (LabelLooks, LabelFontComesFromFaceAndSizeProperties)
{
    // With no properties set, a label 20 high gets a 12 high font, a share of 0.6. Setting
    // "fontsize" to 0.8 gives 0.8 x 20 = 16.
    auto plain = VxCLAF_Label::labelFont (label);
    EXPECT_FLOAT_EQ (plain.getHeight(), 12.0f);
    EXPECT_EQ (plain.getTypefacePtr(), VxCLAF_Base::getEmbeddedTypeface ("Medium"));

    VxStyleProperties::writeNumber (label, "fontsize", 0.8);
    VxStyleProperties::writeText (label, "fontface", "SemiBold");
    auto styled = VxCLAF_Label::labelFont (label);
    EXPECT_FLOAT_EQ (styled.getHeight(), 16.0f);
    EXPECT_EQ (styled.getTypefacePtr(), VxCLAF_Base::getEmbeddedTypeface ("SemiBold"));

    // The drawn capitals stay within the font height.
    VxCLAF_Label look;
    label.setText ("HHHH", juce::dontSendNotification);
    const auto ink = inkBounds (paint (look, label));
    EXPECT_GT (ink.getHeight(), 6);
    EXPECT_LE (ink.getHeight(), 16);
}

TEST_F (LabelLooks, BackgroundPanelRoundsOnlyTwoCorners)
{
    VxCLAF_Label look;
    // With a transparent label background, the opaque black in the middle must come from the panel
    // that "bgpanel" turns on.
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.getProperties().set ("bgpanel", 1);
    const auto image = paint (look, label);

    EXPECT_EQ (image.getPixelAt (100, 10).getARGB(), 0xff000000u);
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 200);    // top-left rounded
    EXPECT_LT (image.getPixelAt (199, 19).getAlpha(), 200); // bottom-right rounded
    EXPECT_GT (image.getPixelAt (199, 0).getAlpha(), 250);  // top-right square
    EXPECT_GT (image.getPixelAt (0, 19).getAlpha(), 250);   // bottom-left square

    // The plain look fills its background; the no-background look does not.
    label.setColour (juce::Label::backgroundColourId, background);
    label.getProperties().remove ("bgpanel");
    EXPECT_EQ (paint (look, label).getPixelAt (5, 5), background);
    VxCLAF_LabelNoBg noBg;
    EXPECT_EQ (paint (noBg, label).getPixelAt (5, 5).getAlpha(), 0);
}

TEST_F (LabelLooks, LongTextIsSqueezedBeforeItIsCut)
{
    VxCLAF_Label look;
    label.setSize (60, 20);
    label.setText ("Squeezed", juce::dontSendNotification);
    const auto ink = inkBounds (paint (look, label));
    EXPECT_FALSE (ink.isEmpty());
    EXPECT_LE (ink.getRight(), 60);

    // The tooltip strip squeezes harder before cutting: more of a long text shows.
    label.setSize (80, 20);
    label.setText ("A tooltip line that is far longer than its strip", juce::dontSendNotification);
    VxCLAF_TooltipLabel tooltip;
    EXPECT_GT (inkBounds (paint (tooltip, label)).getWidth(), inkBounds (paint (look, label)).getWidth() / 2);
    EXPECT_EQ (paint (tooltip, label).getPixelAt (0, 0).getAlpha(), 0); // no background
}

TEST_F (LabelLooks, ValueDisplayMarginAndTwoTexts)
{
    EXPECT_EQ (VxCLAF_ValDispLabel::margin (50), 3);
    EXPECT_EQ (VxCLAF_ValDispLabel::margin (200), 7);

    VxCLAF_ValDispLabel look;
    // The left text comes from the component name and the right one from the label text, so both
    // have to be set.
    label.setName ("Cutoff");
    label.setText ("440", juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    const auto image = paint (look, label);
    EXPECT_FALSE (inkBounds (image, { 0, 0, 60, 20 }).isEmpty());   // name on the left
    EXPECT_FALSE (inkBounds (image, { 140, 0, 60, 20 }).isEmpty()); // value on the right
    // The empty strip from x 80 to 119 shows two separate texts rather than one that runs across
    // the label.
    EXPECT_TRUE (inkBounds (image, { 80, 0, 40, 20 }).isEmpty());

    juce::Font own (17.0f);
    label.setFont (own);
    EXPECT_FLOAT_EQ (look.getLabelFont (label).getHeight(), 17.0f);
}

TEST_F (LabelLooks, MultiPointHintRowsAndFixedTexts)
{
    EXPECT_EQ (VxCLAF_MpenvDescrptLabel::lowerRowHeight (15), 7);
    EXPECT_EQ (VxCLAF_MpenvDescrptLabel::lowerRowHeight (20), 10);

    VxCLAF_MpenvDescrptLabel look;
    label.setSize (300, 30);
    // The label text is empty, so ink in the upper and the lower half must be text that the look
    // brings itself.
    label.setText ("", juce::dontSendNotification);
    const auto image = paint (look, label);
    EXPECT_FALSE (inkBounds (image, { 0, 0, 300, 15 }).isEmpty());
    EXPECT_FALSE (inkBounds (image, { 0, 15, 300, 15 }).isEmpty());
}

TEST_F (LabelLooks, WaveLoaderShowsLabelTextOnTheRightOnlyWhenSet)
{
    VxCLAF_WaveLoaderLabel look;
    label.setSize (300, 20);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setText ("wave.wav", juce::dontSendNotification);

    // The file name must stay out of the last 100 pixels while "labeltext" is unset; otherwise ink
    // found there afterwards would prove nothing.
    EXPECT_TRUE (inkBounds (paint (look, label), { 200, 0, 100, 20 }).isEmpty());
    VxStyleProperties::writeText (label, "labeltext", "2048 samples");
    EXPECT_FALSE (inkBounds (paint (look, label), { 200, 0, 100, 20 }).isEmpty());
}

TEST_F (LabelLooks, BadgesAndFramesUseTheirFixedColours)
{
    label.setSize (30, 30);
    label.setText ("1", juce::dontSendNotification);

    VxCLAF_NumbLabel numb;
    // The label's own background is still blue here, so the grey corner shows that this look fills
    // from "bgcolor" instead.
    EXPECT_EQ (paint (numb, label).getPixelAt (0, 0).getARGB(), 0xff202020u); // "bgcolor" default

    VxCLAF_VecUnitLabel badge;
    const auto badgeImage = paint (badge, label);
    EXPECT_EQ (badgeImage.getPixelAt (0, 0).getARGB(), 0xff202020u);
    EXPECT_EQ (badgeImage.getPixelAt (15, 3), background); // the disc

    VxCLAF_MacroLabel macro;
    EXPECT_EQ (paint (macro, label).getPixelAt (4, 15).getAlpha(), 0); // no fill inside the frame

    VxCLAF_MenuLabel menu;
    const auto menuImage = paint (menu, label);
    EXPECT_LT (menuImage.getPixelAt (0, 0).getAlpha(), 255);
    EXPECT_EQ (menuImage.getPixelAt (2, 15), background);

    VxCLAF_InfoSvgLabel info;
    const auto icon = paint (info, label);
    EXPECT_FALSE (inkBounds (icon).isEmpty());
}

TEST (MidiFxLabelLooks, ReadoutsSignTheFlooredValue)
{
    struct Case
    {
        const char* value;
        const char* st;
        const char* oct;
    };
    // The sign is taken before flooring, the number after it: 0.5 is positive and floors to 0,
    // giving "+0", while -0.5 floors to -1. Zero gets no sign, and text that is not a number, such
    // as "abc", reads as zero.
    const Case cases[] = {
        { "5", "+5 st", "+5 oct" }, { "-3", "-3 st", "-3 oct" }, { "0", "0 st", "0 oct" },
        { "0.5", "+0 st", "+0 oct" }, { "-0.5", "-1 st", "-1 oct" }, { "abc", "0 st", "0 oct" },
        { "1", "+1 st", "+1 oct" },   { "-2", "-2 st", "-2 oct" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (VxCLAF_TpLabel::readoutText (c.value, " st"), c.st) << c.value;
        EXPECT_EQ (VxCLAF_TpLabel::readoutText (c.value, " oct"), c.oct) << c.value;
    }
}

TEST_F (LabelLooks, MidiFxLabelsFillTheirBackgroundEvenWhenEmpty)
{
    VxCLAF_FxUnitLabel unit;
    VxCLAF_TwoLinesLabel twoLines;
    VxCLAF_HarmNumbLabel harm;
    VxCLAF_SnapButtonLabel snap;
    VxCLAF_ArpCtrlLabel arp;
    VxCLAF_TpLabel tp;
    VxCLAF_OctLabel oct;

    label.setText ("", juce::dontSendNotification);
    for (juce::LookAndFeel* look : std::initializer_list<juce::LookAndFeel*> { &unit, &twoLines, &harm, &snap, &arp, &tp, &oct })
        EXPECT_EQ (paint (*look, label).getPixelAt (3, 3), background);

    // Readout labels draw the readout, not the raw text.
    label.setSize (100, 30);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setText ("5", juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    // Both looks get the same label and text: one draws "5", the other a signed value with its
    // unit, as in "+5 st", which has to be more than twice as wide.
    const auto raw = inkBounds (paint (harm, label));
    const auto readout = inkBounds (paint (tp, label));
    EXPECT_GT (readout.getWidth(), raw.getWidth() * 2);
}

TEST_F (LabelLooks, TwoLinesCaptionDefaultsToFortySevenPercent)
{
    VxCLAF_TwoLinesLabel look;
    label.setSize (200, 100);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setText ("HH", juce::dontSendNotification);
    const int plainHeight = inkBounds (paint (look, label)).getHeight();

    // 0.94 is twice 0.47, so the ink doubles in height if the default share is 0.47, whatever part
    // of the font height a capital fills. The tolerance of 0.15 absorbs rounding to whole pixels.
    VxStyleProperties::writeNumber (label, "fontsize", 0.94);
    const int doubledHeight = inkBounds (paint (look, label)).getHeight();
    EXPECT_NEAR ((double) doubledHeight / plainHeight, 2.0, 0.15);
}
} // namespace
