#include "gui/arp/ArpModeButton.h"

#include "gui/arp/ArpColours.h"
#include "gui/laf/VxStyleProperties.h"

ArpModeButton::ArpModeButton (int unit) : ChoiceButtonBase (2, true), unitIndex (unit)
{
    hiddenSlider.setName ("ArpMode");
    setUpButtons ({ "Mode1", "Mode2" }, look.get());
    joinEdges (false);
    for (auto* b : buttons)
    {
        VxStyleProperties::writeNumber (*b, "fontsize", 0.7);
        VxStyleProperties::writeNumber (*b, "istextdisp", 1);
    }
    buttons[0]->setTooltip ("Arp mode1");
    buttons[1]->setTooltip ("Arp mode2");
    hiddenSlider.onValueChange = [this]
    {
        if (onChoiceChanged)
            onChoiceChanged();
    };
    applyColourTheme();
}

ArpModeButton::~ArpModeButton()
{
    hiddenSlider.onValueChange = nullptr;
}

void ArpModeButton::attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    bindTo (state, parameterId);
}

int ArpModeButton::currentChoice() const
{
    return juce::jlimit (0, buttons.size() - 1, (int) hiddenSlider.getValue());
}

void ArpModeButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (33));
}

void ArpModeButton::resized()
{
    if (false)
        layoutColumn (1, 1.0f / (float) buttons.size());
    else
        layoutRow (1, 1.0f / (float) buttons.size());
}

void ArpModeButton::applyColourTheme()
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
