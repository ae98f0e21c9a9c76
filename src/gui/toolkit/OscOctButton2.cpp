/*
 * Builds and styles a row of three radio buttons over a filled background. The constructor sets up
 * the buttons, then their font size and colours; applyColourTheme later rewrites the colours from
 * the current theme. The single-colour setters write the same properties and colour ids, so a
 * later theme change replaces what they set, while the font size stays.
 */
#include "gui/toolkit/OscOctButton2.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/OscOctButton.h"

OscOctButton2::OscOctButton2()
{
    setUpButtons (labels, "Osctave");

    for (auto& b : buttons)
    {
        VxStyleProperties::writeNumber (b, "fontsize", 0.8);
        b.setTooltip ("Controls the octave of the oscillator (-2 to 0)");
    }
    setButtonColours (0.9090909f);
    backgroundColour = themeColour (3);
}

// Shared by the constructor and applyColourTheme, which pass different factors for the on-text.
// The fill, the outline and both button states take palette entry 3, so a selected button stands
// out by its text, derived from entry 24.
void OscOctButton2::setButtonColours (float textOnFactor)
{
    for (auto& b : buttons)
    {
        VxStyleProperties::writeColour (b, "bgcolor", themeColour (3));
        VxStyleProperties::writeColour (b, "outlinecolor", themeColour (3));
        VxStyleProperties::writeColour (b, "focuscolor", themeColour (24));
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (3));
        b.setColour (juce::TextButton::buttonColourId, themeColour (3));
        b.setColour (juce::TextButton::textColourOffId, GuiColourPalette::towardsWhite (themeColour (3), 0.6666667f));
        b.setColour (juce::TextButton::textColourOnId, GuiColourPalette::towardsWhite (themeColour (24), textOnFactor));
    }
}

void OscOctButton2::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

// One pixel stays free at each edge; each button gets 33 % of the remaining width, rounded down,
// and the leftover is halved to centre the row. At 100 x 20, W is 98, H 18, c 32 and x0 2, so the
// buttons start at 2, 34 and 66 and end at 98. Below 3 pixels W or H becomes 0 rather than
// negative.
void OscOctButton2::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int W = w >= 3 ? w - 2 : 0;
    const int H = h >= 3 ? h - 2 : 0;
    const int c = (int) ((float) W * 0.33f);
    const int x0 = 1 + (W - 3 * c) / 2;
    for (int i = 0; i < buttonCount; ++i)
        buttons[i].setBounds (x0 + i * c, 1, c, H);
}

void OscOctButton2::applyColourTheme()
{
    setButtonColours (0.58823526f);
    backgroundColour = themeColour (3);
    repaint();
}

void OscOctButton2::setFocusColour (juce::Colour colour)
{
    for (auto& b : buttons)
        VxStyleProperties::writeColour (b, "focuscolor", colour);
}

void OscOctButton2::setOutlineColour (juce::Colour colour)
{
    for (auto& b : buttons)
        VxStyleProperties::writeColour (b, "outlinecolor", colour);
}

void OscOctButton2::setBgColour (juce::Colour colour)
{
    backgroundColour = colour;
    for (auto& b : buttons)
        VxStyleProperties::writeColour (b, "bgcolor", colour);
}

void OscOctButton2::setTextColourOn (juce::Colour colour)
{
    for (auto& b : buttons)
        b.setColour (juce::TextButton::textColourOnId, colour);
}

void OscOctButton2::setTextColourOff (juce::Colour colour)
{
    for (auto& b : buttons)
        b.setColour (juce::TextButton::textColourOffId, colour);
}

void OscOctButton2::setButtonOnColour (juce::Colour colour)
{
    for (auto& b : buttons)
        b.setColour (juce::TextButton::buttonOnColourId, colour);
}

void OscOctButton2::setButtonColour (juce::Colour colour)
{
    for (auto& b : buttons)
        b.setColour (juce::TextButton::buttonColourId, colour);
}

void OscOctButton2::setFontSize (float size)
{
    for (auto& b : buttons)
        VxStyleProperties::writeNumber (b, "fontsize", size);
}

// Needs one text per button, as texts is indexed up to buttonCount; the labels member keeps the
// octave texts.
void OscOctButton2::makeMasterOscSelector()
{
    const juce::StringArray texts { "---", "Osc1", "Osc2" };
    for (int i = 0; i < buttonCount; ++i)
    {
        buttons[i].setButtonText (texts[i]);
        buttons[i].setTooltip ("Sets the master oscillator");
    }
}
