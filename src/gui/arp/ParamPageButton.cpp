/*
 * Sets up the five step page buttons on ArpChoiceButton and colours them from the palette, apart
 * from one theme with a fixed lit colour.
 */
#include "gui/arp/ParamPageButton.h"

#include "gui/arp/ArpColours.h"
#include "gui/laf/VxStyleProperties.h"

ParamPageButton::ParamPageButton (int unit) : ArpChoiceButton (5, unit)
{
    setUpChoices ("Param Page", { "Velo", "Gate", "Oct", "Prob", "Mod" }, look.get(), true);
}

void ParamPageButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (42));
}

void ParamPageButton::applyColourTheme()
{
    const auto face = themeColour (42);
    // Theme 11 lights the chosen tab in a fixed grey. Other themes use role 36, which in a darker
    // shade is also the text of unlit tabs.
    const auto on = themeIndex == 11 ? juce::Colour (0xffc5c5c5) : themeColour (36);
    for (auto* b : buttons)
    {
        VxStyleProperties::writeColour (*b, "bgcolor", face);
        b->setColour (juce::TextButton::buttonOnColourId, on);
        b->setColour (juce::TextButton::buttonColourId, face);
        b->setColour (juce::TextButton::textColourOffId, ArpColours::darker (themeColour (36), 0.2f));
        b->setColour (juce::TextButton::textColourOnId, themeColour (35));
    }
    repaint();
}
