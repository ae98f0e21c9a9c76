/*
 * Configures a selector with five segments, labelled -2 to +2, and gives it its colours. The
 * constructor sets the font, outline and starting colours from the theme; applyColourTheme later
 * replaces the background, focus and segment colours and leaves the font and outline properties
 * alone.
 */
#include "gui/vecosc/VecOscOctButton.h"

VecOscOctButton::VecOscOctButton()
    : VecSegmentSelector ({ "-2", "-1", "0", "+1", "+2" }, { "Sets the octave of the oscillator (-2 to +2)" },
                          { 1, 0.2f, 0, 0 })
{
    setSegmentProperty ("fontsize", 0.8);
    setSegmentProperty ("fontface", "SemiBold");
    setSegmentColourProperty ("bgcolor", themeColour (3));
    setSegmentColourProperty ("outlinecolor", themeColour (3));
    setSegmentColourProperty ("focuscolor", themeColour (24));
    setSegmentColours (themeColour (3), themeColour (3), themeColour (3).brighter (0.5f), themeColour (24).brighter (0.1f));
}

void VecOscOctButton::applyColourTheme()
{
    // A fixed dark grey replaces theme entry 3 here.
    setSegmentColourProperty ("bgcolor", juce::Colour (0xff262626));
    setSegmentColourProperty ("focuscolor", themeColour (24));
    setSegmentColours (themeColour (24).brighter (0.3f), juce::Colour (0xff262626), themeColour (24).darker (0.3f),
                       themeColour (3));
    repaint();
}
