/*
 * Configures a two-segment selector for the rotation direction, with its texts, tooltip and
 * starting colours; applyColourTheme replaces those colours, giving the third an alpha of 178,
 * about 70 percent.
 */
#include "gui/vecosc/RotDirButton.h"

RotDirButton::RotDirButton()
    : VecSegmentSelector ({ "1", "2" }, { "Sets the rotation direction" }, { 2, 0.47f, 2, 2 })
{
    setSegmentProperty ("fontsize", 0.9);
    setSegmentColourProperty ("bgcolor", juce::Colour (0xff262626));
    setSegmentColours (themeColour (24), themeColour (3), juce::Colour (0xff555555), themeColour (24));
}

void RotDirButton::applyColourTheme()
{
    setSegmentColourProperty ("bgcolor", juce::Colour (0xff262626));
    setSegmentColours (themeColour (24), juce::Colour (0xff404040), themeColour (24).withAlpha ((juce::uint8) 178),
                       juce::Colour (0xff262626));
    repaint();
}
