/*
 * Arranges a square info label and the tooltip text side by side in one strip, both in the same
 * fixed text colour and the theme's background.
 */
#include "gui/editor/Torvin_TooltipPanel.h"

Torvin_TooltipPanel::Torvin_TooltipPanel()
{
    const auto background = themeColour (0);
    const juce::Colour text (0xffafafaf);

    infoLabel.setLookAndFeel (&infoLook.get());
    infoLabel.setEditable (false, false, false);
    tooltip.setLookAndFeel (&tooltipLook.get());
    tooltip.setJustificationType (juce::Justification::centredLeft);

    for (auto* label : { &infoLabel, static_cast<juce::Label*> (&tooltip) })
    {
        label->setColour (juce::Label::backgroundColourId, background);
        label->setColour (juce::Label::textColourId, text);
        addAndMakeVisible (*label);
    }
}

Torvin_TooltipPanel::~Torvin_TooltipPanel()
{
    infoLabel.setLookAndFeel (nullptr);
    tooltip.setLookAndFeel (nullptr);
}

void Torvin_TooltipPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int m = (int) (0.13 * h);
    // For w = 1010 and h = 30, m is 3 and s is 24. The text then starts at 3 + 24 + 16 = 43 and is
    // 686 wide.
    const int s = juce::jmax (h - 2 * m, 0);
    infoLabel.setBounds (m, m, s, s);
    tooltip.setBounds (m + s + (int) (0.7 * s), m, juce::jmax ((int) (0.68 * w), 0), s);
}
