/*
 * Styles and lays out the row of octave buttons. The constructor builds the buttons with
 * setUpButtons and then gives each its font size, colours and tooltip; applyColourTheme writes
 * just the colours again, so the two colour lists must be kept in step.
 */
#include "gui/toolkit/OscOctButton.h"

#include "gui/laf/VxStyleProperties.h"

OscOctButton::OscOctButton()
{
    setUpButtons (labels, "ClockType");

    for (auto& b : buttons)
    {
        VxStyleProperties::writeNumber (b, "fontsize", 0.8);
        VxStyleProperties::writeColour (b, "bgcolor", themeColour (3));
        VxStyleProperties::writeColour (b, "outlinecolor", themeColour (3));
        VxStyleProperties::writeColour (b, "focuscolor", themeColour (24));
        // The fill is the same for both toggle states, so among these button colours only the text
        // tells the selected one apart.
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (3));
        b.setColour (juce::TextButton::buttonColourId, themeColour (3));
        b.setColour (juce::TextButton::textColourOffId, GuiColourPalette::towardsWhite (themeColour (3), 0.6666667f));
        b.setColour (juce::TextButton::textColourOnId, GuiColourPalette::towardsWhite (themeColour (24), 0.9090909f));
        b.setTooltip ("Controls the octave of the oscillator (-2 to +2)");
    }
}

void OscOctButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Inside a 3-pixel margin each button gets a fifth of the width, rounded down, and the
    // leftover is split between both ends: w = 100 gives W = 94, c = 18 and x0 = 5. A side below 7
    // pixels counts as 0.
    const int W = w >= 7 ? w - 6 : 0;
    const int H = h >= 7 ? h - 6 : 0;
    const int c = (int) ((float) W * 0.2f);
    const int x0 = 3 + (W - 5 * c) / 2;
    for (int i = 0; i < buttonCount; ++i)
        buttons[i].setBounds (x0 + i * c, 3, c, H);
}

void OscOctButton::applyColourTheme()
{
    for (auto& b : buttons)
    {
        VxStyleProperties::writeColour (b, "bgcolor", themeColour (3));
        VxStyleProperties::writeColour (b, "outlinecolor", themeColour (3));
        VxStyleProperties::writeColour (b, "focuscolor", themeColour (24));
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (3));
        b.setColour (juce::TextButton::buttonColourId, themeColour (3));
        b.setColour (juce::TextButton::textColourOffId, GuiColourPalette::towardsWhite (themeColour (3), 0.6666667f));
        b.setColour (juce::TextButton::textColourOnId, GuiColourPalette::towardsWhite (themeColour (24), 0.9090909f));
    }
    repaint();
}
