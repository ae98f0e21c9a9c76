/*
 * Reads fillColour at each paint, so a new colour needs a repaint to show.
 */
#include "gui/editor/VxBgComp.h"

void VxBgComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (fillColour));
}
