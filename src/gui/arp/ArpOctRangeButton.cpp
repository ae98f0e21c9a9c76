#include "gui/arp/ArpOctRangeButton.h"

#include "gui/arp/ArpColours.h"
#include "gui/laf/VxStyleProperties.h"

ArpOctRangeButton::ArpOctRangeButton (int unit) : ChoiceButtonBase (4, true), unitIndex (unit)
{
    hiddenSlider.setName ("OctRange");
    setUpButtons ({ "1", "2", "3", "4" }, look.get());
    joinEdges (false);
    for (auto* b : buttons)
    {
        VxStyleProperties::writeNumber (*b, "fontsize", 0.7);
        VxStyleProperties::writeNumber (*b, "istextdisp", 1);
    }
    for (auto* b : buttons)
        b->setTooltip ("Selects the octave range");
    hiddenSlider.onValueChange = [this]
    {
        if (onChoiceChanged)
            onChoiceChanged();
    };
    applyColourTheme();
}

ArpOctRangeButton::~ArpOctRangeButton()
{
    hiddenSlider.onValueChange = nullptr;
}

void ArpOctRangeButton::attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    bindTo (state, parameterId);
}

int ArpOctRangeButton::currentChoice() const
{
    return juce::jlimit (0, buttons.size() - 1, (int) hiddenSlider.getValue());
}

void ArpOctRangeButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (33));
}

void ArpOctRangeButton::resized()
{
    if (false)
        layoutColumn (1, 1.0f / (float) buttons.size());
    else
        layoutRow (1, 1.0f / (float) buttons.size());
}

void ArpOctRangeButton::applyColourTheme()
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
