/*
 * Checks looks for combo boxes, star ratings and tab bars, partly through the numbers they return
 * and partly by painting into an off-screen image and sampling pixels. A component is given a look
 * and a size, then either painted together with its children or passed to a single draw method of
 * the look. Settings such as "arrowsize" and "bgcolor" reach the look as properties of the
 * component.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_BubbleMenu.h"
#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_FlatMenu2.h"
#include "gui/laf/VxCLAF_RackFxFlatMenu.h"
#include "gui/laf/VxCLAF_StarFlatMenu.h"
#include "gui/laf/VxCLAF_TabbedComp.h"

namespace
{
// Includes the children, which for a ComboBox means its label. The true argument ignores the
// component's own alpha, so measured alphas come from the drawing.
juce::Image paintOf (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

int maxAlphaIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());
    return best;
}

// ComboBox does not expose its label, so it is looked up among the children. Fetch it again after
// a change of look, because ComboBox then builds a new label.
juce::Label* labelOf (juce::ComboBox& box)
{
    for (auto* c : box.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (c))
            return l;
    return nullptr;
}
} // namespace

TEST (ComboLooks, TextAndArrowAreasFollowArrowSize)
{
    juce::SharedResourcePointer<VxCLAF_FlatMenu> look;
    juce::ComboBox box;
    box.setLookAndFeel (&look.get());
    box.setSize (100, 20);
    // The text starts at x 1 and gets 75 of 100 pixels, so without "arrowsize" a quarter is kept
    // for the arrow; 0.1 leaves 90.
    EXPECT_EQ (labelOf (box)->getBounds(), juce::Rectangle<int> (1, 0, 75, 20));

    box.getProperties().set ("arrowsize", 0.1);
    // Setting a property does not lay the box out again, so resized() is called by hand.
    box.resized();
    EXPECT_EQ (labelOf (box)->getBounds(), juce::Rectangle<int> (1, 0, 90, 20));
    EXPECT_FLOAT_EQ (look->getComboBoxFont (box).getHeightInPoints(), 12.0f);
    box.setLookAndFeel (nullptr);

    juce::SharedResourcePointer<VxCLAF_BubbleMenu> bubble;
    box.setLookAndFeel (&bubble.get());
    EXPECT_EQ (labelOf (box)->getBounds(), juce::Rectangle<int> (0, 0, 100, 20));
    // bubble and rack are declared after box and so are destroyed before it; the box has to let go
    // of them first.
    box.setLookAndFeel (nullptr);

    juce::SharedResourcePointer<VxCLAF_RackFxFlatMenu> rack;
    box.setLookAndFeel (&rack.get());
    // "arrowsize" is still 0.1 on the box, yet the label is 75 wide, so this look does not follow
    // the property.
    EXPECT_EQ (labelOf (box)->getBounds(), juce::Rectangle<int> (2, 0, 75, 20));
    EXPECT_FLOAT_EQ (rack->getComboBoxFont (box).getHeightInPoints(), 12.0f); // round (0.58 x 20)
    box.setLookAndFeel (nullptr);
}

TEST (ComboLooks, DisabledArrowsFade)
{
    struct Case
    {
        juce::LookAndFeel* look;
        juce::ComboBox::ColourIds arrowId;
        int enabledAlpha, disabledAlpha;
    };
    juce::SharedResourcePointer<VxCLAF_FlatMenu> flat;
    juce::SharedResourcePointer<VxCLAF_RackFxFlatMenu> rack;
    juce::SharedResourcePointer<VxCLAF_FlatMenu2> flat2;
    // As shares of 255, the flat arrow drops from 1 to 0.4 (102) when disabled, the other two from
    // 0.6 (153) to 0.3 (76.5, seen as 76).
    for (const auto& c : { Case { &flat.get(), juce::ComboBox::arrowColourId, 255, 102 },
                           Case { &rack.get(), juce::ComboBox::textColourId, 153, 76 },
                           Case { &flat2.get(), juce::ComboBox::textColourId, 153, 76 } })
    {
        juce::ComboBox box;
        box.setLookAndFeel (c.look);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
        box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
        box.setColour (juce::ComboBox::arrowColourId, juce::Colours::transparentBlack);
        box.setColour (juce::ComboBox::textColourId, juce::Colours::transparentBlack);
        // Has to come after the four transparent colours, one of which has this same id. With the
        // rest invisible, the highest alpha in the area is the arrow's.
        box.setColour (c.arrowId, juce::Colours::white);
        box.getProperties().set ("bgcolor", "00000000");
        box.setSize (100, 40);
        const juce::Rectangle<int> arrows (80, 5, 15, 30);
        EXPECT_EQ (maxAlphaIn (paintOf (box), arrows), c.enabledAlpha);
        box.setEnabled (false);
        EXPECT_EQ (maxAlphaIn (paintOf (box), arrows), c.disabledAlpha);
        box.setLookAndFeel (nullptr);
    }
}

TEST (ComboLooks, TransparentBubbleGroundLeavesOnlyTheBody)
{
    juce::SharedResourcePointer<VxCLAF_BubbleMenu> look;
    juce::ComboBox box;
    box.setLookAndFeel (&look.get());
    box.getProperties().set ("bgcolor", "00000000");
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff00ff00));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xffff0000));
    box.setSize (60, 20);
    const auto image = paintOf (box);
    // The corner lies outside the body, so it shows the ground: clear while "bgcolor" is fully
    // transparent, the default grey once the property is removed.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (30, 10).getARGB(), 0xff00ff00u);
    box.getProperties().remove ("bgcolor");
    EXPECT_EQ (paintOf (box).getPixelAt (0, 0).getARGB(), 0xff202020u);
    box.setLookAndFeel (nullptr);
}

TEST (ComboLooks, RatingsShowAsStarRows)
{
    juce::SharedResourcePointer<VxCLAF_StarFlatMenu> look;
    juce::Label label;
    label.setLookAndFeel (&look.get());
    label.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    label.setBounds (2, 0, 75, 20); // slots of 12 pixels from x 2, stars 12 high from y 4

    auto filledStars = [&] (const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        juce::Image image (juce::Image::ARGB, 80, 20, true);
        {
            juce::Graphics g (image);
            look->drawLabel (g, label);
        }
        int n = 0;
        // A star counts as filled when the middle of its slot is nearly opaque; the five samples
        // lie at x 8, 20, 32, 44 and 56.
        for (int i = 0; i < 5; ++i)
            n += image.getPixelAt (2 + 12 * i + 6, 11).getAlpha() > 200 ? 1 : 0;
        return n;
    };
    EXPECT_EQ (filledStars ("3"), 3);
    EXPECT_EQ (filledStars ("0"), 0);
    // Text that is not a number counts as no stars, and a rating of 7 is held to five.
    EXPECT_EQ (filledStars ("none"), 0);
    EXPECT_EQ (filledStars ("7"), 5);
    label.setLookAndFeel (nullptr);

    // Five slots take 81.5 % of the row; the rest stays empty.
    juce::Image row (juce::Image::ARGB, 200, 40, true);
    {
        juce::Graphics g (row);
        look->drawPopupMenuItem (g, { 0, 0, 200, 40 }, false, true, false, false, false, "5", {}, nullptr, nullptr);
    }
    // 81.5 % of 200 is 163, so x 150 to 161 falls in the fifth star and the row must be clear from
    // 164 on.
    EXPECT_GT (maxAlphaIn (row, { 150, 0, 12, 40 }), 200);
    EXPECT_EQ (maxAlphaIn (row, { 164, 0, 36, 40 }), 0);
}

TEST (TabLook, BestWidthLimits)
{
    juce::SharedResourcePointer<VxCLAF_TabbedComp> look;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&look.get());
    bar.addTab (juce::String::repeatedString ("Sample&Hold ", 200), juce::Colour (0xff101010), -1);
    bar.addTab ("LFO 1/2", juce::Colour (0xff101010), -1);

    auto widthOf = [&] (const juce::String& prefix)
    {
        for (int i = 0; i < bar.getNumTabs(); ++i)
            if (auto* b = bar.getTabButton (i); b->getButtonText().substring (0, 3) == prefix.substring (0, 3))
                return look->getTabButtonBestWidth (*b, 30);
        return -1;
    };
    // The 200 repeats would need far more room, so the width stops at 900; a short or empty name
    // still gets 120.
    EXPECT_EQ (widthOf ("Sam"), 900);
    EXPECT_EQ (widthOf ("LFO"), 120);
    for (int i = 0; i < bar.getNumTabs(); ++i)
        bar.getTabButton (i)->setButtonText ({});
    EXPECT_EQ (look->getTabButtonBestWidth (*bar.getTabButton (0), 30), 120);
    EXPECT_EQ (look->getTabButtonOverlap (30), -1);
    EXPECT_EQ (look->getTabButtonSpaceAroundImage(), 0);
    bar.setLookAndFeel (nullptr);
}

TEST (TabLook, FrontAndOtherTabsOfTheFloatingWindow)
{
    juce::SharedResourcePointer<VxCLAF_TabbedComp> look;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&look.get());
    for (auto* name : { "LFO 1/2", "Sample&Hold" })
        bar.addTab (name, juce::Colour (0xff101010), -1);
    bar.setCurrentTabIndex (0);
    bar.setSize (400, 30);

    auto tabImage = [&] (int index)
    {
        auto* button = bar.getTabButton (index);
        juce::Image image (juce::Image::ARGB, button->getWidth(), button->getHeight(), true);
        juce::Graphics g (image);
        look->drawTabButton (*button, g, false, false);
        return image;
    };
    // The colours in this test are greys, so the red channel alone measures brightness.
    auto brightestRed = [] (const juce::Image& image)
    {
        int best = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getRed());
        return best;
    };

    // (1, 1) is clear of the text and shows the tab's ground: its own colour for the front tab, a
    // lighter grey for the other.
    EXPECT_EQ (tabImage (0).getPixelAt (1, 1).getARGB(), 0xff101010u);
    EXPECT_EQ (tabImage (1).getPixelAt (1, 1).getARGB(), 0xff212121u);
    EXPECT_GT (brightestRed (tabImage (0)), 200); // contrasting white text on the dark tab

    bar.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffdddddd));
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff757575));
    // Smoothed glyph edges blend 0x75 with the darker 0x21 of the tab, so no pixel may exceed
    // 0x75, while one above 0x60 proves that text was drawn.
    EXPECT_LE (brightestRed (tabImage (1)), 0x75);
    EXPECT_GT (brightestRed (tabImage (1)), 0x60);

    // A light tab without a text colour of the bar gets black text.
    juce::TabbedButtonBar light (juce::TabbedButtonBar::TabsAtTop);
    light.setLookAndFeel (&look.get());
    light.addTab ("Close", juce::Colour (0xffdddddd), -1);
    light.setSize (200, 30);
    auto* closeTab = light.getTabButton (0);
    juce::Image image (juce::Image::ARGB, closeTab->getWidth(), closeTab->getHeight(), true);
    {
        juce::Graphics g (image);
        look->drawTabButton (*closeTab, g, true, false);
    }
    int darkest = 255;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            darkest = juce::jmin (darkest, (int) image.getPixelAt (x, y).getRed());
    EXPECT_LT (darkest, 0x30);
    light.setLookAndFeel (nullptr);

    bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xff4a4a4a));
    juce::Image line (juce::Image::ARGB, 400, 30, true);
    {
        juce::Graphics g (line);
        look->drawTabAreaBehindFrontButton (bar, g, 400, 30);
    }
    // The line takes up the last of the 30 rows and no more; the row above it stays unpainted.
    EXPECT_EQ (line.getPixelAt (200, 29).getARGB(), 0xff4a4a4au);
    EXPECT_EQ (line.getPixelAt (200, 28).getAlpha(), 0);
    bar.setLookAndFeel (nullptr);
}
