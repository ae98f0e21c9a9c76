/*
 * Gives three pages the same rectangle and passes parameters, theme and popup setting on to them;
 * no code here switches between them, so their visibility is left to the holder.
 */
#include "gui/editor/Torvin_MasterMathMacroPanel.h"

Torvin_MasterMathMacroPanel::Torvin_MasterMathMacroPanel (juce::ValueTree uiStateTree)
    : macroPage (uiStateTree)
{
    panelColour = themeColour (2).getARGB();
    addAndMakeVisible (mathPage);
    addAndMakeVisible (macroPage);
    // Added last, so this page lies in front while the others are visible too.
    addAndMakeVisible (masterPage);
}

Torvin_MasterMathMacroPanel::~Torvin_MasterMathMacroPanel() = default;

void Torvin_MasterMathMacroPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    masterPage.attachParameters (state);
    mathPage.attachParameters (state);
    macroPage.attachParameters (state);
}

void Torvin_MasterMathMacroPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (panelColour));
}

void Torvin_MasterMathMacroPanel::resized()
{
    // Leaves a one-pixel rim where panelColour shows: 300 by 100 gives pages of 298 by 98. The
    // clamp prevents negative sizes.
    const juce::Rectangle<int> page (1, 1, juce::jmax (getWidth() - 2, 0), juce::jmax (getHeight() - 2, 0));
    masterPage.setBounds (page);
    mathPage.setBounds (page);
    macroPage.setBounds (page);
}

void Torvin_MasterMathMacroPanel::applyColourTheme()
{
    panelColour = themeColour (2).getARGB();
    for (VxGuiBase* page : std::initializer_list<VxGuiBase*> { &masterPage, &mathPage, &macroPage })
    {
        page->themeIndex = themeIndex;
        page->applyColourTheme();
    }
    repaint();
}

void Torvin_MasterMathMacroPanel::setValuePopupEnabled (bool on)
{
    for (VxGuiBase* page : std::initializer_list<VxGuiBase*> { &masterPage, &mathPage, &macroPage })
        page->setValuePopupEnabled (on);
}
