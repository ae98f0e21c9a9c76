// Theme rules of the unit panels that differ from the plain palette roles.

#include "gui/midifxunits/MidiFxUnitFixture.h"

namespace
{
using MidiFxUnitColours = torvin_test::MidiFxUnitFixture;
// The fixed light grey some labels and outlines take in place of a palette colour.
const juce::Colour light (0xffcccccc);
} // namespace

TEST_F (MidiFxUnitColours, SpecialThemes)
{
    // One panel's palette supplies the expected colours for all of them. Its getColour takes the
    // role first and the theme second.
    auto& p = *oct->palette;
    for (auto& [panel, prefix] : panels())
    {
        // The colours are worked out in applyColourTheme, so it has to be called after every
        // change of the index.
        panel->themeIndex = 5;
        panel->applyColourTheme();
    }
    EXPECT_EQ (chance->hiLabel.findColour (juce::Label::textColourId), light);
    EXPECT_EQ (chance->hiBox.knob.findColour (juce::Slider::textBoxOutlineColourId), light);
    EXPECT_EQ (velo->rangeLabel.findColour (juce::Label::textColourId), light);
    EXPECT_EQ (velo->rndBox.knob.findColour (juce::Slider::textBoxOutlineColourId), light);
    EXPECT_EQ (scaler->stepButtons[0].findColour (juce::TextButton::textColourOffId), light);
    EXPECT_EQ (scaler->rootShiftButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff101010));

    for (auto& [panel, prefix] : panels())
    {
        panel->themeIndex = 11;
        panel->applyColourTheme();
    }
    // The chance, harmonizer and echo boxes share this outline in theme 11.
    const auto outline11 = p.getColour (24, 11).darker (0.1f);
    EXPECT_EQ (chance->loBox.knob.findColour (juce::Slider::textBoxOutlineColourId), outline11);
    EXPECT_EQ (chance->loLabel.findColour (juce::Label::textColourId), p.getColour (32, 11).brighter (1.3f));
    // The labels do not agree in theme 11: the velocity unit keeps the light grey, while the
    // chance and echo units derive theirs from different palette roles.
    EXPECT_EQ (velo->loLabel.findColour (juce::Label::textColourId), light);
    EXPECT_EQ (harm->rows[0].pitchBox.knob.findColour (juce::Slider::textBoxOutlineColourId), outline11);
    EXPECT_EQ (echo->pitchKnob.findColour (juce::Slider::textBoxOutlineColourId), outline11);
    EXPECT_EQ (echo->pitchLabel.findColour (juce::Label::textColourId), p.getColour (24, 11).darker (0.2f));

    // The harmonizer's letters keep theme 0's colour except in themes 2, 7 and 8.
    harm->themeIndex = 3;
    harm->applyColourTheme();
    // Theme 3 reads column 0 of the palette and brightens by 0.5; theme 7 below reads its own
    // column and brightens by 0.3.
    EXPECT_EQ (harm->rows[0].pitchLabel.findColour (juce::Label::textColourId), p.getColour (32, 0).brighter (0.5f));
    harm->themeIndex = 7;
    harm->applyColourTheme();
    EXPECT_EQ (harm->rows[0].pitchLabel.findColour (juce::Label::textColourId), p.getColour (32, 7).brighter (0.3f));
}
