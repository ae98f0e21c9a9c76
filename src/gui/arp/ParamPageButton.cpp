#include "gui/arp/ParamPageButton.h"

#include "gui/arp/ArpColours.h"
#include "gui/laf/VxStyleProperties.h"

ParamPageButton::ParamPageButton (int unit) : ChoiceButtonBase (5, true), unitIndex (unit)
{
    hiddenSlider.setName ("Param Page");
    setUpButtons ({ "Velo", "Gate", "Oct", "Prob", "Mod" }, look.get());
    joinEdges (true);
    for (auto* b : buttons)
    {
        VxStyleProperties::writeNumber (*b, "fontsize", 0.7);
        VxStyleProperties::writeNumber (*b, "istextdisp", 1);
    }
    hiddenSlider.onValueChange = [this]
    {
        if (onChoiceChanged)
            onChoiceChanged();
    };
    applyColourTheme();
}

ParamPageButton::~ParamPageButton()
{
    hiddenSlider.onValueChange = nullptr;
}

void ParamPageButton::attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    bindTo (state, parameterId);
}

int ParamPageButton::currentChoice() const
{
    return juce::jlimit (0, buttons.size() - 1, (int) hiddenSlider.getValue());
}

void ParamPageButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (33));
}

void ParamPageButton::resized()
{
    if (true)
        layoutColumn (1, 1.0f / (float) buttons.size());
    else
        layoutRow (1, 1.0f / (float) buttons.size());
}

void ParamPageButton::applyColourTheme()
{
    const auto u = ArpColours::unitColour (*palette, unitIndex, themeIndex);
    for (auto* b : buttons)
    {
        VxStyleProperties::writeColour (*b, "bgcolor", themeColour (33));
        b->setColour (juce::TextButton::buttonOnColourId, u);
        b->setColour (juce::TextButton::buttonColourId, themeColour (42));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
        b->setColour (juce::TextButton::textColourOnId, themeColour (42));
    }
    repaint();
}
