/*
 * Binds both LFO units to the parameters on construction and splits the width between them.
 */
#include "gui/modsrc/Torvin_LfoPanel.h"

Torvin_LfoPanel::Torvin_LfoPanel (juce::AudioProcessorValueTreeState& state, LfoData* data)
    : unit1 (0, data), unit2 (1, data)
{
    addAndMakeVisible (unit1);
    addAndMakeVisible (unit2);
    unit1.attachParameters (state);
    unit2.attachParameters (state);
}

void Torvin_LfoPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // At a width of 401, half is 200: the units are 196 and 197 wide, with 4 pixels between them.
    const int half = juce::jmin (W, (int) ((float) W * 0.5f));
    unit1.setBounds (2, 2, juce::jmax (0, half - 4), juce::jmax (0, H - 4));
    unit2.setBounds (half + 2, 2, juce::jmax (0, W - half - 4), juce::jmax (0, H - 4));
}
