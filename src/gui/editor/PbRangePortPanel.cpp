/*
 * Stacks two child panels in a column and hands the theme and the parameter binding on to both.
 */
#include "gui/editor/PbRangePortPanel.h"

PbRangePortPanel::PbRangePortPanel()
{
    panelColour = themeColour (30).getARGB();
    addAndMakeVisible (pbRangePanel);
    addAndMakeVisible (portPanel);
}

void PbRangePortPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    pbRangePanel.attachParameters (state);
    portPanel.attachParameters (state);
}

void PbRangePortPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (30));
}

void PbRangePortPanel::resized()
{
    const int ih = juce::jmax (getHeight() - 4, 0), iw = juce::jmax (getWidth() - 4, 0);
    // The upper panel gets 33 % of the inner height, the lower one 95 % of the rest, aligned to
    // the bottom. At height 304 that is 99 of 300, then 190 of 201 starting at y 112.
    const int d = juce::jmin (ih, (int) (0.33f * (float) ih));
    pbRangePanel.setBounds (2, 2, iw, d);
    const int rest = ih - d;
    const int f = juce::jmin (rest, (int) (0.95f * (float) rest));
    portPanel.setBounds (2, 2 + d + rest - f, iw, f);
}

void PbRangePortPanel::applyColourTheme()
{
    panelColour = themeColour (30).getARGB();
    for (VxGuiBase* child : std::initializer_list<VxGuiBase*> { &pbRangePanel, &portPanel })
    {
        child->themeIndex = themeIndex;
        child->applyColourTheme();
    }
    repaint();
}
