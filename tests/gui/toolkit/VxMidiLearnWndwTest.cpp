/*
 * Builds the learn window without an editor, gives it a size of 156 by 132 and checks the
 * resulting bounds, colours and controller text.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/VxMidiLearnWndw.h"

TEST (VxMidiLearnWndw, LayoutAndColoursForAnEditor1204Wide)
{
    const juce::Colour bg (0xff393939), light (0xffdddddd);
    VxMidiLearnWndw window (nullptr, "synth_filter1_cf", bg, light, bg, light, light, bg, "74");
    window.setSize (156, 132);

    // The rows keep 10 pixels free on both sides: 156 - 20 = 136.
    const std::pair<juce::Component*, juce::Rectangle<int>> cases[] = {
        { &window.startButton, { 10, 13, 136, 21 } },
        { &window.deleteButton, { 10, 46, 136, 21 } },
        { &window.assignedCaption, { 10, 77, 136, 18 } },
        { &window.controllerLabel, { 10, 101, 136, 18 } },
    };
    for (const auto& [component, bounds] : cases)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    EXPECT_EQ (window.startButton.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff333333u);
    // The outline colour is a property holding hex text, so it is compared as a string.
    EXPECT_EQ (window.startButton.getProperties()["outlinecolor"].toString(), "ff7b7b7b");
    EXPECT_EQ (window.controllerLabel.getText(), "74");
    EXPECT_EQ (window.assignedCaption.findColour (juce::Label::textColourId).getARGB(), 0xff777777u);
}
