#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_ModKnob.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
int countColour (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y) == colour ? 1 : 0;
    return n;
}

juce::Image paintKnob (juce::Slider& knob)
{
    juce::Image image (juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
    juce::Graphics g (image);
    knob.paintEntireComponent (g, false);
    return image;
}

TEST (VxCLAF_ModKnob, DrawsTheSourceLabelAndTheDepthArcInTheirColours)
{
    VxCLAF_ModKnob look;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&look);
    knob.setSize (60, 60);
    knob.setRange (-1.0, 1.0);
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.05f, juce::MathConstants<float>::pi * 2.95f, true);
    knob.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff00ff00));
    knob.setColour (juce::Slider::trackColourId, juce::Colour (0xffff0000));

    knob.setValue (0.0);
    VxStyleProperties::writeText (knob, "modsrc", "-");
    const auto empty = paintKnob (knob);
    EXPECT_EQ (countColour (empty, juce::Colour (0xff00ff00)), 0);
    EXPECT_EQ (countColour (empty, juce::Colour (0xffff0000)), 0);

    VxStyleProperties::writeText (knob, "modsrc", "2");
    knob.setValue (0.8);
    const auto labelled = paintKnob (knob);
    EXPECT_GT (countColour (labelled, juce::Colour (0xff00ff00)), 10);
    const int unipolarArc = countColour (labelled, juce::Colour (0xffff0000));
    EXPECT_GT (unipolarArc, 10);

    // A bipolar source draws the depth on both sides of the top.
    knob.getProperties().set ("polindex", 1);
    EXPECT_GT (countColour (paintKnob (knob), juce::Colour (0xffff0000)), unipolarArc * 3 / 2);

    knob.setLookAndFeel (nullptr);
}
} // namespace
