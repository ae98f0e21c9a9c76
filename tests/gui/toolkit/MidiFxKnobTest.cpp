/*
 * Checks two components that wrap a single knob: where the knob sits, how it is set up, and which
 * parameter it follows. Layout and set-up are tested on components that stand alone. Binding needs
 * real parameters, so that test takes them from the fixture's processor and checks both
 * directions, parameter to knob and knob to parameter.
 */
#include <gtest/gtest.h>

#include "gui/support/EditorFixture.h"
#include "gui/toolkit/VxMidiFxKnob.h"
#include "gui/toolkit/VxMidiFxNumbBox.h"

TEST (VxMidiFxNumbBox, KnobLayoutFollowsTheHeightRule)
{
    struct Case
    {
        int w, h;
        bool compact;
        juce::Rectangle<int> expected;
    };
    // The knob keeps 1 pixel free on the left, top and right and 3 below, so a height of 20 gives
    // 16 and 30 gives 26. Heights of 2 and 1 would go negative and end at 0. The compact flag
    // changes nothing at 20 or 30.
    for (const auto& c : { Case { 40, 20, true, { 1, 1, 38, 16 } }, Case { 40, 2, true, { 1, 1, 38, 0 } },
                           Case { 40, 20, false, { 1, 1, 38, 16 } }, Case { 40, 30, true, { 1, 1, 38, 26 } },
                           Case { 40, 30, false, { 1, 1, 38, 26 } }, Case { 1, 1, false, { 1, 1, 0, 0 } } })
    {
        VxMidiFxNumbBox box ("VeloRatio");
        // The flag goes in first because setting the size is what runs the layout.
        box.compactLayout = c.compact;
        box.setSize (c.w, c.h);
        EXPECT_EQ (box.knob.getBounds(), c.expected) << c.w << "x" << c.h << " " << c.compact;
    }
}

TEST (VxMidiFxNumbBox, NumberBoxSetUp)
{
    VxMidiFxNumbBox box ("PitchShift");
    EXPECT_EQ (box.knob.getName(), "PitchShift");
    EXPECT_EQ (box.knob.getParentComponent(), &box);
    EXPECT_EQ (box.knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (box.knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_DOUBLE_EQ (box.knob.getInterval(), 0.01);
    // Angles run clockwise from the top, so 1.3 pi to 2.7 pi is a sweep of 252 degrees centred on
    // 2 pi, twelve o'clock. The tolerance allows for angles stored as floats.
    EXPECT_NEAR (box.knob.getRotaryParameters().startAngleRadians, 1.3 * juce::MathConstants<double>::pi, 1e-5);
    EXPECT_NEAR (box.knob.getRotaryParameters().endAngleRadians, 2.7 * juce::MathConstants<double>::pi, 1e-5);
    EXPECT_TRUE (box.knob.getRotaryParameters().stopAtEnd);
    EXPECT_EQ (box.knob.findColour (0x1001b00).getARGB(), 0x50ffffffu);
    EXPECT_EQ (box.knob.findColour (juce::Slider::backgroundColourId), box.themeColour (29));
    EXPECT_EQ (box.knob.getVelocityOffset(), box.knobVelocityOffset);

    juce::Image image (juce::Image::ARGB, 40, 20, true);
    {
        // The graphics context ends with this block, so the drawing is complete before a pixel is
        // read.
        juce::Graphics g (image);
        box.setSize (40, 20);
        box.paintEntireComponent (g, true);
    }
    // The knob covers x 1 to 38 and y 1 to 16, so this corner shows the box's own background.
    EXPECT_EQ (image.getPixelAt (39, 19).getARGB(), 0xff202020u);
}

struct MidiFxControlsInEditor : public torvin_test::EditorFixture
{
};

TEST_F (MidiFxControlsInEditor, RebindingKeepsOneAttachmentToTheLastId)
{
    auto& state = processor->parameters;
    VxMidiFxNumbBox box ("----");
    box.attachToParameter (state, "fx_harm_pshift1");
    // Binding again replaces the first attachment and the id that the knob reports.
    box.attachToParameter (state, "fx_harm_vel1");
    EXPECT_EQ (box.knob.getParameterId(), "fx_harm_vel1");

    state.getParameter ("fx_harm_pshift1")->setValueNotifyingHost (0.9f);
    state.getParameter ("fx_harm_vel1")->setValueNotifyingHost (0.25f);
    // A quarter of the second parameter's range, in its own units, is what the knob has to show.
    EXPECT_NEAR (box.knob.getValue(), state.getParameterRange ("fx_harm_vel1").convertFrom0to1 (0.25f), 1e-4);

    VxMidiFxKnob knob;
    knob.attachToParameter (state, "fx_oct");
    EXPECT_EQ (knob.knob.getParameterId(), "fx_oct");
    // The maximum is 1 after normalising whatever the range is, so the test needs no knowledge of
    // it.
    knob.knob.setValue (knob.knob.getMaximum(), juce::sendNotificationSync);
    EXPECT_NEAR (state.getParameter ("fx_oct")->getValue(), 1.0f, 1e-5f);
}

TEST (VxMidiFxKnob, KnobFillsTheComponentUnnamed)
{
    VxMidiFxKnob knob;
    knob.setSize (50, 60);
    EXPECT_EQ (knob.knob.getBounds(), juce::Rectangle<int> (0, 0, 50, 60));
    EXPECT_EQ (knob.knob.getName(), "----");
    EXPECT_EQ (knob.knob.getTooltip(), "FX Knob  :  ");
    EXPECT_EQ ((int) knob.knob.getProperties()["valDispFlag"], 1);
    EXPECT_DOUBLE_EQ ((double) knob.knob.getProperties()["textyfactor"], 0.9);
    EXPECT_EQ (knob.knob.findColour (juce::Slider::trackColourId).getAlpha(), 0);
    EXPECT_EQ (knob.powerButton.getBounds(), juce::Rectangle<int>()); // header controls stay unplaced
    EXPECT_EQ (&knob.knob.getLookAndFeel(), &knob.knobLook.get());
}
