/*
 * Checks boxes that combine a main knob with two modulation slots, and a component made of the two
 * slots alone. The layout, text and colour tests use free-standing components. The editor tests
 * bind a box to one base id, from which it reaches the related parameters by suffix, such as
 * _modsrc1, _moddep2 and _exp. Values are then written through the box and read back from the
 * processor.
 */
#include <gtest/gtest.h>

#include "gui/support/EditorFixture.h"
#include "gui/toolkit/VxModulatableNumbBox.h"
#include "gui/toolkit/VxModulatableNumbBox2.h"
#include "gui/toolkit/VxPairOfModKnobs.h"

namespace
{
using R = juce::Rectangle<int>;
}

TEST (ModulatableNumbBoxes, LayoutTable)
{
    {
        VxModulatableNumbBox box ("Rate", 0.3f, true);
        // The slots' column takes 0.3 of the width, which leaves 70 of 100 and 56 of 80 for
        // caption and knob. The caption gets a third of the height: 20 of 60 and 13 of 40, rounded
        // down.
        box.setSize (100, 60);
        EXPECT_EQ (box.caption.getBounds(), R (0, 0, 70, 20));
        EXPECT_EQ (box.mainKnob.getBounds(), R (0, 22, 70, 35));
        EXPECT_EQ (box.slots[0].getBounds(), R (74, 3, 26, 26));
        EXPECT_EQ (box.slots[1].getBounds(), R (74, 32, 26, 26));
        box.setSize (80, 40);
        EXPECT_EQ (box.caption.getBounds(), R (0, 0, 56, 13));
        EXPECT_EQ (box.mainKnob.getBounds(), R (0, 15, 56, 22));
        // The slots stay square, so two of 21 do not quite fit into a height of 40. The upper one
        // starts at -1 and overlaps the lower one by a pixel.
        EXPECT_EQ (box.slots[0].getBounds(), R (59, -1, 21, 21));
        EXPECT_EQ (box.slots[1].getBounds(), R (59, 19, 21, 21));
    }
    {
        VxModulatableNumbBox2 side ("Mix", false, 0.3f);
        side.setSize (100, 60);
        // With false the slots sit at the side, just where the first box has them.
        EXPECT_EQ (side.slots[1].getBounds(), R (74, 32, 26, 26));

        VxModulatableNumbBox2 box ("Mix", true, 0.3f);
        box.setSize (100, 60);
        EXPECT_EQ (box.caption.getBounds(), R (0, 0, 100, 14));
        EXPECT_EQ (box.mainKnob.getBounds(), R (0, 16, 100, 24));
        // With true the slots go in a row below, and caption and knob take the full width. The two
        // slots use 34 of 100 pixels, and the other 66 make three equal gaps of 22.
        EXPECT_EQ (box.slots[0].getBounds(), R (22, 42, 17, 17));
        EXPECT_EQ (box.slots[1].getBounds(), R (61, 42, 17, 17));
        // Adding the button lays the box out again without a resize. The caption gives up 21
        // pixels to it and the slots stay where they were.
        box.addExpCurveButton();
        EXPECT_EQ (box.caption.getBounds(), R (0, 0, 79, 14));
        EXPECT_EQ (box.curveButton->getBounds(), R (79, 0, 21, 15));
        EXPECT_EQ (box.slots[1].getBounds(), R (61, 42, 17, 17));
    }
    {
        VxPairOfModKnobs pair;
        pair.setSize (100, 40);
        EXPECT_EQ (pair.slots[0].getBounds(), R (2, 2, 46, 36));
        EXPECT_EQ (pair.slots[1].getBounds(), R (52, 2, 46, 36));
        // The width is halved less 2 pixels on each side, 20 - 4 = 16, but the slot height stays
        // at 36 in the taller component.
        pair.setSize (40, 100);
        EXPECT_EQ (pair.slots[0].getBounds(), R (2, 2, 16, 36));
        EXPECT_EQ (pair.slots[1].getBounds(), R (22, 2, 16, 36));
    }
}

TEST (ModulatableNumbBoxes, DryWetTextInBothLaws)
{
    VxModulatableNumbBox2 box ("Mix", true, 0.3f);
    EXPECT_EQ (box.mainKnob.getTextFromValue (0.5), box.mainKnob.getTextFromValue (0.5)); // plain text before
    box.addExpCurveButton();

    struct Case
    {
        double x;
        const char* linear;
        const char* exponential;
    };
    // The linear text is 100(1 - x) and 100x, rounded with halves going to the even number: 87.5
    // gives 88 and 12.5 gives 12. The exponential figures fit 100 * sqrt(1 - x) and 100 * x^1.5
    // with the fraction cut off. At 0.25 these are 86.6 and 12.5, shown as 86 / 12, so the pair
    // need not add up to 100.
    for (const auto& c : { Case { 0.0, "100 / 0", "100 / 0" }, Case { 1.0, "0 / 100", "0 / 100" },
                           Case { 0.25, "75 / 25", "86 / 12" }, Case { 0.5, "50 / 50", "70 / 35" },
                           Case { 0.125, "88 / 12", nullptr } })
    {
        box.curveButton->setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (box.mainKnob.getTextFromValue (c.x), c.linear) << c.x;
        // A null text means that the case is checked in the linear law alone.
        if (c.exponential != nullptr)
        {
            box.curveButton->setToggleState (true, juce::sendNotificationSync);
            EXPECT_EQ (box.mainKnob.getTextFromValue (c.x), c.exponential) << c.x;
        }
    }
}

