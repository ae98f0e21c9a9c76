/*
 * Forwards binding, reset, theme and popup calls to three oscillator strips and spaces them evenly
 * across the panel.
 */
#include "gui/osc/Torvin_OscPanel.h"

Torvin_OscPanel::Torvin_OscPanel()
{
    setOpaque (true);
    for (auto& u : units)
        addAndMakeVisible (u);
}

Torvin_OscPanel::~Torvin_OscPanel() = default;

void Torvin_OscPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (auto& u : units)
        u.attachParameters (state);
}

void Torvin_OscPanel::resetToDefaults()
{
    for (auto& u : units)
        u.resetToDefaults();
}

void Torvin_OscPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (2));
}

void Torvin_OscPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int c = juce::jmax (0, W - 2);
    // A strip takes 31.5 percent of the inner width, a gap 30 percent of what three strips leave,
    // and the rest is split between the sides. W = 400 gives c = 398, d = 125, e = 6 and x0 = 6,
    // so the strips start at 6, 137 and 268.
    const int d = (int) (0.315f * (float) c);
    const int e = (int) (0.3f * (float) (c - 3 * d));
    const int x0 = 1 + (c - 3 * d - 2 * e) / 2;
    for (int i = 0; i < 3; ++i)
        units[i].setBounds (x0 + i * (d + e), 1, d, juce::jmax (0, H - 2));
}

void Torvin_OscPanel::applyColourTheme()
{
    for (auto& u : units)
    {
        u.themeIndex = themeIndex;
        u.applyColourTheme();
    }
    repaint();
}

void Torvin_OscPanel::setValuePopupEnabled (bool on)
{
    for (auto& u : units)
        u.setValuePopupEnabled (on);
}
