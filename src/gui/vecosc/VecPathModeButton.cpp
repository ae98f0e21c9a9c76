/*
 * Offers the three path modes as segments and passes a change on to the enclosing
 * VecOsc_CenterPanel.
 */
#include "gui/vecosc/VecPathModeButton.h"

#include "gui/vecosc/VecOsc_CenterPanel.h"

// The label order fixes the parameter value: 0 is Once, 1 is Loop and 2 is BackForce. The last
// argument sets margin 2, width share 0.3, allowance 4 and top 2.
VecPathModeButton::VecPathModeButton()
    : VecSegmentSelector ({ "Once", "Loop", "BackForce" },
                          { "Once: It will stop at the path position 4", "Loop: It repeatedly moves along the path",
                            "Fore/Back: When the playing position reaches at the end, back to the first position" },
                          { 2, 0.3f, 4, 2 })
{
    setSegmentProperty ("fontsize", 0.9);
    setSegmentColourProperty ("bgcolor", juce::Colour (0xff262626));
    setSegmentColours (themeColour (24), themeColour (3), juce::Colour (0xff555555), themeColour (24));
}

void VecPathModeButton::applyColourTheme()
{
    setSegmentColourProperty ("bgcolor", juce::Colour (0xff262626));
    setSegmentColours (themeColour (24), juce::Colour (0xff404040), themeColour (24).darker (1.5f),
                       themeColour (24).brighter (0.2f));
    repaint();
}

// Does nothing until the button sits inside a VecOsc_CenterPanel.
void VecPathModeButton::valueChanged()
{
    if (auto* centre = findParentComponentOfClass<VecOsc_CenterPanel>())
        centre->pathModeChanged();
}
