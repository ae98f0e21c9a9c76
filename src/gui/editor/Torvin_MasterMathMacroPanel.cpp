#include "gui/editor/Torvin_MasterMathMacroPanel.h"

Torvin_MasterMathMacroPanel::Torvin_MasterMathMacroPanel()
{
    panelColour = themeColour (2).getARGB();
    addAndMakeVisible (mathPage);
    addAndMakeVisible (macroPage);
    addAndMakeVisible (masterPage);
}

Torvin_MasterMathMacroPanel::~Torvin_MasterMathMacroPanel() = default;

void Torvin_MasterMathMacroPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (panelColour));
}

void Torvin_MasterMathMacroPanel::resized()
{
    const juce::Rectangle<int> page (1, 1, juce::jmax (getWidth() - 2, 0), juce::jmax (getHeight() - 2, 0));
    masterPage.setBounds (page);
    mathPage.setBounds (page);
    macroPage.setBounds (page);
}

void Torvin_MasterMathMacroPanel::applyColourTheme()
{
    panelColour = themeColour (2).getARGB();
    masterPage.themeIndex = themeIndex;
    masterPage.applyColourTheme();
    repaint();
}

void Torvin_MasterMathMacroPanel::setValuePopupEnabled (bool on)
{
    masterPage.setValuePopupEnabled (on);
}
