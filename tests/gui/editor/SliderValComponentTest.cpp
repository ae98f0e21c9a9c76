/*
 * Checks a label that repeats the value text of whichever slider it is given, and the timer by
 * which it polls. Showing a value is a direct call and needs no timer. Polling depends on two
 * conditions together, a parent and being enabled, and the tests bring these about in different
 * orders.
 */
#include <gtest/gtest.h>

#include "gui/editor/SliderValComponent.h"

namespace
{
TEST (ValueDisplay, ShowsTheHoveredSlidersTextUntilAnotherSliderComes)
{
    SliderValComponent display;
    display.setText ("-----", juce::dontSendNotification);

    juce::Slider cutoff ("Cutoff"), res ("Res");
    cutoff.setRange (0.0, 10.0, 0.01);
    cutoff.setTextValueSuffix (" Hz");
    cutoff.setValue (2.5);
    res.setRange (0.0, 10.0, 0.01);
    res.setValue (2.5);

    display.showValueOf (&cutoff);
    EXPECT_EQ (display.getText(), "2.50 Hz");
    EXPECT_EQ (display.getName(), "Cutoff");

    // Same value, another slider: the name decides.
    display.showValueOf (&res);
    EXPECT_EQ (display.getText(), "2.50");
    EXPECT_EQ (display.getName(), "Res");

    juce::TextButton button;
    // A component that is not a slider, or none at all, leaves the last text standing, so the
    // display does not go blank between two sliders.
    display.showValueOf (&button);
    display.showValueOf (nullptr);
    EXPECT_EQ (display.getText(), "2.50");

    // Here the slider is the same as before and the value differs, the reverse of the earlier step
    // where the name alone changed.
    res.setValue (7.0);
    display.showValueOf (&res);
    EXPECT_EQ (display.getText(), "7.00");
}

TEST (ValueDisplay, TwoValueSliderShowsItsUpperValue)
{
    SliderValComponent display;
    juce::Slider range (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    range.setRange (0.0, 100.0, 1.0);
    range.setMinAndMaxValues (20.0, 80.0);
    // The interval of 1 gives text without decimals, so the upper thumb reads as 80.
    display.showValueOf (&range);
    EXPECT_EQ (display.getText(), "80");
}

TEST (ValueDisplay, PollsOnlyWhileEnabledInsideAnEnabledParent)
{
    juce::Component parent;
    SliderValComponent display;
    parent.addChildComponent (display);
    // Components start out enabled, so it is disabled first to make the enabling below a real
    // change that the display is told about.
    display.setEnabled (false);
    EXPECT_FALSE (display.isTimerRunning());
    display.setEnabled (true);
    EXPECT_EQ (display.isTimerRunning(), true);
}

TEST (ValueDisplay, PollsWhenAddedAfterBeingEnabled)
{
    // The header enables the display before adding it back.
    juce::Component parent;
    SliderValComponent display;
    parent.addAndMakeVisible (display);
    // The second round shows that taking the display out and putting it back leaves nothing behind
    // that would keep the timer from starting again.
    for (int round = 0; round < 2; ++round)
    {
        display.setEnabled (false);
        parent.removeChildComponent (&display);
        EXPECT_FALSE (display.isTimerRunning());
        display.setEnabled (true);
        EXPECT_FALSE (display.isTimerRunning());
        parent.addAndMakeVisible (display);
        EXPECT_TRUE (display.isTimerRunning()) << round;
    }

    parent.removeChildComponent (&display);
    EXPECT_FALSE (display.isTimerRunning());
    // A child counts as disabled while its parent is, so adding it starts no polling. Enabling the
    // parent reaches the child, and the timer starts without another call on the display.
    parent.setEnabled (false);
    parent.addAndMakeVisible (display);
    EXPECT_FALSE (display.isTimerRunning());
    parent.setEnabled (true);
    EXPECT_TRUE (display.isTimerRunning());
}
} // namespace
