/*
 * Shows two math units side by side to the right of a narrow column with two fixed row labels.
 * Parameters and theme changes are passed on to the units, and resized derives the whole layout
 * from the panel size, clamping so that tiny sizes give empty bounds instead of negative ones.
 */
#include "gui/modsrc/Torvin_MathPanel.h"

namespace
{
constexpr int accentEntry = 1069;
}

Torvin_MathPanel::Torvin_MathPanel()
{
    accentColour = themeColour (2).getARGB();
    for (auto& unit : units)
        addAndMakeVisible (unit);

    const char* texts[] = { "1", "2" };
    for (int i = 0; i < 2; ++i)
    {
        auto& label = labels[i];
        addAndMakeVisible (label);
        label.setLookAndFeel (&labelLook.get());
        label.setText (texts[i], juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        label.setEditable (false);
        label.setColour (juce::Label::backgroundColourId, themeColour (3));
        label.setColour (juce::Label::textColourId, palette->getFixedColour (accentEntry));
        label.getProperties().set ("fontsize", 0.63);
        label.getProperties().set ("fontface", "Medium");
    }
}

Torvin_MathPanel::~Torvin_MathPanel()
{
    // The labels outlive labelLook, which is declared after them, so they must let go of it first.
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);
}

void Torvin_MathPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (auto& unit : units)
        unit.attachParameters (state);
}

void Torvin_MathPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int m1 = (int) (0.01f * (float) H);
    const int h1 = juce::jmax (0, H - 2 * m1);
    const int m2 = (int) (0.1f * (float) h1);
    const int cw = juce::jmax (0, W), chh = juce::jmax (0, H - 2 * m2);

    const int lw = juce::jmin (cw, (int) (0.155f * (float) cw));
    const int r = cw - lw;
    const int g = juce::jmin (r, (int) (0.02f * (float) r));
    const int r2 = r - g;
    const int uw = juce::jmin (r2, (int) (0.47f * (float) r2));
    units[0].setBounds (lw + 2, m2, juce::jmax (0, uw - 4), chh);
    // The second unit is placed from the right edge: at 410 by 120, lw = 63, g = 6 and uw = 160
    // put the units at x = 65 and x = 246, both 156 wide.
    const int uw2 = juce::jmin (uw, r2 - uw);
    units[1].setBounds (cw - g - uw2 + 2, m2, juce::jmax (0, uw2 - 4), chh);

    const int k = (int) (0.05f * (float) chh);
    const int lh = juce::jmax (0, chh - 2 * k);
    const int l1 = juce::jmin (lh, (int) (0.48f * (float) lh));
    // The second label is never taller than the first and ends at the foot of the column: chh = 98
    // gives two labels 43 high with 4 pixels between them.
    const int l2 = juce::jmin (l1, lh - l1);
    labels[0].setBounds (2, m2 + k, juce::jmax (0, lw - 4), l1);
    labels[1].setBounds (2, m2 + k + lh - l2, juce::jmax (0, lw - 4), l2);
}

void Torvin_MathPanel::applyColourTheme()
{
    accentColour = themeColour (2).getARGB();
    for (auto& unit : units)
    {
        // Set first, so that the unit recolours with the new index.
        unit.themeIndex = themeIndex;
        unit.applyColourTheme();
    }
    for (auto& label : labels)
    {
        label.setColour (juce::Label::backgroundColourId, themeColour (3));
        label.setColour (juce::Label::textColourId, palette->getFixedColour (accentEntry));
    }
    repaint();
}
