/*
 * Binds its unit to the parameters on construction and, on each resize, centres it at about half
 * the width less 4 pixels.
 */
#include "gui/modsrc/Torvin_SahMainPanel.h"

Torvin_SahMainPanel::Torvin_SahMainPanel (juce::AudioProcessorValueTreeState& state, SahData& data) : unit (&data)
{
    addAndMakeVisible (unit);
    attachParameters (state);
}

void Torvin_SahMainPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int w = juce::jmax (0, W - juce::jmin (W, (int) ((float) W * 0.5f)) - 4);
    const int h = juce::jmax (0, H - 4);
    unit.setBounds (W / 2 - w / 2, H / 2 - h / 2, w, h);
}
