/*
 * Sets up the texts and colours of a two-segment selector and notifies the enclosing
 * VecOsc_CenterPanel when its value changes. The panel is looked up at each change, so without
 * such an ancestor nothing is notified.
 */
#include "gui/vecosc/CenterPanelModeButton.h"

#include "gui/vecosc/VecOsc_CenterPanel.h"

CenterPanelModeButton::CenterPanelModeButton()
    : VecSegmentSelector ({ "XY", "Path" }, { "Selects the mixing type of the oscillators" }, { 2, 0.43f, 2, 2 })
{
    setSegmentProperty ("fontsize", 0.9);
    setSegmentColourProperty ("bgcolor", juce::Colour (0xff262626));
    setSegmentColours (themeColour (24), themeColour (3), juce::Colour (0xff555555), themeColour (24));
}

void CenterPanelModeButton::applyColourTheme()
{
    setSegmentColourProperty ("bgcolor", juce::Colour (0xff262626));
    // Alpha 178 of 255 is about 70 % opacity.
    setSegmentColours (themeColour (24), juce::Colour (0xff404040), themeColour (24).withAlpha ((juce::uint8) 178),
                       juce::Colour (0xff262626));
    repaint();
}

void CenterPanelModeButton::valueChanged()
{
    if (auto* centre = findParentComponentOfClass<VecOsc_CenterPanel>())
        centre->controlModeChanged();
}