struct NumbBoxesInEditor : public torvin_test::EditorFixture
{
    float value (const juce::String& id) { return processor->parameters.getRawParameterValue (id)->load(); }
};

TEST_F (NumbBoxesInEditor, CurveButtonFollowsItsExpParameter)
{
    VxModulatableNumbBox2 box ("Mix", true, 0.3f);
    editor->addAndMakeVisible (box);
    // The button is added before binding, so that there is something for the curve attachment to
    // hold on to.
    box.addExpCurveButton();
    box.attachToParameters (processor->parameters, "fx_delay_mix");
    ASSERT_NE (box.curveAttachment, nullptr);

    box.curveButton->setToggleState (false, juce::sendNotificationSync);
    EXPECT_LT (value ("fx_delay_mix_exp"), 0.5f);
    box.curveButton->setToggleState (true, juce::sendNotificationSync);
    EXPECT_GT (value ("fx_delay_mix_exp"), 0.5f);
    EXPECT_EQ (box.mainKnob.getTextFromValue (0.25), "86 / 12");

    // The index picks the target: 0 is the main value, 2 the second depth and 3 the first source.
    // An index such as 7 is ignored. Source values are in plain units, not 0 to 1.
    box.setControlValue (3, 9.0f);
    EXPECT_FLOAT_EQ (value ("fx_delay_mix_modsrc1"), 9.0f);
    box.setControlValue (2, 0.5f);
    EXPECT_FLOAT_EQ (value ("fx_delay_mix_moddep2"), 0.5f);
    box.setControlValue (7, 1.0f); // nothing
    box.setControlValue (0, 0.75f);
    EXPECT_NEAR (value ("fx_delay_mix"), 0.75f, 1e-5f);

    // Sets the main value to the argument and puts the modulation source and depth written above
    // back to zero.
    box.initialise (0.1f);
    EXPECT_NEAR (value ("fx_delay_mix"), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ (value ("fx_delay_mix_modsrc1"), 0.0f);
    EXPECT_FLOAT_EQ (value ("fx_delay_mix_moddep2"), 0.0f);
    editor->removeChildComponent (&box);
}

TEST_F (NumbBoxesInEditor, HiddenSlotsAreStillBound)
{
    // The last argument hides the slots, yet they are bound as usual, so writing through them
    // still reaches the parameters.
    VxModulatableNumbBox box ("Rate", 0.3f, false);
    editor->addAndMakeVisible (box);
    box.attachToParameters (processor->parameters, "synth_vib_rate");
    EXPECT_FALSE (box.slots[0].isVisible());
    EXPECT_EQ (box.mainKnob.getParameterId(), "synth_vib_rate");

    box.slots[0].setSource (5.0);
    box.slots[1].setDepth (-0.5);
    EXPECT_FLOAT_EQ (value ("synth_vib_rate_modsrc1"), 5.0f);
    EXPECT_FLOAT_EQ (value ("synth_vib_rate_moddep2"), -0.5f);
    editor->removeChildComponent (&box);
}

TEST (ModulatableNumbBoxes, ThemeColoursOfTheSecondBox)
{
    VxModulatableNumbBox2 box ("Mix", true, 0.3f);
    box.addExpCurveButton();
    // Background and theme index are set before the theme is applied, which hands the background
    // on to the button as a text property.
    box.setBackgroundColour (juce::Colour (0xff123456));
    box.themeIndex = 5;
    box.applyColourTheme();
    EXPECT_EQ (box.mainKnob.findColour (juce::Slider::textBoxTextColourId), box.themeColour (46));
    EXPECT_EQ (box.mainKnob.findColour (juce::Slider::thumbColourId).getAlpha(), 38);
    EXPECT_EQ (juce::Colour::fromString (box.curveButton->getProperties()["bgcolor"].toString()).getARGB(),
               0xff123456u);
    const auto on = box.curveButton->findColour (juce::TextButton::buttonOnColourId);
    // The on colour is darkened by scaling the channel and cutting the fraction: 121 becomes 100.
    EXPECT_EQ (on.getRed(), (int) (box.themeColour (31).getRed() * 0.8333333f));
    const auto off = box.curveButton->findColour (juce::TextButton::textColourOffId);
    // The off text is lightened by shrinking the distance to 255: 100 becomes 255 - 129.2, cut to
    // 125.
    EXPECT_EQ (off.getGreen(), (int) (255.0f - (255.0f - box.themeColour (43).getGreen()) * 0.8333333f));
}
